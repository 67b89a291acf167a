// Task: owns a worker thread running one StopableCommand. Deleting the task asks the command
// to stop, waits for the thread to end without time-out (handling meanwhile the messages the
// worker sends the deleting thread), then deletes the thread and with it the command.
#pragma once

namespace vn {

class StopableCommand;
class Thread;

class Task {
public:
    // Starts at once, at normal priority, a factory thread that runs command->run() once.
    explicit Task(StopableCommand* command);
    ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    bool setPriority(int priority);

private:
    StopableCommand* m_command;
    Thread* m_thread;
};

} // namespace vn
