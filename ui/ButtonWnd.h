// ButtonWind: the self-drawn window of the button widgets. A 3D-framed face with a centred
// caption or face picture, drawn 2 pixels right and down with the frame shades exchanged while
// pushed. Presses and releases go to the owning processor through IButtonController; the window
// never paints on its own: setters and wm::paint clear upToDate and the processor's refresh
// pass calls draw(). A press holds the mouse (the capture) until its release; when another
// window takes the mouse meanwhile, the controller hears of a release then.
#pragma once

#include "core/Reference.h"
#include "core/Str.h"
#include "platform/gui/WindowObject.h"
#include "tokens/StyleTokens.h"
#include "ui/GdiHelpers.h"
#include "ui/Picture24.h"
#include "ui/UIObj.h"

#include <memory>

namespace vn {

class IButtonController : public virtual Obj {
public:
    // The left button went down (also on a double click); client coordinates. Answers the
    // processor's new pushed state, which the window does not use.
    virtual bool pressed(Point16 point) = 0;
    virtual void released(Point16 point) = 0;
};

class ButtonWind : public plat::WindowObject, public UIObj {
public:
    // Creates the child window at once; the controller is held weakly.
    ButtonWind(plat::WindowHandle parent, const Ref<IButtonController>& controller, const plat::Rect& rect);
    ~ButtonWind() override;

    void setCaption(const Str& caption);
    void setPushed(bool pushed);
    void setLook(const Ref<IWidgetLook>& look);
    // An empty style, or one without a font definition, raises ConcreteUndefinedExcep.
    void setStyle(const Ref<IButtonStyle>& style);
    // The face picture of that size, cleared to black; made anew when the size changed. Null
    // when no picture of that size can be made.
    WinPicture24* getFacePicture(Dims size);
    void moveWindowToRect(const plat::Rect& rect);
    // Paints the whole button; nothing without style or look.
    void draw(plat::DeviceContext& dc);

    const Str& caption() const { return m_caption; }
    bool isPushed() const { return m_pushed; }
    const plat::Font& font() const { return m_font; }

protected:
    void onPaint() override;
    void onLeftButtonDown(uint32_t flags, plat::Point point) override;
    void onLeftButtonUp(uint32_t flags, plat::Point point) override;
    void onLeftButtonDoubleClick(uint32_t flags, plat::Point point) override;
    void onCaptureChanged(plat::WindowHandle capturing) override;

private:
    WeakRef<IButtonController> m_controller;
    plat::Font m_font;
    Ref<IButtonStyle> m_style;
    Ref<IWidgetLook> m_look;
    bool m_pushed = false;
    bool m_held = false;   // a press holds the mouse and its release has not come
    Str m_caption;
    std::unique_ptr<WinPicture24> m_facePicture;
};

} // namespace vn
