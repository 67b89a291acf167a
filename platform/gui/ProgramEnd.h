// The program's end, and what is left of its teardown then. The end begins when the program's
// message loop is left (the exit time, a quit request, the main window gone) or when its main
// window starts closing (programClosing). A teardown that still runs a grace period later (a page
// of tens of thousands of controls, on a machine whose cores are all busy) is cut short: the
// program ends at once, and what is left of the teardown (objects in memory, windows, timers)
// goes with the process. What has to outlive the process is still done as at a normal end: the
// standard streams are flushed, registry changes another program's lock kept are written, the
// writes still waiting end and the picture asked for is written. Only a program that asks for
// it (its main, cutLongTeardownsAtTheEnd) is ended so: a process that runs programs inside it (a
// test) never is.
#pragma once

#include <cstdint>

namespace plat {

// The program is the process: a teardown at its end that lasts is cut short.
void cutLongTeardownsAtTheEnd();
// The program's end begins now (only the first call counts), its exit status `exitCode`.
void beginProgramEnd(int32_t exitCode);
// Whether the end began a whole endingGrace ago, in a program that asked for it: a teardown
// still running then is cut short.
bool teardownOverdue();
// Ends the process at once with the status beginProgramEnd was given (0 when none): the
// standard streams flushed, then the steps registered with std::at_quick_exit.
[[noreturn]] void endProcessNow();

} // namespace plat
