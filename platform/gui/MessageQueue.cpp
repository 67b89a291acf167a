#include "platform/gui/MessageQueue.h"

#include "platform/gui/Display.h"
#include "platform/gui/Paint.h"
#include "platform/gui/ThreadQueue.h"
#include "platform/gui/WindowTable.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ServingWait.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

namespace plat {
namespace detail {

namespace {

struct QueueRegistry {
    std::mutex mutex;
    std::unordered_map<std::thread::id, std::shared_ptr<ThreadQueue>> queues;
};

QueueRegistry& registry()
{
    static QueueRegistry* s_registry = new QueueRegistry;
    return *s_registry;
}

// Set when the thread's queue has been taken down at thread end; plain data, so it stays
// readable for code that runs after (static destructors removing hooks at exit).
thread_local bool t_queueGone = false;

// Removes the thread's queue when the thread ends; messages still queued for it are dropped.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder()
    {
        t_queueGone = true;
        if (!queue)
            return;
        std::lock_guard lock(registry().mutex);
        registry().queues.erase(queue->thread);
    }
};

thread_local QueueHolder t_holder;

// What a thread still asking for its queue after its end is given: never registered, so
// nothing reaches it.
std::shared_ptr<ThreadQueue> lateQueue()
{
    static auto* s_late = new std::shared_ptr<ThreadQueue>(std::make_shared<ThreadQueue>());
    return *s_late;
}

std::atomic<uint32_t> s_nextHook{1};

} // namespace

std::shared_ptr<ThreadQueue> currentQueueShared()
{
    // A waiting thread sleeps no longer than its next timer by the real clock; when the test
    // clock moves, every queue looks again.
    static const int s_clockListener = TestClock::addListener([](uint64_t) {
        std::vector<std::shared_ptr<ThreadQueue>> queues;
        {
            std::lock_guard lock(registry().mutex);
            for (auto& [id, queue] : registry().queues)
                queues.push_back(queue);
        }
        for (auto& queue : queues)
            queue->wake.notify_all();
    });
    (void)s_clockListener;
    // A thread with a queue can be sent messages: its waits for other threads serve them.
    static const bool s_serving = (installWaitService(handleSentMessages), true);
    (void)s_serving;
    if (t_queueGone)
        return lateQueue();
    if (!t_holder.queue) {
        auto queue = std::make_shared<ThreadQueue>();
        queue->thread = std::this_thread::get_id();
        std::lock_guard lock(registry().mutex);
        registry().queues[queue->thread] = queue;
        t_holder.queue = queue;
    }
    return t_holder.queue;
}

ThreadQueue& currentQueue() { return *currentQueueShared(); }

std::shared_ptr<ThreadQueue> queueOfThread(std::thread::id thread)
{
    if (thread == std::this_thread::get_id())
        return currentQueueShared();
    std::lock_guard lock(registry().mutex);
    auto it = registry().queues.find(thread);
    return it == registry().queues.end() ? nullptr : it->second;
}

void wakeQueue(ThreadQueue& queue)
{
    queue.wake.notify_all();
    if (auto* d = activeDisplay(); d && queue.thread != std::this_thread::get_id())
        d->wake();
}

void queueRawInput(std::thread::id thread, const RawInput& input)
{
    auto queue = queueOfThread(thread);
    if (!queue)
        return;
    {
        std::lock_guard lock(queue->mutex);
        queue->input.push_back(input);
    }
    wakeQueue(*queue);
}

bool runKeyboardHooks(ThreadQueue& queue, int32_t code, const Message& message)
{
    std::vector<std::shared_ptr<const HookProcedure>> hooks;
    for (auto& h : queue.hooks)
        if (h.kind == HookKind::Keyboard)
            hooks.push_back(h.procedure);
    for (auto& h : hooks)
        if ((*h)(code, message.wParam, message.lParam) != 0)
            return true;
    return false;
}

void runIdleHooks(ThreadQueue& queue)
{
    {
        std::lock_guard lock(queue.mutex);
        queue.nudged = false;
    }
    std::vector<std::shared_ptr<const HookProcedure>> hooks;
    for (auto& h : queue.hooks)
        if (h.kind == HookKind::ForegroundIdle)
            hooks.push_back(h.procedure);
    for (auto& h : hooks)
        (*h)(0, 0, 0);
}

} // namespace detail

