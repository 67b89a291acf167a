#include "ui/MultiLineEditPro.h"

#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/Input.h"
#include "core/Exceptions.h"
#include "tokens/Sequences.h"
#include "ui/StrEdit.h"

namespace vn {

// --- MultiLineEditPro ---------------------------------------------------------------------------

MultiLineEditPro::MultiLineEditPro(bool isReadOnly) : UIProcessor(true), readOnly(isReadOnly)
{
    declareInput<&MultiLineEditPro::onLook>(look, "WidgetLookToken");
    look->setAutoConnecting(true);
    declareInput<&MultiLineEditPro::onStyle>(style, "EditStyleToken");
    style->setAutoConnecting(true);
}

MultiLineEditPro::~MultiLineEditPro() = default;

void MultiLineEditPro::createWidget(plat::WindowHandle host, const plat::Rect&)
{
    editor = std::make_unique<RichTextEditor>(host, Ref<IMultiLineEditEventHandler>(this), true, readOnly, false, true);
}

void MultiLineEditPro::placeWidget(const plat::Rect& inner)
{
    if (editor)
        editor->moveTo(inner);
}

bool MultiLineEditPro::setFocus()
{
    if (!editor || readOnly)
        return false;
    plat::setFocus(editor->handle());
    editor->send(plat::em::setSelection, 0, -1);
    return true;
}

void MultiLineEditPro::refresh()
{
    UIProcessor::refresh();
    if (editor)
        editor->redraw();
}

void MultiLineEditPro::onLook(Ref<WidgetLookToken> token) { setLook(token->getLook()); }

void MultiLineEditPro::onStyle(Ref<EditStyleToken> token) { showEditStyle(token, editor); }

void MultiLineEditPro::showLines(const Ref<TextSequence>& lines, std::function<void()> then)
{
    if (!lines)
        throwUndefined("TextSequence");
    showOnWidget(&editor, [this, lines, then = std::move(then)] {
        editor->setLines(lines);
        if (then)
            then();
    });
}

// --- MultiLineConstPro --------------------------------------------------------------------------

MultiLineConstPro::~MultiLineConstPro() = default;

void MultiLineConstPro::createWindow(plat::WindowHandle host, IScriptSinks*)
{
    hostWindow = host;
    editor = std::make_unique<RichTextEditor>(host, Ref<IMultiLineEditEventHandler>(this), true, false, true, true);
    pending.windowMade();
}

void MultiLineConstPro::onResize()
{
    if (!editor)
        return;
    plat::Rect client;
    plat::clientRect(hostWindow, client);
    editor->moveTo(client);
}

Ref<Obj> MultiLineConstPro::getProjectData()
{
    return Ref<Obj>(makeObj<TextElt>(editor ? editor->getText() : Str()).get());
}

void MultiLineConstPro::setProjectData(const Ref<Obj>& data)
{
    auto* element = dynamic_cast<TextElt*>(data.get());
    if (!element)
        return;
    // The lines sent are read back from the window: with no window yet, they go once it is made.
    const Str text = element->str.get();
    pending.show(editor != nullptr, &editor, [this, text] {
        editor->setText(text);
        emitLines();
    });
}

void MultiLineConstPro::refresh()
{
    if (editor)
        editor->redraw();
}

void MultiLineConstPro::textEdited()
{
    markViewModified(*this);
    emitLines();
}

} // namespace vn
