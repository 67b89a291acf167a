#include "platform/display/X11ServingThread.h"

#ifdef VN_WITH_X11
#include "platform/display/X11Errors.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

namespace plat {

#ifdef VN_WITH_X11
X11ServingThread::~X11ServingThread()
{
    stop();
    if (m_display) {
        forgetErrorsOf(m_display);
        XCloseDisplay(static_cast<Display*>(m_display));
    }
    for (int end : m_wake)
        if (end >= 0)
            close(end);
}

bool X11ServingThread::open()
{
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
        return false;
    // Other programs' windows may go at any time.
    tolerateErrorsOf(m_display);
    // Xlib ends the program when a connection breaks, unless told otherwise for it.
    XSetIOErrorExitHandler(
        static_cast<Display*>(m_display),
        [](Display*, void* data) { static_cast<std::atomic<bool>*>(data)->store(true); }, &m_broken);
    return true;
}

void X11ServingThread::start(std::function<int()> pass, Promptness promptness)
{
    m_thread = std::thread([this, pass = std::move(pass), promptness] {
        if (promptness == Promptness::Prompt) {
            // The lowest real-time priority: above every ordinary thread, below the system's own.
            // Refused without the right to it; the thread then runs as any other.
            sched_param lowest{};
            lowest.sched_priority = sched_get_priority_min(SCHED_RR);
            pthread_setschedparam(pthread_self(), SCHED_RR, &lowest);
        }
        const pollfd connection{ConnectionNumber(static_cast<Display*>(m_display)), POLLIN, 0};
        while (!m_stopping && !m_broken) {
            const int sleep = pass();
            XFlush(static_cast<Display*>(m_display));
            if (m_stopping || m_broken)
                break;
            pollfd waits[2] = {connection, {m_wake[0], POLLIN, 0}};
            poll(waits, 2, sleep);
            if (waits[1].revents & POLLIN) {
                char drained[64];
                while (read(m_wake[0], drained, sizeof drained) > 0) {
                }
            }
        }
    });
}

void X11ServingThread::wake() const
{
    if (m_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t written = write(m_wake[1], &byte, 1);
    }
}

void X11ServingThread::stop()
{
    m_stopping = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
}
#else
X11ServingThread::~X11ServingThread() = default;
bool X11ServingThread::open() { return false; }
void X11ServingThread::start(std::function<int()>, Promptness) {}
void X11ServingThread::wake() const {}
void X11ServingThread::stop() {}
#endif

} // namespace plat