using namespace detail;

namespace {

// Handles the messages other threads sent to this one and lets their senders go on.
void handleIncomingSends(ThreadQueue& queue)
{
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.incomingSends.empty())
                return;
            sent = queue.incomingSends.front();
            queue.incomingSends.pop_front();
        }
        LResult result = 0;
        ++queue.taken;
        if (auto record = lookupShared(sent->window); record && record->thread == queue.thread) {
            ++queue.sendDepth;
            result = callProcedure(record, sent->message, sent->wParam, sent->lParam);
            --queue.sendDepth;
        }
        {
            std::lock_guard lock(sent->sender->mutex);
            sent->result = result;
            sent->done = true;
        }
        sent->sender->wake.notify_all();
    }
}

// What the keyboard hooks see: key presses and releases, not the characters typed.
bool isKeyMessage(MessageId m)
{
    return m == wm::keyDown || m == wm::keyUp || m == wm::systemKeyDown || m == wm::systemKeyUp;
}

// The first visible window of this thread with an invalid area: parents before children,
// lower siblings before upper ones, so what lies on top is painted last.
WindowHandle findPaintLocked(WindowRecord& record)
{
    if (!(record.style & ws::visible) || record.redrawOff || !record.pendingBelow)
        return {};
    if (!record.update.isEmpty())
        return record.handle;
    // Mostly the first waiting child answers; those passed over have their redraw off.
    for (const auto& [key, waiting] : record.pendingChildren)
        if (auto* child = lookup(WindowHandle(waiting)))
            if (auto found = findPaintLocked(*child))
                return found;
    return {};
}

bool findPaint(std::thread::id thread, Message& message)
{
    WindowHandle found;
    {
        std::lock_guard lock(table().mutex);
        for (auto top : table().topLevels) {
            auto* r = lookup(top);
            if (r && r->thread == thread && (found = findPaintLocked(*r)))
                break;
        }
    }
    if (!found)
        return false;
    message = Message{found, wm::paint, 0, 0, messageTickCount(), cursorPosition()};
    return true;
}

bool findTimer(ThreadQueue& queue, bool remove, Message& message)
{
    if (queue.timers.empty())
        return false;
    uint32_t now = messageTickCount();
    Timer* best = nullptr;
    for (auto& t : queue.timers)
        if (int32_t(now - t.due) >= 0 && (!best || int32_t(t.due - best->due) < 0))
            best = &t;
    if (!best)
        return false;
    message = Message{best->window, wm::timer, best->id, 0, now, cursorPosition()};
    if (remove)
        best->due = now + best->elapse;
    return true;
}

// One message from the queue in the platform's order, or false when nothing is waiting.
bool retrieveNext(ThreadQueue& queue, Message& message, bool remove)
{
    for (;;) {
        handleIncomingSends(queue);
        std::unique_lock lock(queue.mutex);
        if (!queue.posted.empty()) {
            if (queue.posted.front().call) {
                // The call runs here; the caller gets an empty message, so a loop that the
                // call told to end sees it at once.
                auto call = std::move(queue.posted.front().call);
                queue.posted.pop_front();
                lock.unlock();
                call();
                message = Message{{}, wm::null, 0, 0, messageTickCount(), {}};
                return true;
            }
            message = queue.posted.front().message;
            if (remove)
                queue.posted.pop_front();
            return true;
        }
        if (!queue.input.empty()) {
            RawInput raw = queue.input.front();
            lock.unlock();
            bool routed = routeRawInput(queue, raw, remove, message);
            bool swallowed = routed && isKeyMessage(message.message) &&
                             runKeyboardHooks(queue, remove ? hc::action : hc::noRemove, message);
            if (remove || !routed || swallowed) {
                lock.lock();
                if (!queue.input.empty())
                    queue.input.pop_front();
                lock.unlock();
            }
            if (!routed || swallowed)
                continue;
            return true;
        }
        if (queue.quitPosted) {
            int32_t code = queue.quitCode;
            if (remove)
                queue.quitPosted = false;
            lock.unlock();
            message = Message{{}, wm::quit, WParam(code), 0, messageTickCount(), cursorPosition()};
            return true;
        }
        lock.unlock();
        if (findPaint(queue.thread, message))
            return true;
        return findTimer(queue, remove, message);
    }
}

