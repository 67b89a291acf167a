// A click's box after the keyboard's map changed 40 times while kestrun read keys (as xmodmap
// changes it, a key at a time, between the user's keys): every key arrives in its order, and the
// box comes within a second. Without a window manager that is the program's own doing; under a
// window manager (openbox) a new window is mapped only once the manager has worked through the
// map's changes (it binds its keys again at each, a tenth of a second on a busy machine, with no
// program of ours on the screen): there the box comes within a second of the moment the manager
// maps a window of the test's own asked for at the click.
#include "WindowManager.h"
#include "WindowTestSupport.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <memory>
#include <string>

namespace window_test {
namespace {

class KeymapChanges : public OnXServerWithSetting {
protected:
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    // A window of the test's own mapped now; true once a window manager manages it (or at once
    // without one).
    void mapProbe()
    {
        m_probe = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(m_display, m_probe);
        XSync(m_display, False);
    }
    bool probeIsManaged() const
    {
        const Atom wmState = XInternAtom(m_display, "WM_STATE", False);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display, m_probe, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                           &data);
        if (data)
            XFree(data);
        return type != None;
    }

    Display* m_display = nullptr;
    Window m_probe = 0;
};

std::string windowName(const XServer& server, unsigned long id)
{
    for (const ShownWindow& shown : server.shownWindows())
        if (shown.id == id)
            return shown.name;
    return "(no window)";
}

long milliseconds(Clock::duration duration)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
}

TEST_F(KeymapChanges, AClicksBoxComesWithinASecondAfterFortyChangesMadeWhileTyping)
{
    m_display = XOpenDisplay(m_x->displayName().c_str());
    ASSERT_NE(m_display, nullptr);
    const KeyCode a = XKeysymToKeycode(m_display, XK_a);
    ASSERT_NE(a, 0);
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under a window manager" : "without a window manager");
        std::unique_ptr<WindowManager> manager;
        if (managed) {
            manager = std::make_unique<WindowManager>(*m_x);
            if (!manager->isRunning())
                GTEST_SKIP() << "no window manager could be started (openbox is missing, or took no window)";
        }
        WindowedProgram kestrun(*m_x, m_setting, VN_KESTRUN, {testProjectPath("keysandbox")});
        ASSERT_TRUE(kestrun.isStarted());
        std::optional<ShownWindow> page = waitForNewWindow(*m_x, "Player Window");
        ASSERT_TRUE(page) << stackingText(*m_x);
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == page->id; })) << stackingText(*m_x);
        // The editor takes keys (its value is the window's title), once the window is where the
        // window manager puts it.
        const auto onPage = [&](int32_t x, int32_t y) { return plat::Point{page->rect.left + x, page->rect.top + y}; };
        bool ready = false;
        for (int attempt = 0; attempt < 5 && !ready; ++attempt) {
            page = m_x->waitForWindow([&](const ShownWindow& shown) { return shown.id == page->id; });
            ASSERT_TRUE(page) << stackingText(*m_x);
            m_x->click(onPage(120, 34));
            m_x->pressKey("z");
            ready = waitFor([&] { return windowName(*m_x, page->id) == "z"; }, std::chrono::seconds(2));
            if (!ready)
                m_x->pressKey("BackSpace");
        }
        ASSERT_TRUE(ready) << stackingText(*m_x);
        // Each change maps the key of a to a and A again (xmodmap -e "keycode 38 = a A"); the
        // user types a and b between them.
        std::string typed = "z";
        for (int change = 0; change < 40; ++change) {
            KeySym symbols[2] = {XK_a, XK_A};
            XChangeKeyboardMapping(m_display, a, 2, symbols, 1);
            XSync(m_display, False);
            m_x->pressKey(change % 2 ? "b" : "a");
            typed += change % 2 ? "b" : "a";
        }
        const Clock::time_point clicked = Clock::now();
        m_x->click(onPage(120, 100)); // the button
        mapProbe();
        const std::optional<ShownWindow> box = waitForNewWindow(*m_x, "VBScript");
        const Clock::duration took = Clock::now() - clicked;
        ASSERT_TRUE(box) << stackingText(*m_x);
        Clock::duration managerTook{};
        if (managed) {
            ASSERT_TRUE(waitFor([&] { return probeIsManaged(); })) << "the window manager never took its window";
            managerTook = Clock::now() - clicked;
        }
        EXPECT_LT(took, managerTook + std::chrono::seconds(1) * buildSlowness)
            << "the box came after " << milliseconds(took) << " ms, a window of the test's own was managed after "
            << milliseconds(managerTook) << " ms";
        m_x->click(messageBoxButton(*box));
        EXPECT_TRUE(m_x->waitUntilGone(box->id)) << stackingText(*m_x);
        EXPECT_TRUE(waitFor([&] { return windowName(*m_x, page->id) == typed; }))
            << "typed " << typed << ", shown " << windowName(*m_x, page->id);
        XDestroyWindow(m_display, m_probe);
        XSync(m_display, False);
        kestrun.signal(SIGTERM);
        EXPECT_TRUE(kestrun.waitForEnd(patience));
    }
}

} // namespace
} // namespace window_test
