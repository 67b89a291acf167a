// The project components: they act on the application that hosts the engine rather than on
// values. Session asks the host's main window to close; MainWindow sets its title and whether
// it can be resized and maximised; ProjectConfig hands the base path and main dictionary to the
// engine manager (and clears both when it goes); Container sets the look of its work screen,
// reports the screen's client size at idle and keeps the screen's layers as its project data.
//
// None keeps a window or work screen: each looks it up again at every use. The main window is
// found through the active window of the calling thread, so nothing happens while the host is
// not the active application: the program's main window when it has one, else the window that
// owns the active one (a box open over the main window is never taken for it).
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/OptionTokens.h"

#include <cstdint>

namespace vn {

class WorkScreenContainer;

// The host's main window as the class library finds it, never a box or dialog open over it; none
// when the thread has no active window.
plat::WindowHandle findMainWindow();

class Session : public StdProcessor {
    VN_OBJ(Session)
    VN_EV_INPUT(exit);

    Session();
    // Posts a close request; the window closes when the host's loop handles it.
    void onExit();
};

class MainWindow : public StdProcessor {
    VN_OBJ(MainWindow)
    VN_DATA_INPUT(title);
    VN_DATA_INPUT(sizable);

    MainWindow();
    void onTitle(Ref<TextToken> token);
    // Adds or removes the sizing border and the maximise box, and no other style bit.
    void onSizable(Ref<BooleanToken> token);
};

class ProjectConfig : public StdProcessor {
    VN_OBJ(ProjectConfig)
    VN_DATA_INPUT(defaultPath);
    VN_DATA_INPUT(mainDico);

    ProjectConfig();
    void onDefaultPath(Ref<TextToken> token);
    void onMainDico(Ref<DicoToken> token);
    // Clears the base path and the main dictionary for the whole process, before the ports go.
    void beforeDestroy() override;
};

class Container : public StdProcessor {
    VN_OBJ(Container)
    VN_DATA_INPUT(background);
    VN_DATA_INPUT(boundaryStyle);
    VN_DATA_INPUT(boundaryLook);
    VN_DATA_OUTPUT(paneSize);

    Container();
    void onBackground(Ref<BackgroundToken> token);
    void onBoundaryStyle(Ref<BorderStyleToken> token);
    void onBoundaryLook(Ref<WidgetLookToken> token);

    // Unplugging clears the work screen's background, boundary style and look.
    void destroyWindow() override;
    // Sends the work screen's client size when it changed; marks the control modified once per
    // change of the engine's layers count (the first poll only takes the count).
    void onIdle(bool edited) override;
    // The work screen's live layers state; none without a work screen.
    Ref<Obj> getProjectData() override;
    // Installs a stored layers state on the work screen.
    void setProjectData(const Ref<Obj>& data) override;

private:
    // The work screen of this processor's parent window; null when there is none.
    Ref<WorkScreenContainer> findViewContainer() const;

    bool m_initialised = false;
    Dims m_lastPaneSize{-1, -1};
    int32_t m_lastLayersChange = 0;
};

} // namespace vn
