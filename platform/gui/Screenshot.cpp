#include "platform/gui/Screenshot.h"

#include "platform/draw/PngWriter.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Window.h"
#include "platform/sys/StandardError.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace plat {

bool writeScreenshot(WindowHandle window, const std::string& path)
{
    auto surface = windowSurface(window);
    if (!surface)
        return false;
    Surface copy;
    {
        std::lock_guard lock(surface->mutex);
        copy = surface->surface;
    }
    return writePng(copy, path);
}

namespace {
std::atomic<bool> s_screenshotTaken{false};
// A program window's picture was written as the window system closed it.
std::atomic<bool> s_writtenAtClose{false};

// Whether a screenshot may replace what the path names: anything but a file that holds
// something other than a PNG picture.
bool takesScreenshot(const char* path)
{
    struct stat status;
    if (::stat(path, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0)
        return true;
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[8] = {};
    std::FILE* file = std::fopen(path, "rb");
    const bool read = file && std::fread(head, 1, sizeof head, file) == sizeof head;
    if (file)
        std::fclose(file);
    return read && std::memcmp(head, signature, sizeof head) == 0;
}

struct Preparers {
    std::mutex mutex;
    std::vector<std::pair<int32_t, std::shared_ptr<const std::function<void()>>>> list;
    int32_t nextId = 1;
};

Preparers& preparers()
{
    static Preparers* instance = new Preparers; // preparers may be removed by late destructors
    return *instance;
}
} // namespace

bool screenshotAsked()
{
    const char* path = std::getenv("VN_SCREENSHOT");
    return path && *path;
}

std::string screenshotRefusal()
{
    if (!screenshotAsked())
        return {};
    const char* path = std::getenv("VN_SCREENSHOT");
    if (takesScreenshot(path))
        return {};
    return "VN_SCREENSHOT=\"" + std::string(path) + "\" names a file that is no PNG picture: it is left as it is";
}

int32_t addScreenshotPreparer(std::function<void()> prepare)
{
    Preparers& all = preparers();
    std::lock_guard lock(all.mutex);
    const int32_t id = all.nextId++;
    all.list.emplace_back(id, std::make_shared<const std::function<void()>>(std::move(prepare)));
    return id;
}

void removeScreenshotPreparer(int32_t id)
{
    Preparers& all = preparers();
    std::lock_guard lock(all.mutex);
    std::erase_if(all.list, [id](const auto& entry) { return entry.first == id; });
}

namespace {
thread_local int t_preparing = 0;
} // namespace

bool preparingScreenshot() { return t_preparing > 0; }

void prepareScreenshot()
{
    ++t_preparing;
    struct Done {
        ~Done() { --t_preparing; }
    } done;
    MessageLoop loop;
    for (int pass = 0; pass < 2; ++pass) {
        loop.pumpUntilIdle();
        std::vector<std::shared_ptr<const std::function<void()>>> now;
        {
            Preparers& all = preparers();
            std::lock_guard lock(all.mutex);
            for (const auto& entry : all.list)
                now.push_back(entry.second);
        }
        for (const auto& prepare : now)
            (*prepare)();
    }
    loop.pumpUntilIdle();
}

void setScreenshotTaken(bool taken) { s_screenshotTaken = taken; }

void postCloseFromWindowSystem(WindowHandle window)
{
    const Application* application = Application::current();
    const WindowHandle main = application ? application->mainWindowHandle() : WindowHandle{};
    const bool programWindow = main ? window == main : !ownerOf(window);
    if (!screenshotAsked() || !programWindow) {
        postMessage(window, wm::close);
        return;
    }
    MessageLoop::deferredCall([window] {
        if (!isWindow(window))
            return;
        prepareScreenshot();
        if (isWindow(window) && writeScreenshotIfAsked(window))
            s_writtenAtClose = true;
        postMessage(window, wm::close);
    });
}

void writeScreenshotAtExit()
{
    if (!s_screenshotTaken.load())
        writeScreenshotIfAsked();
}

bool writeScreenshotIfAsked(WindowHandle window)
{
    if (!screenshotAsked())
        return false;
    const char* path = std::getenv("VN_SCREENSHOT");
    if (!window) {
        for (auto top : topLevelWindows()) {
            if (isWindowVisible(top) && !isTooltipWindow(top)) {
                window = top;
                break;
            }
        }
    }
    if (!windowSurface(window)) {
        if (s_writtenAtClose.load())
            return true; // the picture of the window as it was closed stays
        tellScreenshotNotWritten("no window to take");
        return false;
    }
    if (!takesScreenshot(path)) {
        tellScreenshotNotWritten("the file there is no PNG picture");
        return false;
    }
    errno = 0;
    if (!writeScreenshot(window, path)) {
        const int error = errno;
        tellScreenshotNotWritten(error ? std::strerror(error) : "the picture could not be made");
        return false;
    }
    return true;
}

void tellScreenshotNotWritten(const char* reason)
{
    if (!screenshotAsked())
        return;
    writeStandardError(std::string("screenshot not written: ") + std::getenv("VN_SCREENSHOT") + ": " + reason + "\n");
}

} // namespace plat
