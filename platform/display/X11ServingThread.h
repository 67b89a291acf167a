// A connection of the program's own to the X server with a thread of its own that serves it:
// for work with the server that cannot wait for the user-interface thread (answering other
// programs, following the keyboard's map as it changes). The thread runs passes: each pass
// takes what the connection and the callers have for it; between passes it sleeps until the
// server sends something, a caller wakes it or the pass's time runs out.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace plat {

class X11ServingThread {
public:
    X11ServingThread() = default;
    // Stops the thread, then closes the connection.
    ~X11ServingThread();
    X11ServingThread(const X11ServingThread&) = delete;
    X11ServingThread& operator=(const X11ServingThread&) = delete;

    // Connects to the X server of DISPLAY; false when no connection can be made. Errors of
    // the connection never end the program (X11Errors.h), nor does the loss of the connection
    // (the server ending before the program): the thread then ends.
    bool open();
    // The connection (a Display*) once open.
    void* display() const { return m_display; }

    // Starts the thread. A pass answers how long the thread may sleep after it, in
    // milliseconds (-1: until something comes). A prompt thread asks the system to run it as
    // soon as it wakes, before the programs that merely compute (where the system allows it):
    // for a thread whose work loses its meaning within a few milliseconds, and which does little.
    enum class Promptness { Ordinary, Prompt };
    void start(std::function<int()> pass, Promptness promptness = Promptness::Ordinary);
    // Has the thread run a pass soon; from any thread.
    void wake() const;
    // Ends the thread after its pass under way (the destructor does it too).
    void stop();
    // Whether the thread has ended for good: stopped, or the connection broke.
    bool hasEnded() const { return m_stopping || m_broken; }

private:
    void* m_display = nullptr;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_broken{false}; // the server went (it ended, or closed the connection)
    std::thread m_thread;
};

} // namespace plat
