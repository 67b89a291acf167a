#include "components/scene3d/PanPicFrame.h"

#include "core/RTObject.h"
#include "core/RealTimeFactory.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "ui/Picture24.h"

namespace vn {

bool PanPicFrame::Slot::take() { return RealTimeFactory::instance()->wait(lock.get(), kLockMilliseconds); }

void PanPicFrame::Slot::give() { lock->release(); }

PanPicFrame::PanPicFrame()
{
    for (Slot& slot : m_slots)
        slot.lock.reset(RealTimeFactory::instance()->createSemaphore(1, 1));
}

PanPicFrame::~PanPicFrame() { *m_self = nullptr; }

Picture24* PanPicFrame::lockBackBuffer()
{
    Slot& back = m_slots[1 - m_front.load()];
    if (!back.take())
        return nullptr;
    if (!back.picture) {
        back.give();
        return nullptr;
    }
    return back.picture.get();
}

void PanPicFrame::swapBuffers()
{
    m_presentPending.store(false);
    const int back = 1 - m_front.load();
    m_slots[back].give();
    m_front.store(back);
    ++m_frameCount;
    // A refresh queued, not a repaint asked: an area invalidated from another thread while the
    // pane paints can be taken for the painted one and lost.
    if (plat::WindowHandle pane = getPane())
        plat::postCall(pane, [self = m_self] {
            if (PanPicFrame* frame = *self)
                frame->refresh();
        });
}

void PanPicFrame::refresh()
{
    if (m_presentPending.exchange(true))
        return;
    present();
}

void PanPicFrame::redraw()
{
    m_presentPending.store(false);
    refresh();
}

void PanPicFrame::present()
{
    plat::WindowHandle pane = getPane();
    Slot& front = m_slots[m_front.load()];
    if (!pane || !front.take())
        return;
    if (front.picture) {
        plat::WindowContext context(pane);
        const Dims size = front.picture->getDims();
        TrueDisplay::drawPicture(front.picture.get(), Point16{0, 0}, PosDims{0, 0, size.width, size.height}, context.dc());
    }
    front.give();
}

void PanPicFrame::onPaneResized(const plat::Rect& client)
{
    const Dims size{int16_t(client.right - client.left), int16_t(client.bottom - client.top)};
    for (Slot& slot : m_slots) {
        if (!slot.take())
            continue;   // that slot keeps its picture
        Picture24* made = size.width > 0 && size.height > 0 ? ConcretePictureFactory::shared().createPicture(size) : nullptr;
        slot.picture.reset(dynamic_cast<WinPicture24*>(made));
        if (slot.picture)
            slot.picture->clear();
        else
            delete made;
        slot.give();
    }
    render();
}

} // namespace vn
