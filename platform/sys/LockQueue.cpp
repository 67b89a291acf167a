#include "platform/sys/LockQueue.h"

#include <chrono>
#include <fcntl.h>

namespace plat {

bool LockQueue::open(bool create)
{
    if (!m_file.isOpen())
        m_file.reset(::open(m_path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600));
    return m_file.isOpen();
}

bool LockQueue::someoneAhead()
{
    // No queue file: nobody ever waited here.
    if (!open(false))
        return false;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = m_place; // the bytes before this one's mark; all of them before it joined
    return ::fcntl(m_file.get(), F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

void LockQueue::join()
{
    if (m_place || !open(true))
        return;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    m_place = 1 + off_t(std::chrono::duration_cast<std::chrono::microseconds>(since).count());
    struct flock mark {};
    mark.l_type = F_RDLCK;
    mark.l_whence = SEEK_SET;
    mark.l_start = m_place;
    mark.l_len = 1;
    if (::fcntl(m_file.get(), F_OFD_SETLK, &mark) != 0)
        m_place = 0; // no mark: this one waits as if there were no queue
}

} // namespace plat
