#include "components/scene3d/IBRCommands.h"

#include "core/CriticalSection.h"
#include "core/RealTimeFactory.h"
#include "core/System.h"
#include "core/Task.h"
#include "engine3d/Lighting.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/TovColor.h"
#include "engine3d/render/ibr/IBRCache.h"
#include "components/scene3d/PictureDisplay.h"
#include "engine3d/render/RenderParams.h"
#include "platform/sys/Thread.h"

namespace vn {

namespace {

constexpr float kColourScale = 255.99f;

} // namespace

// --- IBRViewSnapshot -----------------------------------------------------------------------------

namespace {

float depthOriginOf(const e3d::ViewState& state)
{
    return state.perspective ? 0.0f : e3d::orthographicDepthOrigin(state);
}

} // namespace

IBRViewSnapshot::IBRViewSnapshot(const e3d::ViewState& state)
    : m_lock(RealTimeFactory::instance()->createCriticalSection()), m_state(state), m_depthOrigin(depthOriginOf(state))
{
}

IBRViewSnapshot::~IBRViewSnapshot() = default;

void IBRViewSnapshot::publish(const e3d::ViewState& state)
{
    const float depthOrigin = depthOriginOf(state);
    CriticalSectionLock hold(*m_lock);
    m_state = state;
    m_depthOrigin = depthOrigin;
}

e3d::ViewState IBRViewSnapshot::take(float* depthOrigin) const
{
    CriticalSectionLock hold(*m_lock);
    if (depthOrigin)
        *depthOrigin = m_depthOrigin;
    return m_state;
}

IBRFog fogOf(const e3d::RealLighting& lighting)
{
    IBRFog fog;
    if (lighting.fogActivity)
        fog.factor = 1.0f / lighting.saturatedFogDist;
    if (const e3d::TovColor* colour = lighting.fogColor) {
        fog.colour[0] = colour->red;
        fog.colour[1] = colour->green;
        fog.colour[2] = colour->blue;
    }
    return fog;
}

// --- IBRRenderCmd --------------------------------------------------------------------------------

IBRRenderCmd::IBRRenderCmd(e3d::IBRCache* cache, e3d::SceneSetup* setup, IBRViewSnapshot* viewState, int16_t width,
                           int16_t height)
    : m_cache(cache), m_setup(setup), m_viewState(viewState), m_width(width), m_height(height),
      m_lock(RealTimeFactory::instance()->createCriticalSection())
{
}

IBRRenderCmd::~IBRRenderCmd() { delete m_lock; }

void IBRRenderCmd::run()
{
    float depthOrigin = 0;
    const e3d::ViewState view = m_viewState->take(&depthOrigin);
    const float colourScale = kColourScale / m_setup->lighting.saturation;
    const Dims size{m_width, m_height};
    // The frame samples in the view's projection, as the swarm drawing draws.
    const e3d::RenderParams params = e3d::renderParamsFor(view, size, depthOrigin);
    e3d::renderIBRFrame(*m_setup, params, size, colourScale, System::instance()->processorCount(), *m_cache);
    countFrame();
}

void IBRRenderCmd::countFrame()
{
    CriticalSectionLock hold(*m_lock);
    ++m_frames;
}

int IBRRenderCmd::frameCount() const
{
    CriticalSectionLock hold(*m_lock);
    return m_frames;
}

// --- IBRSnapShotCmd ------------------------------------------------------------------------------

IBRSnapShotCmd::IBRSnapShotCmd(e3d::IBRCache* cache, PictureDisplayProcessor* display, e3d::SceneSetup* setup,
                               IBRViewSnapshot* viewState)
    : m_cache(cache), m_display(display), m_setup(setup), m_viewState(viewState)
{
}

void IBRSnapShotCmd::run()
{
    m_threadId.store(plat::currentThreadId());
    while (!isStopRequested()) {
        drawPass();
        ++m_passes;
    }
}

bool IBRSnapShotCmd::drawPass()
{
    Picture24* picture = m_display->lockBackBuffer();
    if (!picture)
        return false;
    if (e3d::IBRCache* cache = m_cache->lock()) {
        const e3d::ViewState view = m_viewState->take();
        const IBRFog fog = fogOf(m_setup->lighting);
        e3d::drawSwarms(*cache, view, fog.factor, fog.colour, System::instance()->processorCount(), *picture);
        cache->unlock();
    }
    m_display->swapBuffers();
    return true;
}

// --- IBRSession ----------------------------------------------------------------------------------

IBRSession::IBRSession(std::unique_ptr<e3d::SceneSetup> setup, const e3d::ViewState& view,
                       PictureDisplayProcessor& display, int16_t width, int16_t height)
    : ibrCache(std::make_unique<e3d::IBRCache>()), sceneSetup(std::move(setup)), viewState(view),
      ibrRenderCmd(new IBRRenderCmd(ibrCache.get(), sceneSetup.get(), &viewState, width, height)),
      ibrSnapShotCmd(new IBRSnapShotCmd(ibrCache.get(), &display, sceneSetup.get(), &viewState))
{
    ibrRenderTask = std::make_unique<Task>(ibrRenderCmd);
    ibrRenderTask->setPriority(kRenderPriority);
    ibrSnapTask = std::make_unique<Task>(ibrSnapShotCmd);
    ibrSnapTask->setPriority(kSnapShotPriority);
}

IBRSession::~IBRSession()
{
    ibrSnapTask.reset();
    ibrSnapShotCmd = nullptr;
    ibrRenderTask.reset();
    ibrRenderCmd = nullptr;
    ibrCache.reset();
    sceneSetup.reset();
}

} // namespace vn
