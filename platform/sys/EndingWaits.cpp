#include "platform/sys/EndingWaits.h"

#include "platform/sys/Waitable.h"

#include <condition_variable>
#include <mutex>

namespace plat {

namespace {

struct Ending {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    // Set and reset under the mutex, with `ended`.
    const Handle event = createEvent(ResetMode::manual, false);
};

// Kept for the whole process: a wait may end while static objects go.
Ending& ending()
{
    static Ending* instance = new Ending;
    return *instance;
}

} // namespace

void endWaits()
{
    Ending& state = ending();
    {
        std::lock_guard lock(state.mutex);
        state.ended = true;
        setEvent(state.event);
    }
    state.changed.notify_all();
}

bool waitsEnded()
{
    Ending& state = ending();
    std::lock_guard lock(state.mutex);
    return state.ended;
}

bool pauseUnlessEnded(std::chrono::milliseconds time)
{
    Ending& state = ending();
    std::unique_lock lock(state.mutex);
    return !state.changed.wait_for(lock, time, [&] { return state.ended; });
}

Handle endingEvent() { return ending().event; }

void resumeWaitsForTesting()
{
    Ending& state = ending();
    std::lock_guard lock(state.mutex);
    state.ended = false;
    resetEvent(state.event);
}

} // namespace plat
