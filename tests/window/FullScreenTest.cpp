// The 3D view's full-screen mode in a real window: its command puts a window over the whole
// X screen (the screen has no mode of the view's size, so the picture is centred on black),
// and the command again takes it away and leaves the player window where and as it was.
#include "WindowTestSupport.h"

#include <csignal>

namespace window_test {
namespace {

class FullScreen : public OnXServer {};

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

    m_x->pressKey("f");
    auto full = covering();
    ASSERT_TRUE(full) << "no window covers the screen";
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
