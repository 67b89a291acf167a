#include "platform/gui/Display.h"

#include "platform/gui/Screenshot.h"
#include "platform/gui/Window.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace plat {

namespace {

std::mutex s_mutex;
std::atomic<DisplayBackend*> s_active{nullptr};
// Replaced backends are kept: another thread may still hold the pointer it read.
std::vector<std::unique_ptr<DisplayBackend>>* s_backends = new std::vector<std::unique_ptr<DisplayBackend>>;

void registerExitScreenshot()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        std::atexit(writeScreenshotAtExit);
        std::at_quick_exit(writeScreenshotAtExit);
    });
}

} // namespace

bool startDisplay()
{
    if (s_active.load())
        return true;
    std::lock_guard lock(s_mutex);
    if (!s_active.load()) {
        std::unique_ptr<DisplayBackend> chosen = chooseDisplayBackend();
        if (!chosen)
            return false;
        s_backends->push_back(std::move(chosen));
        s_active = s_backends->back().get();
        registerExitScreenshot();
    }
    return true;
}

DisplayBackend& display()
{
    if (auto* d = s_active.load())
        return *d;
    if (!startDisplay())
        std::exit(1);
    return *s_active.load();
}

DisplayBackend* activeDisplay() { return s_active.load(); }

Size displayScreenSize() { return display().screenSize(); }

bool setDisplay(std::unique_ptr<DisplayBackend> backend)
{
    if (!backend || !topLevelWindows().empty())
        return false;
    std::lock_guard lock(s_mutex);
    s_backends->push_back(std::move(backend));
    s_active = s_backends->back().get();
    registerExitScreenshot();
    return true;
}

} // namespace plat
