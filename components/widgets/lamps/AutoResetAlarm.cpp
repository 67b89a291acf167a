#include "components/widgets/lamps/AutoResetAlarm.h"

#include "core/FatalLog.h"
#include "core/Task.h"
#include "core/Vandrel.h"
#include "platform/gui/MessageQueue.h"

namespace vn {

// ---- AlarmResetCmd -----------------------------------------------------------------------------

AlarmResetCmd::AlarmResetCmd(std::shared_ptr<AlarmResetLink> link, uint32_t generation, plat::WindowHandle uiWindow)
    : m_link(std::move(link)), m_generation(generation), m_uiWindow(uiWindow)
{
}

void AlarmResetCmd::run()
{
    if (m_sleep.sleep(delayMilliseconds) != plat::WorkerSleep::End::elapsed)
        return;   // cancelled by a later set, by the alarm's end or by the program's
    const bool posted = plat::postCall(m_uiWindow, [link = m_link, generation = m_generation] {
        if (link->alarm)
            link->alarm->autoReset(generation);
    });
    if (!posted)
        fatalLog("ARAlarm: no window to hand the automatic reset to; the alarm stays on");
}

void AlarmResetCmd::stop()
{
    m_stopped.store(true);
    m_sleep.wake();
}

bool AlarmResetCmd::isStopped() { return m_stopped.load(); }

// ---- ARAlarm -----------------------------------------------------------------------------------

ARAlarm::ARAlarm() : m_link(std::make_shared<AlarmResetLink>()) { m_link->alarm = this; }

ARAlarm::~ARAlarm() { stopResetTask(); }

void ARAlarm::beforeDestroy()
{
    stopResetTask();
    BaseAlarm::beforeDestroy();
}

void ARAlarm::stopResetTask()
{
    m_link->alarm = nullptr;
    m_resetTask.reset();   // the worker waits on its stop flag only, or has already ended
}

void ARAlarm::onSet()
{
    m_resetTask.reset();
    const uint32_t generation = ++m_link->generation;
    // A window of the user-interface thread: the pane, else the manager's hidden window.
    plat::WindowHandle uiWindow = getPane();
    if (!uiWindow)
        uiWindow = getVandrel()->messageWindow();
    m_resetTask = std::make_unique<Task>(new AlarmResetCmd(m_link, generation, uiWindow));
}

void ARAlarm::autoReset(uint32_t generation)
{
    if (generation != m_link->generation)
        return;   // set again after this reset was posted
    m_resetTask.reset();
    turnOff();
}

} // namespace vn
