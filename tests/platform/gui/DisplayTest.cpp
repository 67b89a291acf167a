#include "WindowTestSupport.h"

#include "platform/display/SdlDisplay.h"
#include "platform/draw/PngWriter.h"
#include "platform/gui/Application.h"
#include "platform/gui/Screenshot.h"

#include <chrono>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat::testing {
namespace {

namespace fs = std::filesystem;

using DisplayTest = GuiTest;

Handler paintColor(ColorRef color)
{
    return [=](WindowHandle w, MessageId m, WParam, LParam) -> std::optional<LResult> {
        if (m != wm::paint)
            return std::nullopt;
        PaintContext paint(w);
        Rect client;
        clientRect(w, client);
        paint.dc().fillSolidRect(client, color);
        return 0;
    };
}

std::string tempFile(const std::string& name)
{
    return (fs::temp_directory_path() / ("vn-display-" + std::to_string(getpid()) + "-" + name)).string();
}

TEST_F(DisplayTest, TestsRunHeadlessWithTheDefaultScreen)
{
    EXPECT_EQ(display().name(), "headless");
    EXPECT_EQ(displayScreenSize(), (Size{1024, 768}));
    WindowHandle w = makeWindow(nullptr, ws::popup, {0, 0, 10, 10});
    EXPECT_FALSE(setDisplay(std::make_unique<HeadlessDisplay>())); // windows exist
    EXPECT_FALSE(setDisplay(nullptr));
    destroyWindow(w);
}

TEST_F(DisplayTest, ScreenshotsAreWrittenAsPng)
{
    WindowHandle top = makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 32, 24}, {}, paintColor(rgb(10, 200, 30)));
    WindowHandle child = makeWindow(nullptr, ws::child | ws::visible, {8, 8, 16, 16}, top, paintColor(rgb(0, 0, 250)));
    pump();
    std::string path = tempFile("shot.png");
    ASSERT_TRUE(writeScreenshot(child, path)); // any window of the tree: its top-level surface
    Surface read;
    ASSERT_TRUE(readPng(path, read));
    EXPECT_EQ(read.width(), 32);
    EXPECT_EQ(read.height(), 24);
    EXPECT_EQ(read.pixel(0, 0), rgbPixel(10, 200, 30));
    EXPECT_EQ(read.pixel(10, 10), rgbPixel(0, 0, 250));
    fs::remove(path);

    EXPECT_FALSE(writeScreenshot(WindowHandle(42), path));
    EXPECT_FALSE(writeScreenshot(top, "/nonexistent-folder/x/shot.png"));
    setenv("VN_SCREENSHOT", path.c_str(), 1);
    EXPECT_TRUE(writeScreenshotIfAsked());
    EXPECT_TRUE(fs::exists(path));
    unsetenv("VN_SCREENSHOT");
    EXPECT_FALSE(writeScreenshotIfAsked());
    fs::remove(path);
}

class Frame : public WindowObject {
public:
    ColorRef color = rgb(200, 100, 0);

protected:
    void onPaint() override
    {
        PaintContext paint(handle());
        Rect client;
        clientRect(handle(), client);
        paint.dc().fillSolidRect(client, color);
    }
};

class ShotApplication : public Application {
public:
    bool initInstance() override
    {
        CreateParams params;
        params.style = ws::popup | ws::visible;
        params.rect = {0, 0, 20, 20};
        if (!m_frame.create(params))
            return false;
        setMainWindow(&m_frame);
        return true;
    }
    Frame m_frame;
};

TEST_F(DisplayTest, ApplicationEndsAfterExitAfterMsAndLeavesAScreenshot)
{
    TestClock::disable(); // the exit timer runs on the real clock
    std::string path = tempFile("exit.png");
    setenv("VN_EXIT_AFTER_MS", "30", 1);
    setenv("VN_SCREENSHOT", path.c_str(), 1);
    int32_t code;
    {
        ShotApplication app;
        char name[] = "app";
        char* argv[] = {name};
        code = app.runProgram(1, argv);
        EXPECT_TRUE(isWindow(app.m_frame.handle()));
    }
    unsetenv("VN_EXIT_AFTER_MS");
    unsetenv("VN_SCREENSHOT");
    EXPECT_EQ(code, 0);
    Surface read;
    ASSERT_TRUE(readPng(path, read));
    EXPECT_EQ(read.pixel(5, 5), rgbPixel(200, 100, 0));
    fs::remove(path);
    TestClock::enable(0);
}

