#include "components/scene3d/PanPicDisplay.h"

#include "components/scene3d/Attitudes.h"
#include "core/Chrono.h"
#include "core/RTObject.h"
#include "core/RealTimeFactory.h"
#include "core/System.h"
#include "platform/gui/MessageQueue.h"
#include "ui/Picture24.h"

namespace vn {

PanPicDisplay::PanPicDisplay()
{
    declareInput<&PanPicDisplay::onPanPic>(panPic, "PanPicToken");
    declareInput<&PanPicDisplay::onAttitude>(attitude, "AttitudeToken");
    declareInput<&PanPicDisplay::onTestVal>(testVal, "IntegerToken");
    m_presentedFlag.reset(RealTimeFactory::instance()->createFlag(false));
}

PanPicDisplay::~PanPicDisplay()
{
    *m_self = nullptr;
    // A bench waiting on the flag keeps its share and is let go at once.
    if (m_presentedFlag)
        m_presentedFlag->set();
    m_presentedFlag.reset();
}

void PanPicDisplay::render()
{
    Picture24* picture = lockBackBuffer();
    if (!picture)
        return;
    DirCube* store = curDirCubeRef ? curDirCubeRef->dirCube() : nullptr;
    Chrono drawing(nullptr, true);
    if (store)
        store->drawView(m_viewAttitude, store->projectionFactor(), System::instance()->processorCount(), *picture);
    else
        picture->clear();
    BenchTiming::addDrawTime(drawing.elapsed());
    swapBuffers();
    // A refresh queued, not a repaint asked: an area invalidated from another thread while the
    // pane paints can be taken for the painted one and lost.
    if (plat::WindowHandle pane = getPane())
        plat::postCall(pane, [self = m_self] {
            if (PanPicDisplay* display = *self)
                display->refresh();
        });
}

void PanPicDisplay::onPanPic(Ref<PanPicToken> token)
{
    Ref<DirCubeRef> store = token->getDirCubeRef();
    if (store.get() != curDirCubeRef.get())
        curDirCubeRef = store;
    render();
}

void PanPicDisplay::onAttitude(Ref<AttitudeToken> token)
{
    const Vect3 angles = token->getAttitude();
    const float negated[3] = {0 - angles.x, 0 - angles.y, 0 - angles.z};
    bool changed = false;
    for (int i = 0; i < 3; ++i)
        changed = changed || negated[i] < m_viewAttitude[i] || negated[i] > m_viewAttitude[i];
    if (!changed)
        return;
    for (int i = 0; i < 3; ++i)
        m_viewAttitude[i] = negated[i];
    // The flag is cleared before the drawing: the presentation it asks for may come at once.
    std::shared_ptr<Flag> presented = BenchTiming::isRunning() ? m_presentedFlag : nullptr;
    if (presented)
        presented->reset();
    render();
    if (presented)
        RealTimeFactory::instance()->wait(presented.get(), kPresentationWaitMilliseconds);
}

void PanPicDisplay::refresh()
{
    PictureDisplayProcessor::refresh();
    // The bench waits for the picture on the screen, not for a presentation under way.
    waitForPresentation();
    m_presentedFlag->set();
}

void PanPicDisplay::redraw()
{
    PictureDisplayProcessor::redraw();
    refresh();
}

} // namespace vn
