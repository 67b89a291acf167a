#pragma once
// Waits of one thread for another that keep serving what other threads hand the waiting thread
// and wait for in turn (messages sent to it). Without it a thread that stops a timer whose
// callback is sending it a message, or that joins a thread which is, waits for ever on a thread
// that waits for it.
//
// The message layer installs what serving means; until it does, and on a thread that nothing
// can be sent to, such a wait only waits. Every wait of the platform for another thread serves:
// waits on threads, events and semaphores, a timer event's kill waiting for its callback, the
// test clock waiting for the timer events it runs, a sent message waiting for its answer. A sleep
// waits for no one and serves nothing.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat {

// Serves what other threads handed to the calling thread and wait for.
using WaitService = void (*)();
// Installed by the message layer; a later call replaces it.
void installWaitService(WaitService serve);

// Has `thread`, when it waits in a ServingWait, serve what was just handed to it; from any
// thread, nothing when it does not wait. Callers hold none of the waits' locks.
void wakeServingWait(std::thread::id thread);

// Makes the calling thread's wait on `condition`, under the mutex that `lock` holds, serving for
// the object's lifetime. The waiting loop asks serve() before every sleep:
//
//     ServingWait serving(lock, condition);
//     while (!done) {
//         if (serving.serve())
//             continue;         // the lock was released meanwhile: look again
//         condition.wait(lock);
//     }
//
// A wake marks the wait under that mutex and notifies `condition`, so none is lost between the
// look and the sleep. Construction and destruction release the lock for a moment (the thread's
// entry among the waits is made and removed without it).
class ServingWait {
public:
    ServingWait(std::unique_lock<std::mutex>& lock, std::condition_variable& condition);
    ~ServingWait();
    ServingWait(const ServingWait&) = delete;
    ServingWait& operator=(const ServingWait&) = delete;

    // Runs the service, with the lock released, when the wait has just begun or was woken since
    // the last call; answers whether it ran.
    bool serve();

private:
    friend void wakeServingWait(std::thread::id thread);

    std::unique_lock<std::mutex>& m_lock;
    std::mutex* m_mutex;
    std::condition_variable& m_condition;
    std::thread::id m_thread;
    ServingWait* m_outer = nullptr; // the thread's wait that this one runs inside, while serving
    bool m_woken = true;            // under *m_mutex; true: something may be waiting to be served
};

} // namespace plat