bool retrieve(ThreadQueue& queue, Message& message, bool remove)
{
    if (!retrieveNext(queue, message, remove))
        return false;
    if (remove)
        ++queue.taken;
    return true;
}

bool anythingQueuedLocked(ThreadQueue& queue)
{
    return !queue.posted.empty() || !queue.input.empty() || !queue.incomingSends.empty() || queue.quitPosted ||
           queue.nudged;
}

// Sleeps until something is queued for the thread or the next timer falls due; with no timer,
// for as long as nothing comes (a thread at rest is never woken for nothing).
void block(ThreadQueue& queue)
{
    std::optional<uint32_t> timeout;
    if (!queue.timers.empty()) {
        uint32_t now = messageTickCount();
        uint32_t soonest = UINT32_MAX;
        for (auto& t : queue.timers)
            soonest = std::min<uint32_t>(soonest, std::max<int32_t>(0, int32_t(t.due - now)));
        timeout = std::max<uint32_t>(soonest, 1);
    }
    auto* d = activeDisplay();
    if (d) {
        d->present();
        if (d->isEventThread()) {
            // What native events did (input queued, windows sized and left to paint) is looked
            // at before any wait.
            if (d->pollEvents())
                return;
            {
                std::lock_guard lock(queue.mutex);
                if (anythingQueuedLocked(queue))
                    return;
            }
            d->waitEvents(timeout.value_or(DisplayBackend::waitForever));
            d->pollEvents();
            return;
        }
    }
    std::unique_lock lock(queue.mutex);
    auto queued = [&] { return anythingQueuedLocked(queue); };
    if (timeout)
        queue.wake.wait_for(lock, std::chrono::milliseconds(*timeout), queued);
    else
        queue.wake.wait(lock, queued);
}

} // namespace

uint32_t messageTickCount() { return tickCount(); }

LResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    LResult result = 0;
    trySendMessage(window, message, wParam, lParam, result);
    return result;
}

bool trySendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam, LResult& result)
{
    result = 0;
    auto record = lookupShared(window);
    if (!record)
        return false;
    if (record->thread == std::this_thread::get_id()) {
        result = callProcedure(record, message, wParam, lParam);
        return true;
    }
    auto target = queueOfThread(record->thread);
    if (!target)
        return false;
    auto mine = currentQueueShared();
    auto sent = std::make_shared<SentMessage>();
    *sent = SentMessage{window, message, wParam, lParam, 0, false, mine};
    {
        std::lock_guard lock(target->mutex);
        target->incomingSends.push_back(sent);
    }
    wakeQueue(*target);
    // The target may be waiting for another thread (this one, say): it serves the message there.
    wakeServingWait(record->thread);
    // While waiting, handle what is sent to this thread, so two threads sending to each other
    // do not stall.
    {
        std::unique_lock lock(mine->mutex);
        ServingWait serving(lock, mine->wake);
        while (!sent->done)
            if (!serving.serve())
                mine->wake.wait(lock);
    }
    result = sent->result;
    return true;
}

bool postMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    std::thread::id thread;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r)
            return false;
        thread = r->thread;
    }
    auto queue = queueOfThread(thread);
    if (!queue)
        return false;
    Message posted{window, message, wParam, lParam, messageTickCount(), cursorPosition()};
    {
        std::lock_guard lock(queue->mutex);
        queue->posted.push_back({posted, {}});
    }
    wakeQueue(*queue);
    return true;
}

void postQuitMessage(int32_t exitCode)
{
    auto& queue = currentQueue();
    std::lock_guard lock(queue.mutex);
    queue.quitPosted = true;
    queue.quitCode = exitCode;
}

