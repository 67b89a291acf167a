// The 3D view at run time: its input handlers, the mouse driving the current activity, the
// observer steps and frame-rate readout of each idle pass, the status and browser texts, picking
// and the full-screen switch.
#include "components/scene3d/TovekView.h"

#include "components/scene3d/SceneTokenCarriers.h"
#include "core/Activity.h"
#include "core/Vandrel.h"
#include "core/ValueText.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/panorama/DirCube.h"
#include "engine3d/render/visibility/Picking.h"
#include "engine3d/render/visibility/VisiSolver.h"
#include "platform/gui/Input.h"
#include "platform/gui/Window.h"
#include "tokens/SequenceTokens.h"
#include "ui/DDrawWrapper.h"
#include "ui/GdiHelpers.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <utility>

namespace vn {

namespace {

// The first object of the universe's list that no other object uses.
e3d::objet* firstMainObject(e3d::Universe& universe)
{
    for (e3d::SceneObjectBase* node : e3d::NodesOf<e3d::SceneObjectBase>(*universe.objects))
        if (auto* object = dynamic_cast<e3d::objet*>(node); object && !object->isInUse())
            return object;
    return nullptr;
}

} // namespace

// --- input handlers ------------------------------------------------------------------------------

void TovekView::onModel(Ref<UniverseToken> token)
{
    lastUni = token;
    if (e3d::Universe* universe = getUniverse())
        resetView(firstMainObject(*universe));
}

void TovekView::onSetScene(Ref<TextToken> token)
{
    e3d::Universe* universe = getUniverse();
    if (!universe)
        return;
    if (auto* object = dynamic_cast<e3d::objet*>(universe->findObject(token->getText().c_str())))
        resetView(object);
}

void TovekView::onAuxObjName(Ref<TextToken> token) { m_auxObjectName = token->getText(); }

void TovekView::onSetRMd(Ref<TextToken> token)
{
    const int mode = e3d::parseRenderingMode(token->getText());
    if (mode == m_viewState.renderingMode)
        return;
    setRenderingMode(mode);
    invalidate();
}

void TovekView::onSetActivity(Ref<TextToken> token)
{
    const Str name = token->getText();
    if (!findType(name.c_str()))
        return;
    Ref<Obj> made = createObjOfType(name.c_str());
    if (auto* madeActivity = dynamic_cast<TovekActivity*>(made.get()))
        setCurrentActivity(Ref<TovekActivity>(madeActivity));
}

void TovekView::onExecCmd(Ref<TextToken> token) { executeCommand(token->getText()); }

void TovekView::onSetPanPic(Ref<PanPicToken> token)
{
    dirCubeRef = token->getDirCubeRef();
    invalidate();
}

void TovekView::onSavePanPic(Ref<TextToken> token)
{
    auto* store = dirCubeRef ? dynamic_cast<e3d::DirCube*>(dirCubeRef->dirCube()) : nullptr;
    if (!store)
        return;
    WaitCursor waiting;
    std::ofstream file(token->getText().c_str(), std::ios::out | std::ios::binary);
    if (file.good())
        store->save(kPanoramaQuality, file);
}

void TovekView::onBackCol(Ref<ColorToken> token)
{
    token->getRGB(m_backgroundColor);
    m_backgroundColor[3] = 0;
    invalidate();
}

void TovekView::onBrightness(Ref<RealToken> token)
{
    const float value = token->getValue();
    if (value == m_brightnessFactor)
        return;
    m_brightnessFactor = value;
    if (e3d::objet* shown = m_viewState.shownObject())
        shown->notify();
    m_renderedViewState.setScale(0);
}

void TovekView::onVbSynchro(Ref<BooleanToken> token) { setVbSynchro(token->getValue()); }

// --- the mouse -----------------------------------------------------------------------------------

int16_t TovekView::mouseDistance(const int16_t a[2], const int16_t b[2])
{
    const int16_t dx = int16_t(a[0] - b[0]);
    const int16_t dy = int16_t(a[1] - b[1]);
    const int32_t sum = int32_t(dx) * dx + int32_t(dy) * dy;
    return int16_t(std::floor(std::sqrt(float(sum)) + 0.5f));
}

void TovekView::onMouseDown(MousePoint point)
{
    m_dragState = 1;
    m_lastMousePos[0] = point.x;
    m_lastMousePos[1] = point.y;
    if (plat::WindowHandle pane = getPane())
        plat::setCapture(pane);
}

void TovekView::onMouseUp(MousePoint point)
{
    // The press ends before the capture goes, so that its loss is no end of its own.
    const int dragState = std::exchange(m_dragState, 0);
    plat::releaseCapture();
    const int16_t pos[2] = {point.x, point.y};
    Ref<TovekActivity> current(curActivity.get());
    if (dragState == 2 && current)
        current->endDrag(Ref<ITovekView>(this), pos, false);
    if (dragState == 1 && mouseDistance(m_lastMousePos, pos) <= kClickTolerance && current) {
        float viewPoint[2];
        toViewCoords(pos, viewPoint);
        current->click(Ref<ITovekView>(this), viewPoint);
        invalidate();
    }
}

void TovekView::onMouseLost(MousePoint point)
{
    // Another window took the mouse (a box opened meanwhile): the release will not come, so a
    // drag ends where the pointer is, and a press that did not drag yet is no click.
    const int dragState = std::exchange(m_dragState, 0);
    Ref<TovekActivity> current(curActivity.get());
    const int16_t pos[2] = {point.x, point.y};
    if (dragState == 2 && current)
        current->endDrag(Ref<ITovekView>(this), pos, false);
}

void TovekView::onMouseMove(MousePoint point)
{
    const int16_t pos[2] = {point.x, point.y};
    Ref<TovekActivity> current(curActivity.get());
    if (!current)
        return;
    if (m_dragState == 2) {
        current->drag(Ref<ITovekView>(this), pos);
    } else if (m_dragState == 1 && mouseDistance(m_lastMousePos, pos) >= kDragThreshold &&
               current->beginDrag(Ref<ITovekView>(this), m_lastMousePos)) {
        m_dragState = 2;
        current->drag(Ref<ITovekView>(this), pos);
    }
}

// --- idle pass -----------------------------------------------------------------------------------

void TovekView::onIdle(bool)
{
    const double t = getVandrel()->getTime();
    const float dt = float(t - m_lastIdleTime);
    float k = isShiftDown() ? 5.0f : 1.0f;
    if (isSpaceDown())
        k *= 0.2f;
    if (Ref<IObsRotater> rotater{obsRotater.get()})
        rotater->rotate(kRotationRate * dt * k, m_viewState);
    if (Ref<IObsMover> mover{obsMover.get()})
        mover->move(m_speed * dt * k, m_viewState);
    m_lastIdleTime = t;
    // An observer that turns or moves, or a frame-rate readout still due, needs the passes to
    // come on while nothing else happens.
    if (obsRotater || obsMover || m_fpsStatusActive)
        activity::note();
    if (!m_fpsStatusActive || t - m_lastReadoutTime < kReadoutInterval)
        return;
    const double t2 = getVandrel()->getTime();
    const float elapsed = float(t2 - m_lastReadoutTime);
    const int n = frameCount();
    const int frames = n - m_lastReadoutFrames;
    if (frames <= 1) {
        showStatus(Str());
        return;
    }
    const float r = std::floor(float(frames) / elapsed * 2000.0f + 0.5f);
    const float fps = r * 0.0005f * 1000.0f;
    showStatus(Str(m_fullScreen ? "Tovek @ " : "") + floatToText(fps) + Str(" fps"));
    m_fpsStatusActive = true;
    m_lastReadoutTime = t2;
    m_lastReadoutFrames = n;
}

// --- status and browser texts --------------------------------------------------------------------

void scaleWithSuffix(double& value, const char*& suffix)
{
    suffix = "";
    if (value > 1e9) {
        value *= 1e-9;
        suffix = " G";
    } else if (value > 1e6) {
        value *= 1e-6;
        suffix = " M";
    } else if (value > 1000) {
        value *= 0.001;
        suffix = " K";
    }
}

void TovekView::showStatus(const Str& text)
{
    m_fpsStatusActive = false;
    m_statusText = text;
    if (m_fullScreen) {
        setOverlayText(text);
        if (text.isEmpty())
            renderFrame();
        return;
    }
    Ref<TextSequence> lines = makeObj<TextSequence>();
    if (e3d::objet* shown = m_viewState.shownObject()) {
        char line[160];
        double polygons = shown->polygonCount();
        const char* suffix = "";
        scaleWithSuffix(polygons, suffix);
        std::snprintf(line, sizeof line, "%g%s polygon%s", polygons, suffix, polygons > 1.1 ? "s" : "");
        lines->append(Str(line));
        const int mode = m_viewState.renderingMode;
        if (mode == e3d::kSolidMode || mode == e3d::kRealisticMode) {
            const e3d::Universe* universe = shown->universe();
            const int count = universe ? universe->workLighting.sources.count() : 0;
            std::snprintf(line, sizeof line, "%d%s%s", count, " directional light", count > 1 ? "s" : "");
            lines->append(Str(line));
        } else if (mode == e3d::kRealisticSpotsMode) {
            double points = 0, spots = 0;
            shown->countLights(points, spots);
            if (points > 0.1) {
                std::snprintf(line, sizeof line, "%g%s%s", points, " point light", points > 1.1 ? "s" : "");
                lines->append(Str(line));
            }
            if (spots > 0.1) {
                std::snprintf(line, sizeof line, "%g%s%s", spots, " spot light", spots > 1.1 ? "s" : "");
                lines->append(Str(line));
            }
        }
        if (!m_statusText.isEmpty())
            lines->append(m_statusText);
    }
    statusMsg->emit(makeObj<TextSeqTk>(lines));
}

void TovekView::invalidate()
{
    m_renderedViewState.setScale(0);
    showStatus(Str());
}

void TovekView::updateBrowser()
{
    e3d::objet* shown = m_viewState.shownObject();
    setBrowserObjEv->emit(makeObj<TextTk>(Str(shown && shown->getName() ? shown->getName() : "")));
    showSubEv->emit(makeObj<StatelessToken>());
    if (e3d::SO* part = m_viewState.currentSO()) {
        const char* name = part->shownObject ? part->shownObject->getName() : nullptr;
        setBrowserSOEv->emit(makeObj<TextTk>(Str(name ? name : "")));
    }
}

void TovekView::showMain() { showMainEv->emit(makeObj<StatelessToken>()); }

void TovekView::resetView(e3d::objet* object)
{
    m_viewState.setShownObject(object);
    executeCommand(Str("InitViewPt"));
    showStatus(Str());
    obsRotater = nullptr;
    obsMover = nullptr;
    if (e3d::objet* shown = m_viewState.shownObject()) {
        shown->computeBounds();
        const e3d::BoundingBox& box = shown->bounds;
        if (box.valid) {
            const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
            m_speed = std::sqrt(dx * dx + dy * dy + dz * dz) * kSpeedFactor;
        } else {
            m_speed = 0;
        }
    }
    e3d::objet* shown = m_viewState.shownObject();
    setSceneEv->emit(makeObj<TextTk>(Str(shown && shown->getName() ? shown->getName() : "")));
    if (curActivity && curActivity->turnsInPlace())
        selectDefaultActivity();
}

// --- geometry of the pane ------------------------------------------------------------------------

PosDims TovekView::getWindowRect()
{
    plat::Rect rect;
    if (plat::WindowHandle pane = getPane())
        plat::windowRect(pane, rect);
    return rectToPosDims(rect);
}

void TovekView::getClientSize(int16_t& width, int16_t& height)
{
    plat::Rect rect;
    if (plat::WindowHandle pane = getPane())
        plat::clientRect(pane, rect);
    width = int16_t(rect.right - rect.left);
    height = int16_t(rect.bottom - rect.top);
}

void TovekView::toViewCoords(const int16_t pos[2], float out[2])
{
    int16_t w = 0, h = 0;
    getClientSize(w, h);
    out[0] = float(pos[0]) + float(w) * -0.5f;
    out[1] = float(h - pos[1] + 1) + float(h) * -0.5f;
}

int TovekView::pick(const float viewPoint[2], bool catchers, e3d::SO** part, Vect3* point, Vect3* normal)
{
    e3d::objet* shown = m_viewState.shownObject();
    if (!shown)
        return 0;
    Dims size;
    getClientSize(size.width, size.height);
    const float pf = m_viewState.projectionFactor(size);
    // The picture's projection: an orthographic view picks what its parallel picture shows.
    const e3d::ViewRecord record = e3d::viewRecordFor(m_viewState, size);
    e3d::PickResult result;
    e3d::pickCheck(result, shown, record, m_viewState.objectToViewTransform(), m_viewState.clipDistance, viewPoint, catchers);
    if (normal)
        *normal = Vect3{0, 0, 0};
    if (part)
        *part = result.part;
    float depth = 0;
    if (!result.depth(&depth) || !m_viewState.perspective)
        return 0;
    const float d = -depth;
    if (point) {
        point->z = pf / d;
        point->x = viewPoint[0] * point->z / pf;
        point->y = viewPoint[1] * point->z / pf;
    }
    return 1;
}

bool TovekView::pickPart(const float viewPoint[2])
{
    if (!m_viewState.shownObject())
        return false;
    e3d::SO* part = nullptr;
    Vect3 point, normal;
    pick(viewPoint, true, &part, &point, &normal);
    if (!part)
        return false;
    m_viewState.setCurrentSO(part);
    updateBrowser();
    return true;
}

void TovekView::setObsMover(Ref<IObsMover> mover)
{
    if (dirCubeRef)
        return;
    obsMover = mover;
}

e3d::Universe* TovekView::getUniverse() { return lastUni ? lastUni->getUniverse() : nullptr; }

// --- full screen and frames ----------------------------------------------------------------------

void TovekView::setFullScreen(bool on)
{
    CDirectDraw* directDraw = acquireDirectDraw();
    if (!directDraw)
        return;
    if (on && !directDraw->isFullScreen()) {
        int16_t w = 0, h = 0;
        getClientSize(w, h);
        if (w >= 800 || h >= 600)
            directDraw->enterFullScreen(800, 600, 32);
        else
            directDraw->enterFullScreen(640, 480, 32);
    } else if (!on && directDraw->isFullScreen()) {
        directDraw->leaveFullScreen();
        setOverlayText(Str());
    }
    // The drawing object may refuse full screen (no application main window): the view keeps
    // what it really shows, so status texts do not go to an overlay nobody sees.
    m_fullScreen = directDraw->isFullScreen();
    releaseDirectDraw();
}

bool TovekView::isFullScreen()
{
    CDirectDraw* directDraw = acquireDirectDraw();
    if (!directDraw)
        return false;
    const bool full = directDraw->isFullScreen();
    releaseDirectDraw();
    return full;
}

// --- cursor helpers ------------------------------------------------------------------------------

void getCursorPosition(int16_t pos[2])
{
    const plat::Point cursor = plat::cursorPosition();
    pos[0] = int16_t(cursor.x);
    pos[1] = int16_t(cursor.y);
}

void setCursorPosition(const int16_t pos[2]) { plat::setCursorPosition(plat::Point{pos[0], pos[1]}); }

void setCursorShown(bool show)
{
    if (show) {
        while (plat::showCursor(true) < 0) {
        }
    } else {
        while (plat::showCursor(false) >= 0) {
        }
    }
}

} // namespace vn
