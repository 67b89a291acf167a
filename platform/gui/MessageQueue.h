// Message queues, one per thread that owns windows or asks for messages: sending (a direct call
// on the window's own thread; from another thread the sender waits while the owner handles it),
// posting from any thread, retrieval in the platform's order (sent, posted, input, quit, paint,
// timers), thread hooks and window timers.
#pragma once

#include "platform/gui/Messages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace plat {

// Answers the handler's result; 0 when the handle names no window.
LResult sendMessage(WindowHandle window, MessageId message, WParam wParam = 0, LParam lParam = 0);
// Sets a window's text by sending it wm::setText, as callers of the platform expect: a control
// takes the text into its own buffer (and reports the change as it does for any text set by
// the program); other windows store it through the default procedure. (setWindowText of
// Window.h only stores the window's record, which is what the default procedure does.)
inline bool sendWindowText(WindowHandle window, const std::string& text)
{
    return sendMessage(window, wm::setText, 0, reinterpret_cast<LParam>(text.c_str())) != 0;
}
// As sendMessage, and false when the handle names no window.
bool trySendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam, LResult& result);
// Callable from any thread; false when the handle names no window.
bool postMessage(WindowHandle window, MessageId message, WParam wParam = 0, LParam lParam = 0);
// Queues a wm::quit for the calling thread, which ends its message loops.
void postQuitMessage(int32_t exitCode);
// Runs `call` later on the thread that owns `window`'s queue (the calling thread for no
// window) when it next looks for a message; that retrieval then answers an empty message
// (wm::null, no window). False when the window does not exist.
bool postCall(WindowHandle window, std::function<void()> call);

// Waits for the next message; false when it is wm::quit (its wParam holds the exit code).
bool getMessage(Message& message);
enum class PeekMode { Keep, Remove };
// The next message if one is waiting, without waiting. Sent messages are handled on the way.
bool peekMessage(Message& message, PeekMode mode = PeekMode::Remove);
// Calls the message's window procedure (a timer's own procedure for wm::timer when it has
// one); messages to windows that are gone are dropped and answer 0.
LResult dispatchMessage(const Message& message);
// Turns key presses into wm::character messages posted behind them; true when it did. Under a
// display that brings typed text (DisplayBackend::bringsTypedText) only control characters.
bool translateMessage(const Message& message);
// Waits until a message arrives (or a timer falls due).
void waitMessage();
// True while the calling thread handles a message sent from another thread.
bool inSendMessage();
// How many messages the calling thread has taken from its queue to handle, those sent from
// other threads included: two readings that differ tell that something came in between.
uint64_t messagesTaken();
// Has the thread's message loop look at its queue again, running its foreground-idle hooks
// before it waits once more; from any thread. False when the thread has no queue.
bool wakeThread(std::thread::id thread);
// Handles the messages other threads sent to the calling thread and wait for; for a thread
// that waits for something else meanwhile, so that a sender it waits for does not stall.
// Nothing for a thread without a queue.
void handleSentMessages();

// The handling every message gets that a window's procedure does not handle itself.
LResult defaultWindowProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

// --- thread hooks -------------------------------------------------------------------------
enum class HookKind {
    Keyboard,        // each key message the thread retrieves: (code, virtual key, key data)
    ForegroundIdle,  // each time the thread is about to wait with nothing queued: (0, 0, 0)
};
namespace hc {
constexpr int32_t action = 0;
constexpr int32_t noRemove = 3; // the key message was only looked at, not taken
} // namespace hc
// A keyboard hook answering non-zero swallows the message.
using HookProcedure = std::function<LResult(int32_t code, WParam wParam, LParam lParam)>;
using HookHandle = uint32_t;
// Installs a hook on the calling thread, called before the ones installed earlier. 0 on failure.
HookHandle setThreadHook(HookKind kind, HookProcedure procedure);
bool removeThreadHook(HookHandle hook);

// --- window timers --------------------------------------------------------------------------
using TimerProcedure = std::function<void(WindowHandle window, uintptr_t id, uint32_t tick)>;
// Smallest period; shorter ones (0 included) are raised to it.
constexpr uint32_t minimumTimerPeriod = 10;
// Starts or restarts timer `id` of the window: a wm::timer (wParam id) each `elapse` ms of the
// tick count while nothing else is queued; one pending at a time, never a burst. A thread timer
// (no window) gets a fresh id. Answers the id, 0 on failure.
uintptr_t setTimer(WindowHandle window, uintptr_t id, uint32_t elapse, TimerProcedure procedure = {});
bool killTimer(WindowHandle window, uintptr_t id);
// How many window and thread timers the calling thread has running.
uint32_t timerCount();

// The millisecond tick count that messages and timers are stamped with.
uint32_t messageTickCount();

} // namespace plat
