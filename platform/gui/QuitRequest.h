// Ending a program from outside its windows: Ctrl+C, kill and a hang-up (SIGINT, SIGTERM,
// SIGHUP), and the window system's close of a main window that a modal loop holds disabled.
// A quit request ends the user-interface thread's loops as a close of the main window would
// end the program: every modal loop there ends with its cancel answer and none starts any
// more, the outermost message loop ends, and Application::run closes the main window; the
// platform's longer waits end too (EndingWaits.h). The programs take the signals so with a
// window system and without.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace plat {

// Catches SIGINT, SIGTERM and SIGHUP from the first instant: a program calls it from its
// pre-initialisation array (before any initialiser of its libraries runs, see
// VN_CATCH_QUIT_SIGNALS_FROM_THE_START), so that no signal that comes while it starts is lost or
// kills it; a signal that comes then waits until endOnQuitSignals makes it a quit request. The
// programs' launcher (tools/launcher) holds them blocked while the system loads the program,
// and they stay blocked in every thread of the program but the one endOnQuitSignals starts to
// take them. Touches nothing that needs initialising.
void catchQuitSignalsFromTheStart();
// Takes SIGINT, SIGTERM and SIGHUP (again, where a library or the program's start replaced the
// handler) and makes each a quit request to the calling thread (the user-interface thread),
// also one caught before. A second signal of the same kind takes its default action, so a
// program that does not end can still be stopped. From the first signal on the program is due
// to end: a script run that lasts endingGrace (one the project's close runs among them) is
// interrupted. A signal the program was started to ignore (nohup, a shell's background job)
// stays ignored.
void endOnQuitSignals();
// The program is due to end without a quit request: its main window is being closed, and what
// the close runs (the project's close, a Class_Terminate) is under way on the user-interface
// thread. From now on, as after a quit signal, a script run that lasts a whole endingGrace is
// interrupted, with its line. Takes effect once endOnQuitSignals has started its watcher (the
// programs call it first); callable from any thread.
void programClosing();
// Whether a quit signal has been caught, also one whose quit request is still on its way (a
// program that has opened nothing yet ends at once then).
bool quitSignalCaught();
// Makes the calling thread the one whose loops a quit request ends, without touching the
// signals (the application object does this when its program starts; endOnQuitSignals too).
void setQuitThread();
// Asks the user-interface thread (the one endOnQuitSignals was called on, else the calling
// thread) to end its message loops; callable from any thread.
void requestQuit();
// True once a quit was requested.
bool quitRequested();

// A script or a delivery running on the user-interface thread when the program is asked to end
// would keep that thread from ever coming back to its loops. A quit request, and
// interruptScripts() (the exit timer's guard calls it for a run that lasts past the program's
// due time), stop the runs under way then (for a script, a stop no error handler traps; for a
// delivery, the tokens it has yet to hand on stay where they are); a run that starts afterwards,
// the handlers that close the project among them, runs to its end unless another interrupt
// comes. A run notes the count of interrupts when it begins and stops when it changed.
// Callable from any thread.
void interruptScripts();
namespace detail {
extern std::atomic<uint64_t> g_runInterrupts;
}
// One load: a delivery reads it at each input it reaches.
inline uint64_t scriptInterrupts() { return detail::g_runInterrupts.load(std::memory_order_relaxed); }
// Outermost runs (a script run, whatever engine runs it; a thread's outermost emission of
// tokens), for the exit timer's guard: it interrupts only a run that has lasted a whole grace
// period. `started` counts the runs begun so far.
void enterScriptRun();
void leaveScriptRun();
struct ScriptRuns {
    bool running = false;
    uint64_t started = 0;
};
ScriptRuns scriptRuns();
// How long a script run may last once the program is due to end (its exit time has come, or a
// quit signal) before it is interrupted: the handlers and the scripts of the project's close
// that end sooner are not touched.
inline constexpr std::chrono::milliseconds endingGrace{250};
// A look, once a grace period, at the outermost script runs of a program that is due to end.
class LastingRunWatch {
public:
    // Whether one run has lasted from the last look to this one (it runs, and no outermost run
    // began meanwhile); false at the first look.
    bool runLasted();

private:
    std::optional<uint64_t> m_startedBefore;
};
// Called now and then by a long script run on the user-interface thread: a close of a
// top-level window that the window system brought meanwhile is a quit request (the loop that
// would have handled it is not running).
void takeCloseWhileBusy();

} // namespace plat

// In a program's main source file: runs catchQuitSignalsFromTheStart before every initialiser of
// the program and its libraries (an entry of the executable's pre-initialisation array, which
// the loader calls with the program's arguments and environment).
#define VN_CATCH_QUIT_SIGNALS_FROM_THE_START                                                        \
    [[gnu::used, gnu::section(".preinit_array")]] static void (*vnCatchQuitSignalsFromTheStart)( \
        int, char**, char**) = [](int, char**, char**) { plat::catchQuitSignalsFromTheStart(); }
