#include "platform/gui/Application.h"

#include "platform/gui/MessageQueue.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Window.h"

#include <cstdlib>

namespace plat {

namespace {
Application* s_current = nullptr;
constexpr size_t maxCommandLine = 2047;
} // namespace

Application::Application()
{
    if (!s_current)
        s_current = this;
}

Application::~Application()
{
    if (s_current == this)
        s_current = nullptr;
}

Application* Application::current() { return s_current; }

WindowHandle Application::mainWindowHandle() const { return m_mainWindow ? m_mainWindow->handle() : WindowHandle{}; }

void Application::setCommandLine(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n");
    m_commandLine = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (m_commandLine.size() > maxCommandLine)
        m_commandLine.resize(maxCommandLine);
}

int32_t Application::runProgram(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    setCommandLine(line);
    if (!initInstance())
        return exitInstance();
    m_exitCode = run();
    return exitInstance();
}

int32_t Application::run()
{
    uintptr_t exitTimer = 0;
    if (const char* after = std::getenv("VN_EXIT_AFTER_MS")) {
        long ms = std::strtol(after, nullptr, 10);
        if (ms > 0)
            exitTimer = setTimer({}, 0, uint32_t(std::min(ms, 0x7FFFFFFFL)),
                                 [](WindowHandle, uintptr_t, uint32_t) { postQuitMessage(0); });
    }
    MessageLoop loop;
    loop.setIdleHandler([this](int32_t count) { return onIdle(count); });
    m_exitCode = loop.run();
    if (exitTimer)
        killTimer({}, exitTimer);
    // The picture shows what is due to be drawn by now, also on a loaded machine.
    if (screenshotAsked())
        prepareScreenshot();
    else
        loop.pump();
    writeScreenshotIfAsked(mainWindowHandle());
    setScreenshotTaken(true);
    // Ended from outside (a signal, or the close of the main window under a modal box): the
    // main window closes as the user's close would have closed it.
    if (quitRequested()) {
        if (WindowHandle main = mainWindowHandle(); isWindow(main))
            sendMessage(main, wm::close);
        if (WindowHandle main = mainWindowHandle(); isWindow(main))
            destroyWindow(main);
    }
    return m_exitCode;
}

} // namespace plat
