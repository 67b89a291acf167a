// The application object: one per program, reached through current(). runProgram() keeps the
// platform's order: command line, initInstance, the message loop (idle through onIdle), then
// exitInstance; a VN_EXIT_AFTER_MS it refuses, a VN_SCREENSHOT or VN_FATAL_LOG that names a
// file they must not write over (status 2, Screenshot.h) or a display that cannot be opened
// (status 1) end it before initInstance. The loop ends when the main window is destroyed or a
// quit arrives; with VN_EXIT_AFTER_MS it also ends that many milliseconds after the program began
// (a script still running then is interrupted, see ExitDeadline.h), and with VN_SCREENSHOT the main
// window's picture is written there before exitInstance. The program began when its process did
// (ProcessStart.h: its libraries' loading counts), or for a later runProgram of the same process,
// when that began. A program still starting that many milliseconds after it began (a message box
// or a script holds initInstance) is asked to end as a quit request asks it: the box closes, and
// its loop does not run.
// A loop ended by a quit request (QuitRequest.h) closes the main window after the picture.
#pragma once

#include "platform/gui/MessageLoop.h"
#include "platform/gui/WindowObject.h"

#include <chrono>
#include <memory>
#include <string>

namespace plat {

class ExitDeadline;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current();

    // Sets the command line from the arguments (joined by single spaces), then initInstance,
    // run and exitInstance; answers exitInstance's result (or its result after a refused start).
    int32_t runProgram(int argc, char** argv);
    // The message loop alone; answers the quit code.
    int32_t run();

    virtual bool initInstance() { return true; }
    virtual int32_t exitInstance() { return m_exitCode; }
    // Called while the queue is empty with 0, 1, 2 ...; answers whether it wants more.
    virtual bool onIdle(int32_t) { return false; }

    WindowObject* mainWindow() const { return m_mainWindow; }
    void setMainWindow(WindowObject* window) { m_mainWindow = window; }
    WindowHandle mainWindowHandle() const;

    // Trimmed, at most 2047 characters.
    const std::string& commandLine() const { return m_commandLine; }
    void setCommandLine(const std::string& text);

private:
    WindowObject* m_mainWindow = nullptr;
    std::unique_ptr<ExitDeadline> m_exitDeadline;
    uintptr_t m_startTimer = 0; // the exit timer while the program starts
    std::chrono::steady_clock::time_point m_programStart; // when the program began
    std::string m_commandLine;
    int32_t m_exitCode = 0;
};

} // namespace plat
