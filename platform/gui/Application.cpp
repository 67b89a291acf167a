#include "platform/gui/Application.h"

#include "platform/gui/Display.h"
#include "platform/gui/DisplaySetting.h"
#include "platform/gui/ExitDeadline.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/ProgramEnd.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Window.h"
#include "platform/sys/ProcessStart.h"
#include "platform/sys/StandardError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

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
    // Refused settings and a display that cannot be opened end the program before anything
    // of it starts.
    if (const std::string refusal = refusedStartSetting(); !refusal.empty()) {
        writeStandardError(std::string(program_invocation_short_name) + ": " + refusal + "\n");
        return 2;
    }
    const ExitAfterSetting exitAfter = exitAfterSetting();
    if (!startDisplay())
        return 1;
    setQuitThread();
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    setCommandLine(line);
    // The exit time is watched from the start: a message box or a script that never ends may
    // already hold the program while it starts (when the project is opened). The program is
    // ending then: every box closes and nothing more of the start happens.
    const auto now = std::chrono::steady_clock::now();
    m_programStart = now;
    static std::atomic<bool> s_processBegun{false};
    if (!s_processBegun.exchange(true))
        m_programStart = std::min(now, processStart().value_or(now));
    if (exitAfter.milliseconds) {
        const int64_t gone = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_programStart).count();
        const auto left = uint32_t(std::max<int64_t>(1, int64_t(*exitAfter.milliseconds) - gone));
        m_exitDeadline = std::make_unique<ExitDeadline>(left);
        m_startTimer = setTimer({}, 0, left, [](WindowHandle, uintptr_t, uint32_t) { requestQuit(); });
    }
    if (initInstance())
        m_exitCode = run();
    if (m_startTimer)
        killTimer({}, m_startTimer);
    m_startTimer = 0;
    const int32_t code = exitInstance();
    m_exitDeadline.reset();
    return code;
}

int32_t Application::run()
{
    // The start is over. The exit time stays counted from the program's start (a long opening
    // goes on in the loop, behind the window), so the loop has what is left of it, and at least
    // the grace a run gets (or the whole time when shorter): its first idle pass comes.
    if (m_startTimer)
        killTimer({}, m_startTimer);
    m_startTimer = 0;
    uintptr_t exitTimer = 0;
    if (const auto after = exitAfterMilliseconds()) {
        const bool started = m_programStart != std::chrono::steady_clock::time_point{};
        const auto elapsed = started ? std::chrono::steady_clock::now() - m_programStart : std::chrono::steady_clock::duration{};
        const int64_t least = std::min<int64_t>(*after, endingGrace.count());
        const auto left = std::max<int64_t>(least, int64_t(*after) - std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
        exitTimer = setTimer({}, 0, uint32_t(left), [](WindowHandle, uintptr_t, uint32_t) { postQuitMessage(0); });
        if (m_exitDeadline)
            m_exitDeadline->loopBegun();
        else
            m_exitDeadline = std::make_unique<ExitDeadline>(uint32_t(left));
    }
    MessageLoop loop;
    loop.setIdleHandler([this](int32_t count) { return onIdle(count); });
    // A program asked to end while it started (a signal, the exit time) runs no loop.
    m_exitCode = quitRequested() ? 0 : loop.run();
    beginProgramEnd(m_exitCode);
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
