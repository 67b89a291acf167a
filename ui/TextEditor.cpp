#include "ui/TextEditor.h"

#include "platform/gui/controls/ControlMessages.h"
#include "platform/sys/ErrorBoundary.h"

#include <cstring>
#include <string>

namespace vn {

bool offerKey(IWidgetController* controller, uint32_t virtualKey)
{
    if (!controller)
        return false;
    return plat::swallowFailure(false, [&] { return controller->keyDown(int(virtualKey)); });
}

TextEditor::TextEditor(plat::WindowHandle parent, const plat::Rect& rect, const Ref<ITextEditController>& controller,
                       bool visible, bool readOnly, bool border)
    : m_controller(controller)
{
    plat::CreateParams params;
    params.className = "EDIT";
    params.style = plat::ws::child | plat::ws::clipSiblings | plat::es::autoHorizontalScroll |
                   (visible ? plat::ws::visible : 0) | (readOnly ? plat::es::readOnly : 0) |
                   (border ? plat::ws::border : 0);
    params.rect = rect;
    params.parent = parent;
    params.id = 0;
    create(params);
}

TextEditor::~TextEditor() = default;

void TextEditor::onKeyDown(uint32_t virtualKey, uint32_t, uint32_t)
{
    if (offerKey(m_controller.get(), virtualKey))
        return;
    defaultHandling();
}

bool TextEditor::onChildNotify(plat::MessageId, plat::WParam, plat::LParam, plat::LResult&)
{
    const std::string text = plat::windowText(handle());
    if (std::strcmp(text.c_str(), m_lastText.c_str()) != 0) {
        m_lastText = Str(text.c_str());
        plat::swallowFailure([&] {
            if (ITextEditController* controller = m_controller.get())
                controller->textChanged(m_lastText);
        });
    }
    return false;
}

} // namespace vn
