// ComboBox: the drop-down list of the enumerated-property editor. Keys go first to its
// controller (a handled key ends there); items, selection and font are the owner's business
// through the control's own messages.
#pragma once

#include "platform/gui/WindowObject.h"
#include "ui/WidgetControllers.h"

namespace vn {

class ComboBox : public plat::WindowObject {
public:
    // popupBit sets the top bit of the style, as the property editor asks.
    ComboBox(plat::WindowHandle parent, const plat::Rect& rect, const Ref<IComboBoxController>& controller,
             bool visible, bool border, bool popupBit, bool sorted);
    ~ComboBox() override;

protected:
    void onKeyDown(uint32_t virtualKey, uint32_t repeat, uint32_t keyFlags) override;

private:
    WeakRef<IComboBoxController> m_controller;
};

} // namespace vn
