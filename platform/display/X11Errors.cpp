#include "platform/display/X11Errors.h"

#ifdef VN_WITH_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <mutex>
#endif

namespace plat {

#ifdef VN_WITH_X11
namespace {

XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error)
{
    // Normal after a page change (its windows go while wake-ups to them are under way): no fault.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

} // namespace

void tolerateEventsToGoneWindows()
{
    static std::once_flag installed;
    std::call_once(installed, [] { previousHandler = XSetErrorHandler(onXError); });
}
#else
void tolerateEventsToGoneWindows() {}
#endif

} // namespace plat
