// The end of a program as the platform's longer waits see it (the registry's wait for its
// lock, the workers' sleeps): once the program is asked to end (a quit request, its exit time),
// every such wait ends at once, then and afterwards, so that nothing keeps a program that is
// ending.
#pragma once

#include "platform/sys/Handle.h"

#include <chrono>

namespace plat {

// Ends the waits under way and every later one; callable from any thread.
void endWaits();
bool waitsEnded();
// Pauses for that time, or less when the waits end meanwhile; false once they have ended.
bool pauseUnlessEnded(std::chrono::milliseconds time);
// A manual-reset event, signalled once the waits have ended: a worker waits on it beside its
// own objects (waitForAny), so that the program's end wakes it. Never closed.
Handle endingEvent();
// The waits last again (tests that ended them).
void resumeWaitsForTesting();

} // namespace plat
