// An event sent to a window that is already gone (SDL's wake-ups after a page move destroyed
// their window) is refused by the X server: the program goes on, and nothing is logged, as no
// fault happened.
#include "WindowTestSupport.h"

#include "platform/display/X11Errors.h"
#include "tests/support/FatalLogCapture.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <optional>

namespace window_test {
namespace {

class GoneWindowEvent : public OnXServer {};

// The fatal log sent to a file of the test's own, and the setting the programs started later
// inherit put back after.
class OwnFatalLog {
public:
    OwnFatalLog()
    {
        if (const char* setting = std::getenv("VN_FATAL_LOG"))
            m_before = setting;
        m_capture.emplace();
    }
    ~OwnFatalLog()
    {
        m_capture.reset();
        if (m_before)
            setenv("VN_FATAL_LOG", m_before->c_str(), 1);
        else
            unsetenv("VN_FATAL_LOG");
    }
    std::string text() const { return m_capture->text(); }

private:
    std::optional<std::string> m_before;
    std::optional<vn::testing::FatalLogCapture> m_capture;
};

TEST_F(GoneWindowEvent, AnEventToAWindowThatIsGoneIsDroppedWithoutALogLine)
{
    OwnFatalLog log;
    plat::tolerateEventsToGoneWindows();
    Display* display = XOpenDisplay(m_x->displayName().c_str());
    ASSERT_TRUE(display);
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    for (int wakeUp = 0; wakeUp < 3; ++wakeUp) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = gone;
        event.xclient.format = 32;
        XSendEvent(display, gone, False, NoEventMask, &event);
    }
    // The server's refusals have come back and gone through the error handler.
    XSync(display, False);
    XCloseDisplay(display);
    EXPECT_EQ(log.text(), "");
}

} // namespace
} // namespace window_test
