#include "core/Task.h"

#include "core/Command.h"
#include "core/RealTimeFactory.h"

namespace vn {

Task::Task(StopableCommand* command)
    : m_command(command),
      m_thread(RealTimeFactory::instance()->createThread(command, CommandDisposal::deleteWithThread))
{
}

Task::~Task()
{
    m_command->stop();
    RealTimeFactory::instance()->waitForever(m_thread);
    delete m_thread;   // deletes the command
}

bool Task::setPriority(int priority) { return m_thread->setPriority(priority); }

} // namespace vn