bool postCall(WindowHandle window, std::function<void()> call)
{
    std::shared_ptr<ThreadQueue> queue;
    if (window) {
        std::thread::id thread;
        {
            std::lock_guard lock(table().mutex);
            auto* r = lookup(window);
            if (!r)
                return false;
            thread = r->thread;
        }
        queue = queueOfThread(thread);
    } else {
        queue = currentQueueShared();
    }
    if (!queue || !call)
        return false;
    {
        std::lock_guard lock(queue->mutex);
        queue->posted.push_back({Message{}, std::move(call)});
    }
    wakeQueue(*queue);
    return true;
}

// The queue is empty: before the idle hooks, which may keep the thread a while (a slice of
// worker deliveries) and have it come back for more before it ever waits, the display shows
// what was drawn and brings what came in, as it does before a wait.
namespace {
void showAndTakeEvents()
{
    if (auto* d = activeDisplay(); d && d->isEventThread()) {
        d->present();
        d->pollEvents();
    }
}
} // namespace

bool getMessage(Message& message)
{
    auto& queue = currentQueue();
    for (;;) {
        if (retrieve(queue, message, true))
            return message.message != wm::quit;
        showAndTakeEvents();
        runIdleHooks(queue);
        if (retrieve(queue, message, true))
            return message.message != wm::quit;
        block(queue);
    }
}

bool peekMessage(Message& message, PeekMode mode)
{
    auto& queue = currentQueue();
    if (auto* d = activeDisplay(); d && d->isEventThread())
        d->pollEvents();
    return retrieve(queue, message, mode == PeekMode::Remove);
}

void waitMessage()
{
    auto& queue = currentQueue();
    Message message;
    if (retrieve(queue, message, false))
        return;
    showAndTakeEvents();
    runIdleHooks(queue);
    if (!retrieve(queue, message, false))
        block(queue);
}

bool inSendMessage() { return currentQueue().sendDepth > 0; }

uint64_t messagesTaken() { return currentQueue().taken; }

bool wakeThread(std::thread::id thread)
{
    auto queue = queueOfThread(thread);
    if (!queue)
        return false;
    {
        std::lock_guard lock(queue->mutex);
        queue->nudged = true;
    }
    wakeQueue(*queue);
    return true;
}

void handleSentMessages()
{
    if (!t_queueGone && t_holder.queue)
        handleIncomingSends(*t_holder.queue);
}

LResult dispatchMessage(const Message& message)
{
    if (message.message == wm::timer) {
        auto& queue = currentQueue();
        auto it = std::find_if(queue.timers.begin(), queue.timers.end(), [&](const Timer& t) {
            return t.window == message.window && t.id == message.wParam;
        });
        if (it != queue.timers.end() && it->procedure) {
            auto procedure = it->procedure;
            procedure(message.window, message.wParam, message.time);
            return 0;
        }
    }
    auto record = lookupShared(message.window);
    if (!record || record->thread != std::this_thread::get_id())
        return 0;
    if (message.message != wm::paint)
        return callProcedure(record, message.message, message.wParam, message.lParam);
    Region before;
    {
        std::lock_guard lock(table().mutex);
        before = record->update;
    }
    // Any frame at all: a border, or only a scroll bar at the right or bottom.
    if (const FrameInsets& frame = record->insets; frame.left || frame.top || frame.right || frame.bottom)
        callProcedure(record, wm::nonClientPaint, 1, 0);
    LResult result = callProcedure(record, wm::paint, 0, 0);
    // A handler that leaves the area invalid would be asked again forever: take it as painted.
    std::lock_guard lock(table().mutex);
    if (record->update == before) {
        record->update.clear(), record->eraseRequested = false;
        noteLessPending(*record);
    }
    return result;
}

