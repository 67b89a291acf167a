// Inside the message layer: the queue and input state of one thread.
#pragma once

#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plat::detail {

struct RawInput {
    // Character: typed text (character); KeyStates: the window system's held keys (keys).
    enum class Kind { MouseMove, MouseButton, MouseWheel, Key, Character, KeyStates } kind = Kind::MouseMove;
    Point screen;
    MouseButton button = MouseButton::Left;
    bool down = false;
    int32_t wheel = 0;
    uint8_t virtualKey = 0;
    ScanCode scan;
    uint8_t character = 0;
    std::shared_ptr<const std::array<uint8_t, 256>> keys;
    uint32_t time = 0;
};

struct QueueEntry {
    Message message;
    std::function<void()> call; // a posted call instead of a message
};

struct ThreadQueue;

struct SentMessage {
    WindowHandle window;
    MessageId message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    LResult result = 0;
    bool done = false;
    std::shared_ptr<ThreadQueue> sender;
};

struct Hook {
    HookHandle handle = 0;
    HookKind kind = HookKind::Keyboard;
    std::shared_ptr<const HookProcedure> procedure;
};

struct Timer {
    WindowHandle window;
    uintptr_t id = 0;
    uint32_t elapse = 0;
    uint32_t due = 0;
    TimerProcedure procedure;
};

struct ThreadQueue {
    std::thread::id thread;
    // Guards the three queues and the quit flag; other threads post through it.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<QueueEntry> posted;
    std::deque<RawInput> input;
    std::deque<std::shared_ptr<SentMessage>> incomingSends;
    bool quitPosted = false;
    int32_t quitCode = 0;
    // Another thread asked the thread to look again (a window to paint, wakeThread): consumed
    // where the foreground-idle hooks run, so a wake during those hooks brings one more pass.
    bool nudged = false;

    // Used by the owning thread only.
    std::vector<Hook> hooks;
    std::vector<Timer> timers;
    std::array<uint8_t, 256> keyStates{};
    int32_t sendDepth = 0;      // handling messages sent from other threads
    uint64_t taken = 0;         // messages taken to be handled, sent ones included (messagesTaken)
};

// The calling thread's queue, made on first use.
ThreadQueue& currentQueue();
std::shared_ptr<ThreadQueue> currentQueueShared();
// The queue of a thread that has one, else null.
std::shared_ptr<ThreadQueue> queueOfThread(std::thread::id thread);
// Wakes the thread behind a queue after something was added to it.
void wakeQueue(ThreadQueue& queue);
// Queues raw input for the thread that owns the window it goes to.
void queueRawInput(std::thread::id thread, const RawInput& input);
// Turns one raw input event into a window message for the calling thread; false when it aims
// at no window. With `take` the key state and double-click tracking advance.
bool routeRawInput(ThreadQueue& queue, const RawInput& input, bool take, Message& message);
// Runs the calling thread's keyboard hooks; true when one swallowed the message.
bool runKeyboardHooks(ThreadQueue& queue, int32_t code, const Message& message);
// Consumes the queue's nudge and runs the calling thread's foreground-idle hooks.
void runIdleHooks(ThreadQueue& queue);

} // namespace plat::detail
