// PictureDisplayProcessor: the double-buffered picture pane of the processors that show rendered
// pictures (the 3D view, the panoramic picture display). Two pictures of the pane's size, the
// front one shown and the back one drawn, each behind a semaphore of count one taken with a
// 1000 ms limit, so that a renderer on one thread, a presentation on another and a resize on the
// user-interface thread never touch one picture at once:
//   lockBackBuffer  the back picture, held until swapBuffers; null (nothing held) on time-out
//                   and while the pane has no size yet
//   swapBuffers     hands the drawn picture over: it becomes the front one and waits for a
//                   presentation; counts the frame
//   refresh         presents the front picture once per handed-over picture (or after a repaint
//                   request of the pane), on a draw thread of its own when the machine has more
//                   than one processor, else on the calling thread
// A presentation copies the picture through the shared direct-drawing object into its work
// surface at the window's place on the screen and blits it to the screen, optionally after the
// vertical blank; a text can lie over the bottom right corner on a darkened band (the overlay).
#pragma once

#include "core/Str.h"
#include "core/ValueTypes.h"
#include "core/WorkScreen.h"
#include "platform/draw/Font.h"
#include "ui/FrameProcessor.h"
#include "ui/GdiHelpers.h"

#include <atomic>
#include <memory>

namespace plat {
class DeviceContext;
}

namespace vn {

class Picture24;
class Semaphore;
class Thread;
class WinPicture24;

// One of the two pictures and its lock; whoever holds the lock may read or replace the picture.
struct PictureSlot {
    std::unique_ptr<Picture24> picture;   // none until the pane's size is known
    std::unique_ptr<Semaphore> lock;      // count 1

    bool take();
    void give();
};

// The text laid over the bottom right corner of a presented picture.
struct OverlayText {
    static constexpr Dims kSize{220, 40};

    OverlayText();
    ~OverlayText();

    // Draws the text centred on the overlay's place within the clipped target rectangle.
    void draw(const Str& shown, const plat::Rect& target, int16_t pictureHeight, plat::DeviceContext& dc) const;

    Str text;
    plat::Font font;                       // "arial", 30 pixels high
    Col24 colour{255, 240, 200};           // a pale warm white
    std::unique_ptr<Picture24> picture;    // the darkened copy of the picture under the overlay
    int16_t x = 640 - kSize.width;         // in picture coordinates, y from the bottom row
    int16_t y = 0;
};

class PictureDisplayProcessor : public FrameProcessor, public IRefreshable {
    VN_ABSTRACT_OBJ(PictureDisplayProcessor)
public:
    static constexpr int kLockMilliseconds = 1000;

    ~PictureDisplayProcessor() override;

    bool isVbSynchro() const { return m_vbSynchro.load(); }
    void setVbSynchro(bool on) { m_vbSynchro.store(on); }
    // Shown from the next presentation on.
    void setOverlayText(const Str& text);
    Str overlayText() const;

    Picture24* lockBackBuffer();
    // Only by the holder of the back picture.
    void swapBuffers();
    int frameCount() const { return m_frameCount.load(); }
    void resetPresentTime() { m_presentTime.store(0); }
    // Milliseconds the presentations spent copying pixels since the last reset.
    float presentTime() const { return m_presentTime.load(); }

    // The pane asks for a repaint: the next refresh presents again, on the calling thread.
    void redraw() override;
    void refresh() override;
    void onPaneResized(const plat::Rect& client) override;
    // After both pictures were made anew in the new size.
    virtual void pictureResized(const Dims& size) = 0;

    // Waits until the presentation running on its own thread, if any, has ended.
    void waitForPresentation();

protected:
    PictureDisplayProcessor();

private:
    friend class DrawPicCmd;

    PictureSlot m_slots[2];
    std::atomic<int> m_frontIndex{0};
    std::atomic<bool> m_vbSynchro{true};
    bool m_multiProcessor;
    std::atomic<bool> m_presentPending{true};
    bool m_drawNextSynchronously = false;
    std::atomic<int> m_frameCount{0};
    std::atomic<float> m_presentTime{0};
    std::unique_ptr<OverlayText> m_overlay;
    std::unique_ptr<Thread> m_drawThread;
};

// Cuts a window's screen rectangle to the screen and the picture's inclusive corners with it
// (the picture counts its rows from the bottom).
void clipToScreen(Dims screen, plat::Rect& rect, Point16& low, Point16& high);
// Copies rect of source to dest with its corner at destPosition, row by row.
void copyPictureRect(Picture24& source, const PosDims& rect, Point16 destPosition, Picture24& dest);
// Shows the picture in the window through the shared direct-drawing object; the milliseconds
// the pixel copy took (0 when nothing was shown). overlay may be null; shownText is its text.
float presentPicture(plat::WindowHandle window, Picture24& picture, bool vbSynchro, const OverlayText* overlay,
                     const Str& shownText);

} // namespace vn
