#include "components/scene3d/PictureDisplay.h"

#include "core/Activity.h"
#include "core/Chrono.h"
#include "core/Command.h"
#include "core/FatalLog.h"
#include "core/RTObject.h"
#include "core/RealTimeFactory.h"
#include "core/System.h"
#include "core/Thread.h"
#include "platform/draw/DeviceContext.h"
#include "platform/gui/Window.h"
#include "ui/DDrawWrapper.h"
#include "ui/Picture24.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace vn {

// --- slots and overlay ---------------------------------------------------------------------------

bool PictureSlot::take()
{
    return RealTimeFactory::instance()->wait(lock.get(), PictureDisplayProcessor::kLockMilliseconds);
}

void PictureSlot::give() { lock->release(); }

OverlayText::OverlayText() : picture(ConcretePictureFactory::shared().createPicture(kSize))
{
    plat::FontSpec spec;
    spec.height = 30;
    spec.face = "arial";
    font = plat::Font::create(spec);
}

OverlayText::~OverlayText() = default;

void OverlayText::draw(const Str& shown, const plat::Rect& target, int16_t pictureHeight, plat::DeviceContext& dc) const
{
    const plat::Font previous = dc.selectFont(font);
    dc.setTextColor(plat::rgb(colour.red, colour.green, colour.blue));
    dc.setBackgroundMode(plat::BackgroundMode::Transparent);
    plat::Rect box;
    box.left = target.left + x;
    box.top = target.top + (pictureHeight - y - kSize.height);
    box.right = box.left + kSize.width;
    box.bottom = box.top + kSize.height;
    dc.drawText(shown.c_str(), box, plat::textFormat::center | plat::textFormat::verticalCenter | plat::textFormat::singleLine);
    if (!previous.isNull())
        dc.selectFont(previous);
}

// --- presentation --------------------------------------------------------------------------------

// One presentation of the front picture, on the draw thread or the calling thread.
class DrawPicCmd : public Command {
public:
    DrawPicCmd(PictureDisplayProcessor& display, plat::WindowHandle window, PictureSlot& slot, OverlayText* overlay,
               bool vbSynchro)
        : m_display(display), m_window(window), m_slot(slot), m_overlay(overlay),
          m_text(overlay ? overlay->text : Str()), m_vbSynchro(vbSynchro)
    {
    }

    void run() override
    {
        if (!m_slot.take())
            return;
        Picture24* picture = m_slot.picture.get();
        if (!picture || !m_window) {
            m_slot.give();
            return;
        }
        if (m_overlay && m_overlay->picture) {
            const Dims size = m_overlay->picture->getDims();
            copyPictureRect(*picture, PosDims{m_overlay->x, m_overlay->y, size.width, size.height}, Point16{0, 0},
                            *m_overlay->picture);
            m_overlay->picture->blendRect(PosDims{0, 0, size.width, size.height}, Col24(0, 15, 55), 0.5f);
        }
        const float elapsed = presentPicture(m_window, *picture, m_vbSynchro, m_overlay, m_text);
        float total = m_display.m_presentTime.load();
        while (!m_display.m_presentTime.compare_exchange_weak(total, total + elapsed)) {
        }
        m_slot.give();
    }

private:
    PictureDisplayProcessor& m_display;
    plat::WindowHandle m_window;
    PictureSlot& m_slot;
    OverlayText* m_overlay;
    Str m_text;   // the overlay's text when the command was made
    bool m_vbSynchro;
};

PictureDisplayProcessor::PictureDisplayProcessor()
    : m_multiProcessor(System::instance()->processorCount() > 1), m_overlay(std::make_unique<OverlayText>())
{
    for (PictureSlot& slot : m_slots)
        slot.lock.reset(RealTimeFactory::instance()->createSemaphore(1, 1));
}

PictureDisplayProcessor::~PictureDisplayProcessor()
{
    waitForPresentation();
    for (PictureSlot& slot : m_slots) {
        if (slot.take()) {
            slot.picture.reset();
            slot.give();
        } else {
            fatalLog("PictureDisplayProcessor: a picture slot stayed taken at destruction");
            slot.picture.release();   // still in use elsewhere: left rather than freed under it
        }
    }
}

void PictureDisplayProcessor::setOverlayText(const Str& text) { m_overlay->text = text; }

Str PictureDisplayProcessor::overlayText() const { return m_overlay->text; }

Picture24* PictureDisplayProcessor::lockBackBuffer()
{
    int index = 1 - m_frontIndex.load();
    if (!m_slots[index].take())
        return nullptr;
    // Another writer may have handed its picture over while this one waited: the slot taken is
    // then the front one, and swapBuffers would give back the other. Take the new back slot.
    while (index != 1 - m_frontIndex.load()) {
        m_slots[index].give();
        index = 1 - index;
        if (!m_slots[index].take())
            return nullptr;
    }
    PictureSlot& back = m_slots[index];
    if (!back.picture) {
        // No size yet: the slot is not kept, or every later lock would wait in vain.
        back.give();
        return nullptr;
    }
    return back.picture.get();
}

