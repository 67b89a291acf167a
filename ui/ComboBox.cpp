#include "ui/ComboBox.h"

#include "platform/gui/controls/ControlMessages.h"
#include "ui/TextEditor.h"

namespace vn {

ComboBox::ComboBox(plat::WindowHandle parent, const plat::Rect& rect, const Ref<IComboBoxController>& controller,
                   bool visible, bool border, bool popupBit, bool sorted)
    : m_controller(controller)
{
    plat::CreateParams params;
    params.className = "COMBOBOX";
    params.style = plat::ws::child | plat::ws::clipSiblings | plat::ws::verticalScroll | plat::cbs::dropDownList |
                   (visible ? plat::ws::visible : 0) | (border ? plat::ws::border : 0) |
                   (popupBit ? plat::ws::popup : 0) | (sorted ? plat::cbs::sort : 0);
    params.rect = rect;
    params.parent = parent;
    params.id = 0;
    create(params);
}

ComboBox::~ComboBox() = default;

void ComboBox::onKeyDown(uint32_t virtualKey, uint32_t, uint32_t)
{
    if (offerKey(m_controller.get(), virtualKey))
        return;
    defaultHandling();
}

} // namespace vn
