// Commands that threads run. A Command is one unit of work; a StopableCommand runs on a
// worker thread until another thread asks it to stop.
#pragma once

#include <atomic>

namespace vn {

class Command {
public:
    virtual ~Command() = default;
    virtual void run() = 0;
};

class StopableCommand : public Command {
public:
    // The work, on the worker thread.
    void run() override = 0;
    // Asks the work to finish; called from another thread.
    virtual void stop() = 0;
    // Whether a stop was asked.
    virtual bool isStopped() = 0;
};

// A stoppable command with a running flag, set at construction and cleared by stop.
class StdCmd : public StopableCommand {
public:
    void stop() override { m_running.store(false); }
    bool isStopped() override { return !m_running.load(); }
    bool isStopRequested() { return isStopped(); }

private:
    std::atomic<bool> m_running{true};
};

} // namespace vn