void PictureDisplayProcessor::swapBuffers()
{
    // The picture becomes the front one before its slot is given back, so that a writer waiting
    // for that slot sees it is no longer the back one; and before the presentation is asked for.
    const int back = 1 - m_frontIndex.load();
    m_frontIndex.store(back);
    ++m_frameCount;
    m_slots[back].give();
    m_presentPending.store(false);
    // The next refresh pass presents it.
    activity::note();
}

void PictureDisplayProcessor::redraw()
{
    m_presentPending.store(false);
    m_drawNextSynchronously = true;
}

void PictureDisplayProcessor::waitForPresentation()
{
    if (!m_drawThread)
        return;
    RealTimeFactory::instance()->waitForever(m_drawThread.get());
    m_drawThread.reset();
}

void PictureDisplayProcessor::refresh()
{
    if (m_presentPending.exchange(true))
        return;
    waitForPresentation();
    auto* command = new DrawPicCmd(*this, getPane(), m_slots[m_frontIndex.load()],
                                   m_overlay->text.isEmpty() ? nullptr : m_overlay.get(), m_vbSynchro.load());
    if (m_drawNextSynchronously || !m_multiProcessor) {
        command->run();
        delete command;
        m_drawNextSynchronously = false;
        return;
    }
    m_drawThread.reset(RealTimeFactory::instance()->createThread(command));
    std::this_thread::yield();
}

void PictureDisplayProcessor::onPaneResized(const plat::Rect& client)
{
    const Dims size{int16_t(client.right - client.left), int16_t(client.bottom - client.top)};
    for (PictureSlot& slot : m_slots) {
        if (!slot.take())
            continue;   // that slot keeps its old picture
        slot.picture.reset();
        if (size.width > 0 && size.height > 0)
            slot.picture.reset(ConcretePictureFactory::shared().createPicture(size));
        if (slot.picture)
            slot.picture->clear();
        slot.give();
    }
    m_overlay->x = int16_t(size.width - OverlayText::kSize.width);
    m_overlay->y = 0;
    pictureResized(size);
}

// --- the pixel work ------------------------------------------------------------------------------

void clipToScreen(Dims screen, plat::Rect& rect, Point16& low, Point16& high)
{
    if (rect.left < 0) {
        low.x = int16_t(low.x - rect.left);
        rect.left = 0;
    }
    if (rect.top < 0) {
        high.y = int16_t(high.y + rect.top);
        rect.top = 0;
    }
    if (rect.right > screen.width) {
        high.x = int16_t(high.x - (rect.right - screen.width));
        rect.right = screen.width;
    }
    if (rect.bottom > screen.height) {
        low.y = int16_t(low.y + (rect.bottom - screen.height));
        rect.bottom = screen.height;
    }
}

void copyPictureRect(Picture24& source, const PosDims& rect, Point16 destPosition, Picture24& dest)
{
    const Dims from = source.getDims();
    const Dims to = dest.getDims();
    // Rows and columns that lie outside either picture are left out.
    for (int n = rect.cy - 1; n >= 0; --n) {
        const int sy = rect.y + n;
        const int dy = destPosition.y + n;
        if (sy < 0 || sy >= from.height || dy < 0 || dy >= to.height)
            continue;
        int width = rect.cx;
        int sx = rect.x;
        int dx = destPosition.x;
        if (sx < 0 || dx < 0) {
            const int cut = std::max(-sx, -dx);
            sx += cut;
            dx += cut;
            width -= cut;
        }
        width = std::min({width, from.width - sx, to.width - dx});
        if (width <= 0)
            continue;
        std::memcpy(dest.getPixelAddress(Point16{int16_t(dx), int16_t(dy)}),
                    source.getPixelAddress(Point16{int16_t(sx), int16_t(sy)}), size_t(width) * 3);
    }
}

namespace {

// One row of 3-byte pixels into 32-bit words (blue, green, red, 0): single words up to the first
// 16-byte boundary, groups of four with non-temporal stores, single words after.
void copyRowTo32(const uint8_t* source, uint32_t* dest, int count)
{
    int i = 0;
    auto word = [&](int k) { return uint32_t(source[3 * k]) | uint32_t(source[3 * k + 1]) << 8 | uint32_t(source[3 * k + 2]) << 16; };
    while (i < count && (reinterpret_cast<uintptr_t>(dest + i) & 15) != 0) {
        dest[i] = word(i);
        ++i;
    }
    for (; i + 4 <= count; i += 4) {
        _mm_prefetch(reinterpret_cast<const char*>(source + 3 * i + 192), _MM_HINT_NTA);
        const __m128i group = _mm_set_epi32(int(word(i + 3)), int(word(i + 2)), int(word(i + 1)), int(word(i)));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dest + i), group);
    }
    for (; i < count; ++i)
        dest[i] = word(i);
}