bool translateMessage(const Message& message)
{
    if (message.message != wm::keyDown && message.message != wm::systemKeyDown)
        return false;
    uint8_t key = uint8_t(message.wParam);
    bool shifted = keyState(vk::shift) < 0;
    bool caps = (keyState(vk::capital) & 1) != 0;
    bool control = keyState(vk::control) < 0;
    int32_t c = -1;
    if (key >= 'A' && key <= 'Z') {
        if (control && message.message == wm::keyDown)
            c = key - 'A' + 1;
        else
            c = (shifted != caps) ? key : key + 32;
    } else if (key >= '0' && key <= '9') {
        c = shifted ? ")!@#$%^&*("[key - '0'] : key;
    } else if (key >= vk::numpad0 && key <= vk::numpad0 + 9) {
        c = '0' + key - vk::numpad0;
    } else {
        struct Pair { uint8_t key; char plain; char shift; };
        static const Pair pairs[] = {
            {vk::space, ' ', ' '}, {vk::returnKey, '\r', '\r'}, {vk::back, '\b', '\b'}, {vk::tab, '\t', '\t'},
            {vk::escape, 0x1B, 0x1B}, {vk::semicolon, ';', ':'}, {vk::plus, '=', '+'}, {vk::comma, ',', '<'},
            {vk::minus, '-', '_'}, {vk::period, '.', '>'}, {vk::slash, '/', '?'}, {vk::backQuote, '`', '~'},
            {vk::leftBracket, '[', '{'}, {vk::backslash, '\\', '|'}, {vk::rightBracket, ']', '}'},
            {vk::quote, '\'', '"'}, {vk::multiply, '*', '*'}, {vk::add, '+', '+'}, {vk::subtract, '-', '-'},
            {vk::decimal, '.', '.'}, {vk::divide, '/', '/'},
        };
        for (auto& p : pairs)
            if (p.key == key)
                c = shifted ? p.shift : p.plain;
    }
    // A display that brings typed text itself (under the user's keyboard layout) leaves only the
    // control characters, which no text carries, to the keys.
    const DisplayBackend* backend = activeDisplay();
    if (c < 0 || (c >= 0x20 && backend && backend->bringsTypedText()))
        return false;
    MessageId charMessage = message.message == wm::keyDown ? wm::character : wm::systemCharacter;
    auto& queue = currentQueue();
    std::lock_guard lock(queue.mutex);
    queue.posted.push_front({Message{message.window, charMessage, WParam(uint8_t(c)), message.lParam, message.time,
                                     message.point},
                             {}});
    return true;
}

HookHandle setThreadHook(HookKind kind, HookProcedure procedure)
{
    if (!procedure)
        return 0;
    auto& queue = currentQueue();
    HookHandle handle = s_nextHook++;
    queue.hooks.insert(queue.hooks.begin(), Hook{handle, kind, std::make_shared<const HookProcedure>(std::move(procedure))});
    return handle;
}

bool removeThreadHook(HookHandle hook)
{
    auto& queue = currentQueue();
    auto it = std::find_if(queue.hooks.begin(), queue.hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (it == queue.hooks.end())
        return false;
    queue.hooks.erase(it);
    return true;
}

uintptr_t setTimer(WindowHandle window, uintptr_t id, uint32_t elapse, TimerProcedure procedure)
{
    if (window) {
        auto record = lookupShared(window);
        if (!record || record->thread != std::this_thread::get_id())
            return 0;
    }
    auto& queue = currentQueue();
    if (!window) {
        static std::atomic<uintptr_t> s_nextThreadTimer{0x7F00};
        id = s_nextThreadTimer++;
    }
    elapse = std::max(elapse, minimumTimerPeriod);
    uint32_t due = messageTickCount() + elapse;
    for (auto& t : queue.timers) {
        if (t.window == window && t.id == id) {
            t.elapse = elapse;
            t.due = due;
            t.procedure = std::move(procedure);
            return id;
        }
    }
    queue.timers.push_back(Timer{window, id, elapse, due, std::move(procedure)});
    return id;
}

bool killTimer(WindowHandle window, uintptr_t id)
{
    auto& queue = currentQueue();
    auto it = std::find_if(queue.timers.begin(), queue.timers.end(),
                           [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == queue.timers.end())
        return false;
    queue.timers.erase(it);
    return true;
}

uint32_t timerCount() { return static_cast<uint32_t>(currentQueue().timers.size()); }

namespace detail {

void nudgeOwner(const WindowRecord& record) { nudgeThread(record.thread); }

void nudgeThread(std::thread::id thread)
{
    if (thread != std::this_thread::get_id())
        wakeThread(thread);
}

void forgetWindowTimers(WindowHandle window)
{
    auto& queue = currentQueue();
    std::erase_if(queue.timers, [&](const Timer& t) { return t.window == window; });
}

} // namespace detail

} // namespace plat
