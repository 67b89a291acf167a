// The button widgets' base. A ButtonProcessor owns one ButtonWind over its control and is the
// window's controller: a plain button is pushed while the mouse button is held down over it, a
// toggle flips on every press and ignores releases. The pushed state lives in a ButtonPD, which
// a toggle's control stores with the page. AllOutputsButton adds the usual outputs down, up and
// isPushed.
#pragma once

#include "core/ProjectData.h"
#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"
#include "ui/ButtonWnd.h"
#include "ui/UIProcessor.h"

#include <memory>

namespace vn {

class ButtonPD : public ProjectData {
    VN_OBJ(ButtonPD)
    VN_ATOM(bool, pushed, false);

    ButtonPD() = default;
};

class ButtonProcessor : public UIProcessor, public IButtonController {
    VN_ABSTRACT_OBJ(ButtonProcessor)
public:
    VN_DATA_INPUT(look);
    VN_DATA_INPUT(style);
    VN_LINK(ButtonPD, pd);

    ~ButtonProcessor() override;

    void destroyWindow() override;
    // A toggle's ButtonPD; nothing for a plain button, whose state is never stored.
    Ref<Obj> getProjectData() override;
    // A ButtonPD replaces pd; whatever the data, the window and onStateChanged follow pd.
    void setProjectData(const Ref<Obj>& data) override;
    void refresh() override;

    bool pressed(Point16 point) override;
    void released(Point16 point) override;

    bool isToggleButton() const { return isToggle; }
    bool isPushedNow() { return pd->pushed.get(); }
    ButtonWind* getButtonWind() const { return buttonWind.get(); }

protected:
    explicit ButtonProcessor(bool toggle);

    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
    void placeWidget(const plat::Rect& inner) override;
    virtual void onDown() {}
    virtual void onUp() {}
    virtual void onStateChanged() {}

    // Steps after a change of pd's pushed: control modified, window, then the hooks.
    void stateChanged();
    // The window shows pd's state, or the caption (once it exists, when they come before).
    void showPushed();
    void showCaption(const Str& text);
    void onLook(Ref<WidgetLookToken> token);
    void onStyle(Ref<ButtonStyleToken> token);

    const bool isToggle;
    std::unique_ptr<ButtonWind> buttonWind;
};

class AllOutputsButton : public ButtonProcessor {
    VN_ABSTRACT_OBJ(AllOutputsButton)
public:
    VN_EV_OUTPUT(down);
    VN_EV_OUTPUT(up);
    VN_DATA_OUTPUT(isPushed);

    // Emits pd's pushed on isPushed.
    void afterKeyStroke() override;

protected:
    explicit AllOutputsButton(bool toggle);
    void onDown() override;
    void onUp() override;
    void onStateChanged() override { afterKeyStroke(); }
};

} // namespace vn
