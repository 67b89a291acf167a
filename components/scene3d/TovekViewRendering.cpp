// How the 3D view turns its view state into pictures: a picture only when the view state changed
// since the last one; wireframe pictures through a float raster, the shaded modes through the
// render jobs, observer turns from a panoramic picture while it still stands for the scene.
#include "components/scene3d/TovekView.h"

#include "core/System.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Lighting.h"
#include "engine3d/SceneObject.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/Universe.h"
#include "engine3d/render/panorama/DirCube.h"
#include "engine3d/render/Rasters.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/Wireframe.h"
#include "ui/GdiHelpers.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <cmath>

namespace vn {

namespace {

constexpr float kColourScale = 255.99f;
constexpr float kWireframeDensity = 0.5f;

} // namespace

int panoramaEdge(float focalDistance, int16_t clientWidth, int16_t clientHeight, uint64_t physicalMemory)
{
    const int maxEdge = e3d::maxPanoramicEdge(physicalMemory);
    const int side = std::max(clientWidth, clientHeight);
    const float zoom = std::clamp(0.9f * std::exp(focalDistance * 0.0022026430815458298f), 0.5f, 5.0f);
    int edge = int(std::floor(zoom * float(side) + 0.5f));
    edge = std::min(edge, maxEdge);
    return edge / 16 * 16;
}

void TovekView::refresh()
{
    const bool changed = renderIfChanged();
    PictureDisplayProcessor::refresh();
    if (changed)
        m_fpsStatusActive = true;
}

void TovekView::pictureResized(const Dims&) { m_renderedViewState.setScale(0); }

bool TovekView::renderIfChanged()
{
    if (m_renderedViewState == m_viewState)
        return false;
    m_renderedViewState = m_viewState;
    if (m_ibr)
        return followViewWithIBR();
    return renderFrame();
}

int32_t TovekView::shownUniverseStamp() const
{
    e3d::objet* shown = m_viewState.shownObject();
    e3d::Universe* universe = shown ? shown->universe() : nullptr;
    return universe ? universe->stamp : 0;
}

void TovekView::setPanoramaState(int32_t stamp, const e3d::ViewState& state)
{
    m_panoramaStamp = stamp;
    m_panoramaViewState = state;
}

bool TovekView::renderFrame()
{
    if (m_ibr)
        return true;   // the image-based tasks own the back picture while they run
    // A panoramic picture stands for the scene in perspective only; an orthographic view draws
    // the geometry and leaves the picture for a return to perspective.
    if (dirCubeRef && m_viewState.perspective) {
        const e3d::ViewState& at = m_panoramaViewState;
        const bool standing = m_viewState.shownObject() && shownUniverseStamp() == m_panoramaStamp &&
                              at.observerPosition.x == m_viewState.observerPosition.x &&
                              at.observerPosition.y == m_viewState.observerPosition.y &&
                              at.observerPosition.z == m_viewState.observerPosition.z &&
                              at.objectAttitude.x == m_viewState.objectAttitude.x &&
                              at.objectAttitude.y == m_viewState.objectAttitude.y &&
                              at.objectAttitude.z == m_viewState.objectAttitude.z;
        if (standing) {
            drawPanorama();
            return true;
        }
        // Also a picture that came without a shown object: it has no universe to stand for.
        dirCubeRef = nullptr;
    }
    e3d::objet* shown = m_viewState.shownObject();
    const int mode = m_viewState.renderingMode;
    if (shown && (mode < e3d::kWireframeMode || mode > e3d::kRealisticSpotsMode))
        return true;   // nothing is drawn in an unknown mode
    Picture24* picture = lockBackBuffer();
    if (!picture)
        return false;
    if (!shown) {
        picture->clear();
        swapBuffers();
        return true;
    }
    const Dims size = picture->getDims();
    if (mode == e3d::kWireframeMode) {
        const float pf = m_viewState.projectionFactor(size);
        const e3d::ProjectionParams projection{pf, -pf, m_viewState.perspective ? 0 : 1};
        e3d::HImage raster(size);
        const float density = std::clamp(m_brightnessFactor * kWireframeDensity, 0.0f, 1.0f);
        e3d::renderWireframe(*shown, activePart(), m_viewState, projection, m_viewState.detailLevel,
                             m_viewState.objectToViewTransform(), e3d::theApplication()->realTimeFactory(), density,
                             raster);
        raster.resolve(PosDims{0, 0, size.width, size.height}, kColourScale, Point16{0, 0}, true, *picture);
        swapBuffers();
        return true;
    }
    rebuildSceneSetup();
    e3d::RenderParams params = e3d::renderParamsFor(m_viewState, size);
    // The work-lighting modes show the view's background colour.
    params.ownWorkBackground = true;
    std::copy_n(m_backgroundColor, 3, params.workBackground);
    e3d::renderTiles(*m_sceneSetup, params, System::instance()->processorCount(),
                     kColourScale / m_sceneSetup->lighting.saturation, picture);
    swapBuffers();
    return true;
}

void TovekView::drawPanorama()
{
    Picture24* picture = lockBackBuffer();
    if (!picture)
        return;
    DirCube* store = dirCubeRef ? dirCubeRef->dirCube() : nullptr;
    int16_t w = 0, h = 0;
    getClientSize(w, h);
    if (!store) {
        picture->clear();
    } else {
        const float attitude[4] = {m_viewState.observerAttitude.x, m_viewState.observerAttitude.y,
                                   m_viewState.observerAttitude.z, m_viewState.observerAttitude.w};
        store->drawView(attitude, m_viewState.projectionFactor(Dims{w, h}), System::instance()->processorCount(),
                        *picture);
    }
    swapBuffers();
}

void TovekView::capturePanorama()
{
    if (!m_viewState.shownObject() || m_viewState.renderingMode == e3d::kWireframeMode)
        return;
    rebuildSceneSetup();
    WaitCursor waiting;
    int16_t w = 0, h = 0;
    getClientSize(w, h);
    const int edge = panoramaEdge(m_viewState.focalDistance, w, h, System::instance()->physicalMemory());
    const int16_t window[2] = {w, h};
    auto* store = new e3d::DirCube(edge, m_viewState.projectionFactor(Dims{w, h}), window);
    Ref<DirCubeRef> cache = makeObj<DirCubeRef>(store);
    if (!store->renderFromScene(m_viewState, *m_sceneSetup, kColourScale / m_sceneSetup->lighting.saturation,
                                System::instance()->processorCount()))
        return; // logged by the store; the view goes on rendering from the geometry
    dirCubeRef = cache;
    setPanoramaState(shownUniverseStamp(), m_viewState);
}

} // namespace vn