TEST_F(DisplayTest, TheScreenshotShowsWhatThePreparersDrawAndWhatTheirPaintsCause)
{
    // A layer that draws on passes of its own (here: it recolours the frame and asks for a
    // paint) gets its pass before the picture is taken, and the paint it asked for is done.
    TestClock::disable();
    std::string path = tempFile("prepared.png");
    setenv("VN_EXIT_AFTER_MS", "30", 1);
    setenv("VN_SCREENSHOT", path.c_str(), 1);
    int passes = 0;
    {
        ShotApplication app;
        const int32_t id = addScreenshotPreparer([&] {
            ++passes;
            app.m_frame.color = rgb(0, 90, 180);
            invalidateRect(app.m_frame.handle(), nullptr);
        });
        const int32_t gone = addScreenshotPreparer([&] { ADD_FAILURE() << "a removed preparer runs"; });
        removeScreenshotPreparer(gone);
        char name[] = "app";
        char* argv[] = {name};
        EXPECT_EQ(app.runProgram(1, argv), 0);
        removeScreenshotPreparer(id);
    }
    unsetenv("VN_EXIT_AFTER_MS");
    unsetenv("VN_SCREENSHOT");
    EXPECT_GE(passes, 1);
    Surface read;
    ASSERT_TRUE(readPng(path, read));
    EXPECT_EQ(read.pixel(5, 5), rgbPixel(0, 90, 180));
    fs::remove(path);
    TestClock::enable(0);
}

TEST_F(DisplayTest, ProgramsWithoutAnApplicationObjectLeaveTheirScreenshotAtExit)
{
    std::string path = tempFile("atexit.png");
    fs::remove(path);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            setScreenshotTaken(false);
            setenv("VN_SCREENSHOT", path.c_str(), 1);
            makeWindow(nullptr, ws::popup | ws::visible, {0, 0, 16, 16}, {}, paintColor(rgb(0, 128, 255)));
            MessageLoop().pumpUntilIdle();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    Surface read;
    ASSERT_TRUE(readPng(path, read));
    EXPECT_EQ(read.pixel(3, 3), rgbPixel(0, 128, 255));
    fs::remove(path);
}

struct NativeKeyCase {
    int nativeCode; // SDL scan code
    uint8_t virtualKey;
    uint8_t scanCode;
    bool extended;
};

TEST_F(DisplayTest, NativeKeysBecomeVirtualKeysWithPcScanCodes)
{
    for (auto c : {NativeKeyCase{4, 'A', 30, false}, NativeKeyCase{30, '1', 2, false},
                   NativeKeyCase{39, '0', 11, false}, NativeKeyCase{40, vk::returnKey, 0x1C, false},
                   NativeKeyCase{88, vk::returnKey, 0x1C, true}, NativeKeyCase{41, vk::escape, 1, false},
                   NativeKeyCase{58, vk::f1, 0x3B, false}, NativeKeyCase{82, vk::up, 0x48, true},
                   NativeKeyCase{224, vk::control, 0x1D, false}, NativeKeyCase{228, vk::control, 0x1D, true},
                   NativeKeyCase{225, vk::shift, 0x2A, false}, NativeKeyCase{229, vk::shift, 0x36, false},
                   NativeKeyCase{226, vk::menu, 0x38, false}, NativeKeyCase{230, vk::menu, 0x38, true},
                   NativeKeyCase{44, vk::space, 0x39, false}, NativeKeyCase{89, vk::numpad0 + 1, 0x4F, false}}) {
        uint8_t key = 0;
        ScanCode scan;
        ASSERT_TRUE(SdlDisplay::translateKey(c.nativeCode, key, scan)) << c.nativeCode;
        EXPECT_EQ(key, c.virtualKey) << c.nativeCode;
        EXPECT_EQ(scan.code, c.scanCode) << c.nativeCode;
        EXPECT_EQ(scan.extended, c.extended) << c.nativeCode;
    }
    uint8_t key = 0;
    ScanCode scan;
    EXPECT_FALSE(SdlDisplay::translateKey(0, key, scan));
    EXPECT_FALSE(SdlDisplay::translateKey(-5, key, scan));
    EXPECT_FALSE(SdlDisplay::translateKey(100000, key, scan));
}

