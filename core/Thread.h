// Thread: a worker thread of the real-time factory running one Command. It is waitable: a
// wait on it ends when the thread has ended. The Thread owns its command (see
// CommandDisposal); deleting a Thread waits for the thread to end first, so the command is
// never freed while it runs.
#pragma once

#include "core/RTObject.h"

namespace vn {

class Command;

enum class CommandDisposal {
    deleteWhenDone,     // the thread deletes the command as soon as run returns
    deleteWithThread,   // the Thread object deletes it when it is deleted
};

class Thread : public RTObject {
public:
    // Starts the thread at once; it runs command->run() once.
    Thread(Command* command, CommandDisposal disposal);
    ~Thread() override;

    // Platform priority levels: 2 highest, 0 normal, -1 below normal ...; false when refused.
    bool setPriority(int priority);
    // Prefers a processor for the thread; the previous index, or -1 when refused.
    int setIdealProcessor(int processor);
    // False when the platform refused to start the thread.
    bool isStarted() const { return m_started; }

private:
    Command* m_command;
    CommandDisposal m_disposal;
    bool m_started;
};

} // namespace vn
