// TextEditor: the one-line edit window of the text property editor. Keys go first to its
// controller (a handled key ends there); every notification its parent reflects back reports
// the text to the controller's textChanged, once per distinct text. Reflection needs the
// parent to be a window object.
#pragma once

#include "core/Str.h"
#include "platform/gui/WindowObject.h"
#include "ui/WidgetControllers.h"

namespace vn {

class TextEditor : public plat::WindowObject {
public:
    TextEditor(plat::WindowHandle parent, const plat::Rect& rect, const Ref<ITextEditController>& controller,
               bool visible, bool readOnly, bool border);
    ~TextEditor() override;

    const Str& lastText() const { return m_lastText; }

protected:
    void onKeyDown(uint32_t virtualKey, uint32_t repeat, uint32_t keyFlags) override;
    bool onChildNotify(plat::MessageId message, plat::WParam wParam, plat::LParam lParam,
                       plat::LResult& result) override;

private:
    WeakRef<ITextEditController> m_controller;
    Str m_lastText;
};

// Asks the controller about a key; true when it handled it. Exceptions are logged (false).
bool offerKey(IWidgetController* controller, uint32_t virtualKey);

} // namespace vn
