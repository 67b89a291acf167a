#include "platform/gui/QuitCause.h"

#include "platform/gui/QuitRequest.h"

#include <atomic>

namespace plat {

namespace {

std::atomic<bool> s_noted{false};
std::atomic<QuitCause> s_cause{QuitCause::Outside};

} // namespace

void requestQuitFor(QuitCause cause)
{
    // A quit already requested keeps its cause (a signal's, say, before the window was closed).
    if (!quitRequested() && !s_noted.exchange(true))
        s_cause = cause;
    requestQuit();
}

QuitCause quitCause() { return s_cause; }

} // namespace plat
