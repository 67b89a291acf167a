// PanPicFrame: the double-buffered picture pane under the panoramic picture display, until the
// renderer's picture display base takes its place (then the display derives from that and this
// goes). Two pictures of the pane's size, front and back, each behind its own semaphore taken
// with a 1000 ms limit, so that a drawer on another thread (a running attitude bench), the presenting
// user-interface thread and a resize never touch one picture at once:
//   lockBackBuffer  the back picture, held until swapBuffers; null (nothing held) on time-out
//                   and before the pane has a size
//   swapBuffers     hands the drawn picture over: it becomes the front one, waits for
//                   presentation, and a refresh is queued on the pane's thread
//   refresh         presents the front picture in the pane when a new one waits; the pane's
//                   paint (redraw) presents it in any case
// A resize makes both pictures anew (black) and draws through render().
#pragma once

#include "core/WorkScreen.h"
#include "ui/FrameProcessor.h"

#include <atomic>
#include <memory>

namespace vn {

class Picture24;
class Semaphore;
class WinPicture24;

class PanPicFrame : public FrameProcessor, public IRefreshable {
public:
    static constexpr int kLockMilliseconds = 1000;

    ~PanPicFrame() override;

    Picture24* lockBackBuffer();
    void swapBuffers();
    // Pictures handed over by swapBuffers since construction.
    int frameCount() const { return m_frameCount.load(); }
    void refresh() override;
    void redraw() override;
    void onPaneResized(const plat::Rect& client) override;

protected:
    PanPicFrame();
    // Draws the next picture: lockBackBuffer, draw, swapBuffers.
    virtual void render() = 0;

private:
    struct Slot {
        std::unique_ptr<WinPicture24> picture;
        std::unique_ptr<Semaphore> lock;   // count 1
        bool take();
        void give();
    };
    void present();

    Slot m_slots[2];
    // Read by the queued refreshes, on the pane's thread: null once the frame is gone.
    std::shared_ptr<PanPicFrame*> m_self = std::make_shared<PanPicFrame*>(this);
    std::atomic<int> m_front{0};
    std::atomic<int> m_frameCount{0};
    std::atomic<bool> m_presentPending{true};
};

} // namespace vn
