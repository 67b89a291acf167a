#include "platform/display/X11Errors.h"

#ifdef VN_WITH_X11
#include "platform/sys/FatalLog.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#endif

namespace plat {

#ifdef VN_WITH_X11
namespace {

std::atomic<XErrorHandler> previousHandler{nullptr};
std::atomic<XIOErrorHandler> previousIOHandler{nullptr};
std::once_flag installed;
// The connections whose errors are the program's own business; few, so a small table that the
// handler reads on whatever thread the error comes in.
std::array<std::atomic<Display*>, 8> tolerant{};

bool isTolerant(Display* display)
{
    for (const auto& entry : tolerant)
        if (entry.load() == display)
            return true;
    return false;
}

int onXError(Display* display, XErrorEvent* error)
{
    if (isTolerant(display)) {
        if (error->error_code != BadWindow && error->error_code != BadAtom) {
            char line[128];
            std::snprintf(line, sizeof line, "X error %d of request %d on a connection of the program's own",
                          int(error->error_code), int(error->request_code));
            fatalLog(line);
        }
        return 0;
    }
    // Normal after a page change (its windows go while wake-ups to them are under way): no fault.
    // Nor is another program's window gone before the events the program asked of it (the
    // keyboard leaving it) could be selected.
    if (error->error_code == BadWindow &&
        (error->request_code == X_SendEvent || error->request_code == X_ChangeWindowAttributes))
        return 0;
    XErrorHandler previous = previousHandler.load();
    return previous ? previous(display, error) : 0;
}

// A connection of the program's own that breaks (the server ended first) is its owner's
// business (XSetIOErrorExitHandler): Xlib's own handler would end the program here.
int onXIOError(Display* display)
{
    if (isTolerant(display))
        return 0;
    XIOErrorHandler previous = previousIOHandler.load();
    return previous ? previous(display) : 0;
}

void install()
{
    std::call_once(installed, [] {
        previousHandler = XSetErrorHandler(onXError);
        previousIOHandler = XSetIOErrorHandler(onXIOError);
    });
}

} // namespace

void tolerateEventsToGoneWindows() { install(); }

void tolerateErrorsOf(void* display)
{
    install();
    for (auto& entry : tolerant) {
        Display* none = nullptr;
        if (entry.compare_exchange_strong(none, static_cast<Display*>(display)))
            return;
    }
    fatalLog("no room to tolerate the X errors of one more connection");
}

void forgetErrorsOf(void* display)
{
    for (auto& entry : tolerant) {
        Display* expected = static_cast<Display*>(display);
        entry.compare_exchange_strong(expected, nullptr);
    }
}
#else
void tolerateEventsToGoneWindows() {}
void tolerateErrorsOf(void*) {}
void forgetErrorsOf(void*) {}
#endif

} // namespace plat
