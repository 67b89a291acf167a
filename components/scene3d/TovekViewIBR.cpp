// The 3D view's image-based rendering: switching it on and off, handing the tasks each new view
// state, and the frame counter of the render command (IBRCommands.h).
#include "components/scene3d/IBRCommands.h"
#include "components/scene3d/TovekView.h"

#include "core/ValueText.h"
#include "engine3d/SceneSetup.h"
#include "platform/sys/Thread.h"

namespace vn {

namespace {

// What a refresh does instead of rendering while the tasks draw the pictures.
constexpr uint32_t kIBRIdlePause = 5;

} // namespace

void TovekView::toggleIBR()
{
    if (m_ibr) {
        m_ibr.reset();   // the snapshot loop, then the frame in progress, then the cache
        m_renderedViewState.setScale(0);
        return;
    }
    if (!m_viewState.shownObject())
        return;
    if (m_viewState.renderingMode == e3d::kWireframeMode)
        setRenderingMode(e3d::kSolidMode);
    rebuildSceneSetup();
    int16_t width = 0, height = 0;
    getClientSize(width, height);
    // The platform offers priorities for the threads it starts (the tasks') but none for the
    // calling thread: the user-interface thread keeps its own.
    m_ibr = std::make_unique<IBRSession>(std::move(m_sceneSetup), m_viewState, *this, width, height);
}

bool TovekView::followViewWithIBR()
{
    m_ibr->viewState.publish(m_viewState);
    plat::sleepMilliseconds(kIBRIdlePause);
    return true;
}

void TovekView::markFrames()
{
    resetPresentTime();
    if (m_ibr)
        m_ibrFrameMark = m_ibr->ibrRenderCmd->frameCount();
}

Str TovekView::framesText()
{
    if (!m_ibr)
        return Str();
    return Str("\nrendered frames : ") + intToText(m_ibr->ibrRenderCmd->frameCount() - m_ibrFrameMark);
}

} // namespace vn
