#include "components/scene3d/PanPicDisplay.h"

#include "core/Chrono.h"
#include "core/System.h"
#include "platform/gui/MessageQueue.h"
#include "ui/Picture24.h"

namespace vn {

PanPicDisplay::PanPicDisplay()
{
    declareInput<&PanPicDisplay::onPanPic>(panPic, "PanPicToken");
    declareInput<&PanPicDisplay::onAttitude>(attitude, "AttitudeToken");
    declareInput<&PanPicDisplay::onTestVal>(testVal, "IntegerToken");
}

PanPicDisplay::~PanPicDisplay()
{
    *m_self = nullptr;
    // Its queued refreshes will not run: a bench is owed nothing by it.
    BenchTiming::payPresentations(m_owed);
}

bool PanPicDisplay::render()
{
    Picture24* picture = lockBackBuffer();
    if (!picture)
        return false;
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
    plat::WindowHandle pane = getPane();
    return pane && plat::postCall(pane, [self = m_self] {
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
    // Owed only when a presentation will come: a picture drawn and its refresh queued.
    if (render())
        BenchTiming::owePresentation(m_owed);
}

void PanPicDisplay::refresh()
{
    PictureDisplayProcessor::refresh();
    // The bench waits for the picture on the screen, not for a presentation under way.
    waitForPresentation();
    BenchTiming::payPresentations(m_owed);
}

void PanPicDisplay::redraw()
{
    PictureDisplayProcessor::redraw();
    refresh();
}

} // namespace vn
