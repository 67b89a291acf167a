#include "WindowTestSupport.h"

#include "platform/gui/Display.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace window_test {

bool useTestDisplay(const XServer& server)
{
    if (!plat::activeDisplay()) {
        setenv("DISPLAY", server.displayName().c_str(), 1);
        setenv("VN_DISPLAY", "sdl", 1);
    }
    return plat::display().name() == "sdl";
}

plat::Point messageBoxButton(const ShownWindow& box, int index, int count)
{
    // The message box's layout: a row of 75 x 23 buttons 6 apart, centred, 12 above the
    // bottom of the client area. A captioned window's frame is the window system's, so the
    // X window is the client area.
    constexpr int32_t margin = 12, buttonWidth = 75, buttonHeight = 23, gap = 6;
    int32_t row = count * buttonWidth + (count - 1) * gap;
    int32_t x = box.rect.left + (box.rect.width() - row) / 2 + index * (buttonWidth + gap) + buttonWidth / 2;
    int32_t y = box.rect.bottom - margin - buttonHeight / 2;
    return {x, y};
}

std::string examplePath(const std::string& name) { return std::string(VN_EXAMPLES_BINARY_DIR) + "/" + name + ".tsk"; }

std::string testProjectPath(const std::string& name)
{
    return std::string(VN_WINDOW_PROJECTS_DIR) + "/" + name + ".tsk";
}

std::string projectSource(const std::string& fileName)
{
    return std::string(VN_SOURCE_DIR) + "/tests/window/projects/" + fileName;
}

std::string packProject(const std::string& folder, const std::string& name, const std::string& source)
{
    const std::string tesk = folder + "/" + name + ".tesk";
    const std::string tsk = folder + "/" + name + ".tsk";
    std::ofstream(tesk, std::ios::binary) << source;
    const std::string command = std::string("'") + VN_TESKPACK + "' '" + tesk + "' '" + tsk + "' >/dev/null";
    return std::system(command.c_str()) == 0 ? tsk : std::string();
}

std::string floodProject(const std::string& folder, const std::string& name, int signalsPerTick)
{
    if (buildSlowness == 1)
        return testProjectPath(name);
    std::ifstream in(projectSource(name + ".tesk"), std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string count = "input count integer 1000000";
    const size_t at = source.find(count);
    if (at == std::string::npos)
        return std::string();
    source.replace(at, count.size(), "input count integer " + std::to_string(signalsPerTick));
    return packProject(folder, name, source);
}

bool answerMessageBoxes(const XServer& server, const std::string& title, int count,
                        const std::function<void(const std::vector<ShownWindow>& stacking, int answered,
                                                 bool hasKeyboard)>& check)
{
    MapWatch watch(server);
    // A click counted for one box can answer the last one too (the box it reached goes after the
    // count moved on), so every wait also ends when the last box has gone meanwhile.
    const auto allAnswered = [&] { return watch.unmapped(title) >= count; };
    while (!allAnswered()) {
        const auto boxShown = [&] {
            for (const ShownWindow& window : server.shownWindows())
                if (window.name == title)
                    return true;
            return false;
        };
        if (!waitFor([&] { return allAnswered() || boxShown(); }))
            return false;
        if (allAnswered())
            break;
        // The top window with the keyboard: a box that opens from the idle pass of the last
        // one's loop comes up above it and takes the keyboard first. The check reads the same
        // look at the screen, so that a box answered meanwhile cannot leave it half true.
        std::vector<ShownWindow> stacking;
        bool hasKeyboard = waitFor([&] {
            if (allAnswered())
                return true;
            stacking = server.shownWindows();
            return !stacking.empty() && stacking.back().name == title && server.focusWindow() == stacking.back().id;
        });
        if (allAnswered())
            break;
        if (stacking.empty())
            return false;
        const ShownWindow top = stacking.back();
        if (check)
            check(stacking, watch.unmapped(title), hasKeyboard);
        // The click answers a box, or it reached a box whose loop waits for one that came up
        // meanwhile (which is then answered next); when the top box has gone before the click
        // (an earlier click answered it late), the click may have gone nowhere, and the box now
        // on top is clicked next.
        const int mappedBefore = watch.mapped(title), unmappedBefore = watch.unmapped(title);
        server.click(messageBoxButton(top));
        if (!waitFor([&] {
                return watch.unmapped(title) > unmappedBefore || watch.mapped(title) > mappedBefore ||
                       !server.isShown(top.id);
            }))
            return false;
    }
    return true;
}

std::string stackingText(const XServer& server) { return stackingText(server.shownWindows()); }

std::string stackingText(const std::vector<ShownWindow>& shown)
{
    std::string text;
    for (const ShownWindow& w : shown)
        text += "[" + w.name + " " + std::to_string(w.id) + " " + std::to_string(w.rect.width()) + "x" +
                std::to_string(w.rect.height()) + "+" + std::to_string(w.rect.left) + "+" + std::to_string(w.rect.top) + "] ";
    return text;
}

Clock::duration underLoad(Clock::duration bound)
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::chrono::duration_cast<Clock::duration>(bound * std::max(1.0, load / cores));
}

std::string pictureDifferences(const plat::Surface& one, const plat::Surface& other)
{
    if (one.width() != other.width() || one.height() != other.height())
        return "sizes differ: " + std::to_string(one.width()) + "x" + std::to_string(one.height()) + " and "
            + std::to_string(other.width()) + "x" + std::to_string(other.height());
    int count = 0;
    std::string first;
    for (int32_t y = 0; y < one.height(); ++y)
        for (int32_t x = 0; x < one.width(); ++x)
            if (one.pixel(x, y) != other.pixel(x, y) && count++ == 0)
                first = " first at " + std::to_string(x) + "," + std::to_string(y);
    return count == 0 ? "" : std::to_string(count) + " pixels differ," + first;
}

std::optional<ShownWindow> waitForNewWindow(const XServer& server, const std::string& name,
                                            const std::vector<unsigned long>& taken)
{
    return server.waitForWindow([&](const ShownWindow& window) {
        return window.name == name && std::find(taken.begin(), taken.end(), window.id) == taken.end();
    });
}

void activateThroughWindowManager(const XServer& server, unsigned long window)
{
    Display* display = XOpenDisplay(server.displayName().c_str());
    if (!display)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

std::optional<ShownWindow> tourFirstPage(const XServer& server)
{
    if (!answerMessageBoxes(server, "VBScript", 3))
        return std::nullopt;
    std::optional<ShownWindow> player = waitForNewWindow(server, "Player Window");
    server.movePointer({server.screenSize().cx - 2, server.screenSize().cy - 2});
    return player;
}

} // namespace window_test
