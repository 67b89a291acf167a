// ARAlarm: an alarm that turns itself off 500 ms after the latest `set`.
//
// Each `set` stops and waits for the worker of the previous one, then starts a Task whose
// AlarmResetCmd sleeps 500 ms (platform/sys/WorkerSleep.h: a stop and the program's end wake it,
// and it then ends without a reset). When the sleep runs out the worker hands the
// reset to the user-interface thread as a call posted to the thread of the alarm's window, and
// ends; the worker itself never touches the alarm, its window or any engine object. On the
// user-interface thread the call turns the alarm off and paints it, unless the alarm is gone or
// was set again meanwhile. Destroying the alarm stops its worker, which is asleep or has
// posted its call, and so ends at once.
#pragma once

#include "components/widgets/lamps/Lamps.h"
#include "core/Command.h"
#include "platform/gui/WindowHandle.h"
#include "platform/sys/WorkerSleep.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vn {

class ARAlarm;
class Task;

// What an alarm shares with its workers; touched by the user-interface thread only (a worker
// only keeps it alive until its posted call has run).
struct AlarmResetLink {
    ARAlarm* alarm = nullptr;      // cleared when the alarm goes
    uint32_t generation = 0;       // counts the sets; a reset of an older one is stale
};

class AlarmResetCmd : public StopableCommand {
public:
    AlarmResetCmd(std::shared_ptr<AlarmResetLink> link, uint32_t generation, plat::WindowHandle uiWindow);

    // Sleeps 500 ms; unless a stop or the program's end woke it, posts the reset to the
    // window's thread.
    void run() override;
    void stop() override;
    bool isStopped() override;

    static constexpr int delayMilliseconds = 500;

private:
    std::shared_ptr<AlarmResetLink> m_link;
    uint32_t m_generation;
    plat::WindowHandle m_uiWindow;
    std::atomic<bool> m_stopped{false};
    plat::WorkerSleep m_sleep;
};

class ARAlarm : public BaseAlarm {
    VN_OBJ(ARAlarm)
    ARAlarm();
    ~ARAlarm() override;
    void beforeDestroy() override;

    // Called on the user-interface thread by the posted reset.
    void autoReset(uint32_t generation);
    bool isResetPending() const { return m_resetTask != nullptr; }

protected:
    // Stops the pending reset, waiting for its worker, and starts a new one.
    void onSet() override;

private:
    void stopResetTask();

    std::shared_ptr<AlarmResetLink> m_link;
    std::unique_ptr<Task> m_resetTask;
};

} // namespace vn
