// The base of the native controls (button, static, scroll bar, list box, combo box, edit and
// rich edit). A control class registers NativeControl::procedure<T>: it makes a T at
// wm::create, keeps it in one table of every control window, hands it each message and drops
// it after wm::nonClientDestroy. Every message of a window runs on that window's thread; the
// table's lock guards only the table.
//
// A message goes first to the control's own handleMessage (which splits it into message
// families); what that leaves goes to the handling every control shares, then to the default
// window procedure. Shared: painting (paint() with the client area on a paint context), no
// background erasing (a control paints its whole client area), repainting after wm::setText
// and wm::enable, and the font (wm::setFont stores a copy and calls fontChanged; wm::getFont
// answers it) for controls that draw text.
#pragma once

#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "platform/gui/Messages.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"

#include <memory>
#include <optional>

namespace plat {

// Whether a control draws text in a font of its own (the scroll bar draws none and leaves the
// font messages to the default procedure).
enum class ControlFont { Text, None };

class NativeControl {
public:
    virtual ~NativeControl() = default;
    NativeControl(const NativeControl&) = delete;
    NativeControl& operator=(const NativeControl&) = delete;

    // The window procedure of control class T, built as T(window, arguments...).
    template <class T, auto... Arguments>
    static LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
    {
        return dispatch(window, message, wParam, lParam, &make<T, Arguments...>);
    }
    // The control object of a window when it is a T; null otherwise.
    template <class T>
    static std::shared_ptr<T> find(WindowHandle window)
    {
        return std::dynamic_pointer_cast<T>(lookup(window));
    }

protected:
    NativeControl(WindowHandle window, ControlFont font);

    // The control's own messages; nullopt leaves one to the shared handling.
    virtual std::optional<LResult> handleMessage(MessageId message, WParam wParam, LParam lParam) = 0;
    // Draws the whole client area (wm::paint).
    virtual void paint(DeviceContext& dc, const Rect& client) = 0;
    // After wm::setFont stored the font, before the repaint it may ask for.
    virtual void fontChanged() {}

    LResult defaultProcedure(MessageId message, WParam wParam, LParam lParam);
    void invalidate();
    Rect client() const;
    // `enabled` while the window is enabled, else the grey of disabled text.
    ColorRef textColor(SystemColor enabled) const;

    WindowHandle m_window;
    Font m_font;

private:
    using Maker = std::shared_ptr<NativeControl> (*)(WindowHandle);
    template <class T, auto... Arguments>
    static std::shared_ptr<NativeControl> make(WindowHandle window)
    {
        return std::make_shared<T>(window, Arguments...);
    }
    static LResult dispatch(WindowHandle window, MessageId message, WParam wParam, LParam lParam, Maker make);
    static std::shared_ptr<NativeControl> lookup(WindowHandle window);
    LResult handle(MessageId message, WParam wParam, LParam lParam);

    ControlFont m_fontUse;
};

} // namespace plat
