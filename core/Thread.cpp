#include "core/Thread.h"

#include "core/Command.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Waitable.h"

namespace vn {

Thread::Thread(Command* command, CommandDisposal disposal)
    : m_command(command), m_disposal(disposal), m_started(false)
{
    assignHandle(plat::startThread([command, disposal] {
        command->run();
        if (disposal == CommandDisposal::deleteWhenDone)
            delete command;
    }));
    m_started = static_cast<bool>(handle());
}

Thread::~Thread()
{
    if (m_started)
        plat::waitForObject(handle(), plat::infiniteWait);
    // A command whose thread never started would otherwise never be freed.
    if (m_disposal == CommandDisposal::deleteWithThread || !m_started)
        delete m_command;
}

bool Thread::setPriority(int priority) { return plat::setThreadPriority(handle(), priority); }

int Thread::setIdealProcessor(int processor)
{
    if (processor < 0)
        return -1;
    return plat::setThreadIdealProcessor(handle(), static_cast<uint32_t>(processor));
}

} // namespace vn