struct Placement {
    PosDims source;       // in picture coordinates, rows from the bottom
    plat::Point destination;
    plat::Rect target;    // clipped screen rectangle
    bool visible = false;
};

Placement place(Dims screen, plat::Rect target, Dims size, bool fullScreen, plat::Point destinationIfFull)
{
    Placement placed;
    Point16 low{0, 0};
    Point16 high{int16_t(size.width - 1), int16_t(size.height - 1)};
    clipToScreen(screen, target, low, high);
    placed.target = target;
    if (target.right - target.left <= 0 || target.bottom - target.top <= 0 || high.x < low.x || high.y < low.y)
        return placed;
    placed.source = PosDims{low.x, low.y, int16_t(high.x + 1 - low.x), int16_t(high.y + 1 - low.y)};
    placed.destination = fullScreen ? destinationIfFull : plat::Point{target.left, target.top};
    placed.visible = true;
    return placed;
}

void copyDirect(Picture24& picture, const Placement& placed, uint8_t* memory, int32_t pitch)
{
    for (int y = placed.source.y + placed.source.cy - 1, row = 0; y >= placed.source.y; --y, ++row) {
        auto* dest = reinterpret_cast<uint32_t*>(memory + int64_t(placed.destination.y + row) * pitch) + placed.destination.x;
        copyRowTo32(picture.getPixelAddress(Point16{placed.source.x, int16_t(y)}), dest, placed.source.cx);
    }
}

} // namespace

float presentPicture(plat::WindowHandle window, Picture24& picture, bool vbSynchro, const OverlayText* overlay,
                     const Str& shownText)
{
    CDirectDraw* directDraw = acquireDirectDraw();
    if (!directDraw)
        return 0;
    struct Release {
        ~Release() { releaseDirectDraw(); }
    } release;
    const Dims screen = getScreenDims();
    const bool fullScreen = directDraw->isFullScreen();
    if (!fullScreen && !directDraw->initWindowed(window, screen.width, screen.height))
        return 0;
    plat::Rect target;
    if (fullScreen)
        target = directDraw->getFullScreenRect();
    else
        plat::windowRect(window, target);
    const plat::Rect windowRect = target;
    const Dims size = picture.getDims();
    const Placement main = place(screen, target, size, fullScreen, plat::Point{0, 0});
    if (!main.visible)
        return 0;
    Placement over;
    Dims overSize;
    if (overlay && overlay->picture) {
        overSize = overlay->picture->getDims();
        const int16_t screenTop = int16_t(size.height - overlay->y - overSize.height);
        const plat::Rect overTarget{windowRect.left + overlay->x, windowRect.top + screenTop,
                                    windowRect.left + overlay->x + overSize.width, windowRect.top + screenTop + overSize.height};
        over = place(screen, overTarget, overSize, fullScreen, plat::Point{overlay->x, screenTop});
    }
    CDDSurface* work = directDraw->work();
    CDDSurface* primary = directDraw->primary();
    if (!work || !primary)
        return 0;
    uint32_t red = 0, green = 0, blue = 0;
    work->getRgbMasks(red, green, blue);
    const bool direct = work->getRgbBitCount() == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF;
    Chrono chrono(nullptr, true);
    uint8_t* memory = direct ? static_cast<uint8_t*>(work->lock()) : nullptr;
    if (memory) {
        const plat::SurfaceDescription& description = work->description();
        const int32_t rowPitch = (description.flags & plat::ddsd::pitch) ? description.pitch : directDraw->width() * 4;
        copyDirect(picture, main, memory, rowPitch);
        if (over.visible)
            copyDirect(*overlay->picture, over, memory, rowPitch);
        _mm_sfence();
        work->unlock();
    } else if (plat::DeviceContext* dc = work->getDC()) {
        TrueDisplay::drawPicture(&picture, Point16{main.source.x, main.source.y},
                                 PosDims{int16_t(main.destination.x), int16_t(main.destination.y), main.source.cx, main.source.cy}, *dc);
        if (over.visible)
            TrueDisplay::drawPicture(overlay->picture.get(), Point16{over.source.x, over.source.y},
                                     PosDims{int16_t(over.destination.x), int16_t(over.destination.y), over.source.cx, over.source.cy}, *dc);
        work->releaseDC(dc);
    }
    const float elapsed = float(chrono.elapsed());
    if (overlay) {
        if (plat::DeviceContext* dc = work->getDC()) {
            overlay->draw(shownText, main.target, size.height, *dc);
            work->releaseDC(dc);
        }
    }
    if (vbSynchro && fullScreen) {
        primary->flip(plat::ddflip::wait);
        return elapsed;
    }
    if (vbSynchro)
        directDraw->directDraw()->waitForVerticalBlank(plat::ddwaitvb::blockBegin);
    primary->blt(&main.target, work, &main.target, plat::ddblt::wait);
    return elapsed;
}

} // namespace vn
