#include "ui/UIProcessor.h"

#include "core/Exceptions.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "ui/RichTextEditor.h"

namespace vn {

UIProcessor::UIProcessor(bool withHint)
{
    if (withHint)
        declareInput<&UIProcessor::onHint>(hintId, "TextToken");
}

UIProcessor::~UIProcessor() = default;

void UIProcessor::onHint(Ref<TextToken> token) { hintText = token->getValue(); }

bool UIProcessor::getHintText(Str& out)
{
    out = hintText;
    return !hintText.isEmpty();
}

plat::Rect UIProcessor::innerRect() const
{
    plat::Rect rect;
    plat::clientRect(hostWindow, rect);
    plat::Rect inner = rect;
    if (IFramedWidgetStyle* style = frameStyle.get())
        style->getBorderStyle()->getInnerRect(rect, inner);
    return inner;
}

void UIProcessor::createWindow(plat::WindowHandle host, IScriptSinks* sinks)
{
    scriptSinks = sinks;
    hostWindow = host;
    createWidget(host, innerRect());
    m_widgetMade = true;
    m_pending.windowMade();
    // A frame style that came first has its border around the new widget.
    if (frameStyle.get())
        placeWidget(innerRect());
}

void UIProcessor::showEditStyle(const Ref<EditStyleToken>& token, std::unique_ptr<RichTextEditor>& editor)
{
    setFrameStyle(Ref<IFramedWidgetStyle>(token.get()));
    Ref<IEditStyle> editStyle(token.get());
    showOnWidget(&frameStyle, [&editor, editStyle] { editor->setStyle(editStyle); });
}

void UIProcessor::onResize()
{
    if (!hostWindow)
        return;
    placeWidget(innerRect());
    stale(hostWindow);
}

void UIProcessor::onPaint(plat::DeviceContext*) { stale(hostWindow); }

void UIProcessor::setLook(const Ref<IWidgetLook>& newLook)
{
    if (newLook.get() != look.get())
        look = newLook;
    stale(hostWindow);
}

void UIProcessor::setFrameStyle(const Ref<IFramedWidgetStyle>& newStyle)
{
    if (newStyle.get() != frameStyle.get())
        frameStyle = newStyle;
    onResize();
    stale(hostWindow);
}

void UIProcessor::refresh()
{
    if (!hostWindow)
        return;
    if (!testAndSetFlag(&upToDate))
        return;
    if (!frameStyle.get() || !look.get())
        return;
    Ref<IBorderStyle> border = frameStyle->getBorderStyle();
    if (!border.get())
        throwUndefined("IBorderStyle");
    // The child window is clipped out only while the border is drawn, also when drawing raises.
    struct ClipChildren {
        plat::WindowHandle window;
        explicit ClipChildren(plat::WindowHandle host) : window(host) { plat::modifyStyle(window, 0, plat::ws::clipChildren); }
        ~ClipChildren() { plat::modifyStyle(window, plat::ws::clipChildren, 0); }
    } clip(hostWindow);
    plat::WindowContext context(hostWindow);
    plat::Rect rect;
    plat::clientRect(hostWindow, rect);
    border->draw(rect, Ref<IWidgetLook>(look.get()), context.dc());
}

} // namespace vn
