// TovekView: the 3D view processor. It carries a universe on its model input, keeps the view
// state of the observer and the shown object, and renders a new picture at the engine's refresh
// whenever the view state differs from the one last rendered (the stale-state idiom: setScale(0)
// on renderedViewState forces the next picture). Handlers, activities and commands only change
// the view state; the refresh renders (TovekViewRendering.cpp) and presents through the picture
// display base. The mouse drives the current activity (a press, a drag past 5 pixels, a click
// within 20); each idle pass steps the observer rotater and mover and updates the frame-rate
// readout (TovekViewBehaviour.cpp). The status lines, the object-browser texts and the debug log
// go out on outputs.
//
// While image-based rendering is on (toggleIBR, TovekViewIBR.cpp) two tasks of an IBRSession draw
// the pictures instead: a refresh that finds the view changed only hands them the new view state.
// A panoramic picture is drawn when one arrives on setPanPic or when
// capturePanorama has rendered the scene around the observer into the cache, while it still stands
// for the scene.
#pragma once

#include "components/scene3d/TovekInterfaces.h"
#include "engine3d/ScenePart.h"
#include "components/scene3d/PictureDisplay.h"
#include "engine3d/render/ViewState.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/SceneTokens.h"

#include <memory>

namespace vn {

class Task;
struct IBRSession;

namespace e3d {
class SceneSetup;
}

class TovekView : public PictureDisplayProcessor, public ITovekView {
    VN_OBJ(TovekView)
    VN_DATA_INPUT(model);
    VN_EV_INPUT(setScene);
    VN_DATA_INPUT(auxObjName);
    VN_EV_INPUT(setRMd);
    VN_EV_INPUT(setActivity);
    VN_EV_INPUT(execCmd);
    VN_EV_INPUT(setPanPic);
    VN_EV_INPUT(savePanPic);
    VN_DATA_INPUT(backCol);
    VN_DATA_INPUT(brightness);
    VN_DATA_INPUT(vbSynchro);
    VN_DATA_INPUT(testValue);
    VN_DATA_OUTPUT(rMd);
    VN_DATA_OUTPUT(perspective);
    VN_DATA_OUTPUT(activity);
    VN_DATA_OUTPUT(actAxis);
    VN_EV_OUTPUT(setSceneEv);
    VN_EV_OUTPUT(setBrowserObjEv);
    VN_EV_OUTPUT(setBrowserSOEv);
    VN_EV_OUTPUT(showMainEv);
    VN_EV_OUTPUT(showSubEv);
    VN_DATA_OUTPUT(statusMsg);
    VN_DATA_OUTPUT(debugLog);
    VN_LINK(IObsRotater, obsRotater);
    VN_LINK(IObsMover, obsMover);
    VN_LINK(TovekActivity, curActivity);
    VN_LINK(ILog, curDebugLog);
    VN_LINK(UniverseToken, lastUni);
    VN_LINK(DirCubeRef, dirCubeRef);

public:
    static constexpr int16_t kClickTolerance = 20;
    static constexpr int16_t kDragThreshold = 5;
    static constexpr float kRotationRate = 0.0004f;
    static constexpr float kSpeedFactor = 2e-05f;
    static constexpr double kReadoutInterval = 2000;
    static constexpr float kPanoramaQuality = 0.6f;

    TovekView();
    ~TovekView() override;

    // --- input handlers
    void onModel(Ref<UniverseToken> token);
    void onSetScene(Ref<TextToken> token);
    void onAuxObjName(Ref<TextToken> token);
    void onSetRMd(Ref<TextToken> token);
    void onSetActivity(Ref<TextToken> token);
    void onExecCmd(Ref<TextToken> token);
    void onSetPanPic(Ref<PanPicToken> token);
    void onSavePanPic(Ref<TextToken> token);
    void onBackCol(Ref<ColorToken> token);
    void onBrightness(Ref<RealToken> token);
    void onVbSynchro(Ref<BooleanToken> token);
    void onTestValue(Ref<IntegerToken>) {}

    // --- processor
    void onMouseDown(MousePoint point) override;
    void onMouseUp(MousePoint point) override;
    void onMouseLost(MousePoint point) override;
    void onMouseMove(MousePoint point) override;
    void onIdle(bool edited) override;
    void refresh() override;
    void pictureResized(const Dims& size) override;