// Starts Xvfb, which picks a free display number itself and reports it through a pipe (so
// tests running at the same time never race for one); stops it when done.
class VirtualScreen {
public:
    VirtualScreen()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const char* args[] = {"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]); // before fd 3 is taken: it may be fds[0]
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        pid_t pid = 0;
        int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(args), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed) {
            close(fds[0]);
            return;
        }
        // Wait up to ten seconds for the number (a start-up wait, not a measurement).
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
            char buffer[16];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            number.append(buffer, size_t(n));
        }
        close(fds[0]);
        if (number.empty() || number.find('\n') == std::string::npos) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return;
        }
        m_pid = pid;
        m_display = ":" + number.substr(0, number.find('\n'));
    }
    ~VirtualScreen()
    {
        if (m_pid) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_pid != 0; }
    const std::string& name() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

// The SDL part runs in a forked child that ends with _exit, so what the window system's
// libraries keep until exit is never counted as leaked by the parent.
std::string runSdlSmoke(const std::string& screenName)
{
    setenv("DISPLAY", screenName.c_str(), 1);
    auto backend = SdlDisplay::create();
    if (!backend)
        return "SDL could not open the video system on Xvfb " + screenName;
    SdlDisplay* sdl = backend.get();
    for (auto w : topLevelWindows())
        destroyWindow(w);
    if (!setDisplay(std::move(backend)))
        return "backend not installed";
    if (display().name() != "sdl" || displayScreenSize() != Size{800, 600})
        return "unexpected screen";
    MessageLog log;
    WindowHandle top = makeWindow(&log, ws::popup | ws::visible, {40, 30, 140, 110}, {}, paintColor(rgb(255, 0, 0)));
    if (!top || !sdl->nativeWindow(top))
        return "no native window";
    MessageLoop loop;
    loop.pumpUntilIdle();
    if (sdl->shownPixel(top, {10, 10}) != rgbPixel(255, 0, 0))
        return "the window does not show its painting";
    if (!sdl->queueNativeClick(top, {20, 25}))
        return "click not queued";
    loop.pumpUntilIdle();
    auto* down = log.last(wm::leftButtonDown);
    if (!down || down->window != top || pointFromLParam(down->lParam) != Point{20, 25} ||
        log.count(wm::leftButtonUp, top) != 1)
        return "the click did not arrive";
    // Right Control, as the window system reports it: virtual key 17, scan code 29, extended.
    if (!sdl->queueNativeKey(top, 228, true) || !sdl->queueNativeKey(top, 228, false))
        return "key not queued";
    loop.pumpUntilIdle();
    auto* key = log.last(wm::keyDown);
    if (!key || key->window != top || key->wParam != vk::control || ((uint32_t(key->lParam) >> 16) & 0x1FF) != 0x11D)
        return "the key did not arrive as right Control";
    if (!sdl->queueNativeClose(top))
        return "close not queued";
    loop.pumpUntilIdle();
    if (isWindow(top) || sdl->nativeWindow(top))
        return "the close button did not destroy the window";
    sdl->close();
    return "";
}

TEST_F(DisplayTest, SdlWindowOpensPaintsTakesAClickAndCloses)
{
    VirtualScreen screen;
    if (!screen.started())
        GTEST_SKIP() << "Xvfb could not be started; the SDL backend was not tried";
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            std::string error = runSdlSmoke(screen.name());
            std::fprintf(stderr, "sdl smoke: %s\n", error.empty() ? "passed" : error.c_str());
            std::fflush(stderr);
            _exit(error.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "sdl smoke: passed");
}

} // namespace
} // namespace plat::testing
