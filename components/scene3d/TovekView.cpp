// The 3D view's construction and teardown, its ports, and the operations that set up a mouse
// action, the perspective, the axis, the background task, the activity and the scene set-up.
#include "components/scene3d/TovekView.h"

#include "components/scene3d/IBRCommands.h"
#include "components/scene3d/MsgLog.h"
#include "core/Command.h"
#include "core/Exceptions.h"
#include "core/Task.h"
#include "core/Type.h"
#include "engine3d/Lighting.h"
#include "engine3d/SceneObject.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/Universe.h"
#include "engine3d/render/shading/LampEntries.h"

#include <algorithm>

namespace vn {

TovekView::TovekView()
{
    declareInput<&TovekView::onModel>(model, "UniverseToken");
    declareInput<&TovekView::onSetScene>(setScene, "TextToken");
    declareInput<&TovekView::onAuxObjName>(auxObjName, "TextToken");
    declareInput<&TovekView::onSetRMd>(setRMd, "TextToken");
    declareInput<&TovekView::onSetActivity>(setActivity, "TextToken");
    declareInput<&TovekView::onExecCmd>(execCmd, "TextToken");
    declareInput<&TovekView::onSetPanPic>(setPanPic, "PanPicToken");
    declareInput<&TovekView::onSavePanPic>(savePanPic, "TextToken");
    declareInput<&TovekView::onBackCol>(backCol, "ColorToken");
    declareInput<&TovekView::onBrightness>(brightness, "RealToken");
    declareInput<&TovekView::onVbSynchro>(vbSynchro, "BooleanToken");
    declareInput<&TovekView::onTestValue>(testValue, "IntegerToken");
    brightness->setDefaultToken(makeObj<RealVarTk>(1.0f));
    vbSynchro->setDefaultToken(makeObj<BoolVarTk>(true));
    declareOutput(rMd, "TextToken");
    declareOutput(perspective, "BooleanToken");
    declareOutput(activity, "TextToken");
    declareOutput(actAxis, "TextToken");
    declareOutput(statusMsg, "TextSeqToken");
    declareOutput(setSceneEv, "TextToken");
    declareOutput(setBrowserObjEv, "TextToken");
    declareOutput(setBrowserSOEv, "TextToken");
    declareOutput(showMainEv, "StatelessToken");
    declareOutput(showSubEv, "StatelessToken");
    declareOutput(debugLog, "TextSeqToken");
    curDebugLog = makeObj<MsgLog>(Ref<OutputPort>(debugLog.get()));
    setRenderingMode(e3d::kSolidMode);
    setPerspective(true);
    setActAxis(0);
    selectDefaultActivity();
}

TovekView::~TovekView()
{
    // Each task stops its command and waits for its thread.
    m_backgroundTask.reset();
    m_ibr.reset();
    m_sceneSetup.reset();
    waitForPresentation();
}

void TovekView::saveStartState()
{
    m_startViewState = m_viewState;
    if (e3d::SO* part = m_viewState.currentSO())
        m_startPlacement.capture(*part);
}

void TovekView::setPerspective(bool on)
{
    m_viewState.setPerspective(on);
    perspective->emit(makeObj<BoolTk>(on));
}

void TovekView::setActAxis(int axis)
{
    m_actAxisIndex = uint8_t(axis);
    static const char* const kNames[] = {"AxisX", "AxisY", "AxisZ"};
    actAxis->emit(makeObj<TextTk>(Str(m_actAxisIndex < 3 ? kNames[m_actAxisIndex] : "")));
}

void TovekView::runTask(StopableCommand* command)
{
    m_backgroundTask.reset();
    m_backgroundTask = std::make_unique<Task>(command);
}

void TovekView::selectDefaultActivity()
{
    Ref<Obj> made = createObjOfType("ObsMove");
    if (auto* activityMade = dynamic_cast<TovekActivity*>(made.get()))
        setCurrentActivity(Ref<TovekActivity>(activityMade));
}

void TovekView::setCurrentActivity(Ref<TovekActivity> newActivity)
{
    curActivity = newActivity;
    if (!newActivity)
        throwUndefined("TovekView::curActivity");
    if (!newActivity->usesSelectedPart())
        m_viewState.setCurrentSO(nullptr);
    updatePanoramaCache();
    activity->emit(makeObj<TextTk>(Str(newActivity->getType()->name())));
}

void TovekView::setRenderingMode(int mode)
{
    m_viewState.renderingMode = mode;
    if (dirCubeRef && mode != m_panoramaViewState.renderingMode)
        dirCubeRef = nullptr;
    updatePanoramaCache();
    rMd->emit(makeObj<TextTk>(e3d::renderingModeText(mode)));
    showStatus(Str());
}

void TovekView::executeCommand(const Str& name)
{
    Type* type = findType(name.c_str());
    if (!type)
        return;
    Ref<Obj> made = createObjOfType(name.c_str());
    if (auto* command = dynamic_cast<TovekCmd*>(made.get()))
        command->execute(Ref<ITovekView>(this));
}

void TovekView::updatePanoramaCache()
{
    if (!curActivity)
        return;
    if (!curActivity->turnsInPlace() || m_ibr) {
        dirCubeRef = nullptr;
        return;
    }
    if (!dirCubeRef)
        capturePanorama();
}

e3d::SO* TovekView::activePart()
{
    if (curActivity && curActivity->usesSelectedPart())
        return m_viewState.currentSO();
    return nullptr;
}

void TovekView::rebuildSceneSetup()
{
    e3d::objet* shown = m_viewState.shownObject();
    m_sceneSetup.reset();
    if (!shown)
        return;
    m_sceneSetup = std::make_unique<e3d::SceneSetup>(shown, activePart());
    m_sceneSetup->setComplexityFrom(shown->polygonCount());
    const int mode = m_viewState.renderingMode;
    m_sceneSetup->solid = mode == e3d::kSolidMode ? 1 : 0;
    e3d::Universe* universe = shown->universe();
    if (!universe)
        return;
    const bool workLit = mode == e3d::kSolidMode || mode == e3d::kRealisticMode;
    if (workLit)
        m_sceneSetup->workLighting = &universe->workLighting;
    e3d::copyLighting(mode == e3d::kRealisticSpotsMode, *universe, m_brightnessFactor, &m_sceneSetup->lighting);
    // The work-lighting modes show the view's background colour, not the universe's.
    if (workLit)
        std::copy_n(m_backgroundColor, 3, m_sceneSetup->lighting.backgroundColor);
    if (mode == e3d::kRealisticSpotsMode)
        e3d::collectWithIdentity(m_viewState, m_sceneSetup->lampEntries);
}

} // namespace vn
