// The 3D view's full-screen mode in a real window: its command puts a window over the whole
// X screen (the screen has no mode of the view's size, so the mode's screen is centred on
// black) with the view's picture presented over it, and the command again takes it away and
// leaves the player window where and as it was.
#include "WindowTestSupport.h"

#include <csignal>
#include <thread>

namespace window_test {
namespace {

class FullScreen : public OnXServer {
protected:
    // Whether the window has the keyboard and keeps it for a moment.
    bool keepsTheKeyboard(unsigned long window) const
    {
        const auto since = Clock::now();
        do {
            if (m_x->focusWindow() != window)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Clock::now() - since < std::chrono::milliseconds(300 * buildSlowness));
        return true;
    }
};

TEST_F(FullScreen, CoversTheScreenAndLeavesThePlayerWindowAsItWas)
{
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    WindowedProgram kestrun(*m_x, setting, VN_KESTRUN, {testProjectPath("fullscreen")});
    ASSERT_TRUE(kestrun.isStarted());
    auto player = waitForNewWindow(*m_x, "Player Window");
    ASSERT_TRUE(player);
    const plat::Rect screen{0, 0, m_x->screenSize().cx, m_x->screenSize().cy};
    auto covering = [&] {
        return m_x->waitForWindow([&](const ShownWindow& w) { return w.id != player->id && w.rect == screen; });
    };

    // The view's picture as the window shows it (the view lies at 10, 10 of the page, 460 x 380;
    // its lowest 40 rows may carry the frame-rate text in full screen).
    const plat::Rect viewInWindow{player->rect.left + 10, player->rect.top + 10, player->rect.left + 470,
                                  player->rect.top + 350};
    plat::Surface windowed;
    ASSERT_TRUE(waitFor([&] {
        windowed = m_x->picture(viewInWindow);
        return windowed.pixel(100, 100) != plat::rgbPixel(255, 255, 255);
    })) << "the view shows no picture in the window";

    // The key goes where the keyboard is: once the player's window has held it a moment, as the
    // window manager and the program settle the keyboard between them while the window comes up
    // (a key pressed as the keyboard moves goes where it moved).
    ASSERT_TRUE(waitFor([&] { return keepsTheKeyboard(player->id); }))
        << "the player's window never kept the keyboard: " << stackingText(*m_x);
    m_x->pressKey("f");
    const unsigned long keyboardAfter = m_x->focusWindow();
    auto full = covering();
    ASSERT_TRUE(full) << "no window covers the screen: " << stackingText(*m_x) << "; the keyboard was on "
                      << keyboardAfter << " after the key";
    EXPECT_EQ(m_x->topWindow()->id, full->id);
    // The 640 x 480 picture in the middle of a 1024 x 768 screen: black around it.
    EXPECT_TRUE(waitFor([&] {
        plat::Surface corner = m_x->picture({0, 0, 4, 4});
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                if (corner.pixel(x, y) != 0)
                    return false;
        return true;
    }));

    // The picture presented over it: at the top left of the 640 x 480 mode's screen, which lies
    // in the middle of the X screen.
    const plat::Point mode{(screen.width() - 640) / 2, (screen.height() - 480) / 2};
    EXPECT_TRUE(waitFor([&] {
        plat::Surface shown = m_x->picture({mode.x, mode.y, mode.x + 460, mode.y + 340});
        for (int32_t y = 0; y < shown.height(); ++y)
            for (int32_t x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != windowed.pixel(x, y))
                    return false;
        return true;
    })) << "the view's picture is not presented over the full-screen window";

    m_x->pressKey("f");
    ASSERT_TRUE(m_x->waitUntilGone(full->id)) << "the full-screen window stays";
    auto back = m_x->waitForWindow([&](const ShownWindow& w) { return w.id == player->id; });
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rect, player->rect);
    EXPECT_EQ(m_x->topWindow()->id, player->id);

    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

} // namespace
} // namespace window_test