    // --- ITovekView
    e3d::ViewState& getViewState() override { return m_viewState; }
    e3d::ViewState& getStartViewState() override { return m_startViewState; }
    e3d::PartPlacement& getStartPlacement() override { return m_startPlacement; }
    PosDims getWindowRect() override;
    void getClientSize(int16_t& width, int16_t& height) override;
    void saveStartState() override;
    int pick(const float viewPoint[2], bool catchers, e3d::SO** part, Vect3* point, Vect3* normal) override;
    void toViewCoords(const int16_t pos[2], float out[2]) override;
    bool pickPart(const float viewPoint[2]) override;
    void resetView(e3d::objet* object) override;
    plat::WindowHandle getWindow() override { return getPane(); }
    void showStatus(const Str& text) override;
    void setPerspective(bool on) override;
    void setActAxis(int axis) override;
    int getActAxis() override { return m_actAxisIndex; }
    Ref<ILog> getLog() override { return Ref<ILog>(curDebugLog.get()); }
    void capturePanorama() override;
    void refreshView() override { refresh(); }
    void runTask(StopableCommand* command) override;
    void invalidate() override;
    void selectDefaultActivity() override;
    void setFullScreen(bool on) override;
    bool isFullScreen() override;
    void setObsMover(Ref<IObsMover> mover) override;
    void setObsRotater(Ref<IObsRotater> rotater) override { obsRotater = rotater; }
    void toggleIBR() override;
    void scaleSpeed(float factor) override { m_speed *= factor; }
    bool isFreeRunning() override { return !isVbSynchro(); }
    Str getAuxObjectName() override { return m_auxObjectName; }
    e3d::Universe* getUniverse() override;
    void updateBrowser() override;
    void showMain() override;
    void markFrames() override;
    Str framesText() override;
    int getRenderedFrames() override { return frameCount(); }

    // --- members of the view
    void setRenderingMode(int mode);
    void setCurrentActivity(Ref<TovekActivity> activity);
    void executeCommand(const Str& name);
    void updatePanoramaCache();
    // The selected part while the current activity acts on it; else none.
    e3d::SO* activePart();
    // A new scene set-up for the shown object (always while one is shown).
    void rebuildSceneSetup();
    bool renderIfChanged();
    // While image-based rendering is on: hands the new view state to its tasks and pauses.
    bool followViewWithIBR();
    bool renderFrame();
    void drawPanorama();

    // For readers (tests, the commands).
    float speed() const { return m_speed; }
    float brightnessFactor() const { return m_brightnessFactor; }
    const float* backgroundColor() const { return m_backgroundColor; }
    const Str& statusText() const { return m_statusText; }
    bool isFpsStatusActive() const { return m_fpsStatusActive; }
    int dragState() const { return m_dragState; }
    e3d::SceneSetup* sceneSetup() const { return m_sceneSetup.get(); }
    const e3d::ViewState& renderedViewState() const { return m_renderedViewState; }
    void setPanoramaState(int32_t stamp, const e3d::ViewState& state);
    // Present while image-based rendering is on.
    const IBRSession* ibrSession() const { return m_ibr.get(); }

private:
    // Rounded distance between two pane points.
    static int16_t mouseDistance(const int16_t a[2], const int16_t b[2]);
    // The change stamp of the shown object's universe (0 without one).
    int32_t shownUniverseStamp() const;

    e3d::ViewState m_viewState;
    e3d::ViewState m_startViewState;
    e3d::ViewState m_renderedViewState;
    e3d::PartPlacement m_startPlacement;
    int m_dragState = 0;
    int16_t m_lastMousePos[2] = {0, 0};
    Str m_statusText;
    Str m_auxObjectName;
    uint8_t m_actAxisIndex = 0;
    std::unique_ptr<Task> m_backgroundTask;
    int32_t m_panoramaStamp = 0;
    e3d::ViewState m_panoramaViewState;
    std::unique_ptr<e3d::SceneSetup> m_sceneSetup;
    std::unique_ptr<IBRSession> m_ibr;
    float m_backgroundColor[4] = {0, 0, 0, 0};
    float m_brightnessFactor = 1.0f;
    float m_speed = 0.0f;
    double m_lastIdleTime = 0.0;
    bool m_fpsStatusActive = false;
    int m_lastReadoutFrames = 0;
    double m_lastReadoutTime = 0.0;
    bool m_fullScreen = false;
    int m_ibrFrameMark = 0;
};

// Free helpers of the drag activities.
void getCursorPosition(int16_t pos[2]);
void setCursorPosition(const int16_t pos[2]);
// Shows or hides the cursor whatever the display counter was.
void setCursorShown(bool show);
// Scales a count above a thousand, million or billion with " K", " M" or " G".
void scaleWithSuffix(double& value, const char*& suffix);

// The edge of a panoramic picture of the view: the zoom of the focal distance times the larger
// client side, at most the memory budget's edge, cut to a multiple of 16.
int panoramaEdge(float focalDistance, int16_t clientWidth, int16_t clientHeight, uint64_t physicalMemory);

} // namespace vn
