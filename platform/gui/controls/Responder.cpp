#include "platform/gui/controls/Responder.h"

#include "platform/gui/Display.h"

#include <mutex>
#include <utility>

namespace plat {

namespace {

std::mutex s_mutex;
Responder s_responder;
std::optional<bool> s_forceWindows;

} // namespace

ResponderScope::ResponderScope(Responder responder)
{
    std::lock_guard lock(s_mutex);
    m_previous = std::exchange(s_responder, std::move(responder));
}

ResponderScope::~ResponderScope()
{
    std::lock_guard lock(s_mutex);
    s_responder = std::move(m_previous);
}

std::optional<DialogAnswer> askResponder(const DialogRequest& request)
{
    Responder responder;
    {
        std::lock_guard lock(s_mutex);
        responder = s_responder;
    }
    // Called without the lock, so a responder may itself open dialogs or install another.
    if (!responder)
        return std::nullopt;
    return responder(request);
}

bool useDialogWindows()
{
    {
        std::lock_guard lock(s_mutex);
        if (s_forceWindows)
            return *s_forceWindows;
    }
    return display().name() != "headless";
}

void forceDialogWindows(std::optional<bool> force)
{
    std::lock_guard lock(s_mutex);
    s_forceWindows = force;
}

} // namespace plat
