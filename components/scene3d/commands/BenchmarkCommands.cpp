// The benchmark: a flight between two recorded views, every frame rendered and presented, and
// the average frame rate shown in the view's status text.
#include "components/scene3d/commands/ViewCommands.h"

#include "core/Chrono.h"
#include "core/ValueText.h"
#include "core/Vandrel.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"
#include "engine3d/render/ViewState.h"

namespace vn {

namespace {

// The settings of the shown object's universe; null without one.
e3d::UniverseSettings* benchRecord(ITovekView& view)
{
    e3d::objet* shown = view.getViewState().shownObject();
    e3d::Universe* universe = shown ? shown->universe() : nullptr;
    return universe ? &universe->settings : nullptr;
}

e3d::Vect4 between(const e3d::Vect4& from, const e3d::Vect4& to, float c)
{
    return {from.x + (to.x - from.x) * c, from.y + (to.y - from.y) * c, from.z + (to.z - from.z) * c, 0};
}

Vect3 asVect3(const e3d::Vect4& v) { return {v.x, v.y, v.z}; }

} // namespace

void SetBenchStart::execute(Ref<ITovekView> view)
{
    e3d::UniverseSettings* record = benchRecord(*view);
    if (!record)
        return;
    const e3d::ViewState& state = view->getViewState();
    record->focalDist = state.focalDistance;
    record->startPos = state.observerPosition;
    record->startObsOrt = state.observerAttitude;
    record->startObjOrt = state.objectAttitude;
}

void SetBenchEnd::execute(Ref<ITovekView> view)
{
    e3d::UniverseSettings* record = benchRecord(*view);
    if (!record)
        return;
    const e3d::ViewState& state = view->getViewState();
    record->lastPos = state.observerPosition;
    record->lastObsOrt = state.observerAttitude;
    record->lastObjOrt = state.objectAttitude;
    record->nrOfFrames = 60;
}

void BenchmarkCmd::animate(ITovekView& view, const e3d::UniverseSettings& record)
{
    e3d::ViewState& state = view.getViewState();
    state.setFocalDistance(record.focalDist);
    state.setClipDistance(0.001f);
    state.setDetailLevel(10);
    const int frames = record.nrOfFrames;
    for (int i = 0; i < frames; ++i) {
        const float c = frames < 2 ? 0.0f : float(i) / float(frames - 1);
        state.setObserverPosition(asVect3(between(record.startPos, record.lastPos, c)));
        state.setObserverAttitude(asVect3(between(record.startObsOrt, record.lastObsOrt, c)));
        state.setObjectAttitude(asVect3(between(record.startObjOrt, record.lastObjOrt, c)));
        view.refreshView();
    }
}

void BenchmarkCmd::execute(Ref<ITovekView> view)
{
    e3d::objet* shown = view->getViewState().shownObject();
    e3d::Universe* universe = shown ? shown->universe() : nullptr;
    if (!universe || universe->settings.nrOfFrames < 1)
        return;
    const e3d::UniverseSettings& record = universe->settings;
    view->markFrames();
    getVandrel()->enableRefreshTimer(false);
    const int firstFrame = view->getRenderedFrames();
    Chrono chrono("benchmark", true);
    animate(*view, record);
    const float elapsed = float(chrono.elapsed());
    const float fps = float(view->getRenderedFrames() - firstFrame) * 1000.0f / elapsed;
    Str text;
    if (universe->stamp == record.loadedStamp && view->isFreeRunning()) {
        if (!record.fileName.isEmpty())
            text = text + record.fileName + Str(" / ");
        text = text + view->getViewState().renderingModeName() + Str(" [ Tovek 1.1.9 ] \n");
    } else {
        text = Str("non-official benchmark\n");
    }
    text = text + Str("average frame rate :  ") + floatToText(fps) + Str(" fps\n") + view->framesText();
    view->showStatus(text);
    getVandrel()->enableRefreshTimer(true);
}

} // namespace vn
