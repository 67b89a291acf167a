// Named manual-reset events shared between processes.
//
// The state lives in a small POSIX shared-memory object named after the event: the signalled
// flag, a count of sets and of pulses, and a sequence word that every change advances and that
// waiting processes sleep on (a futex). Each process that has the event open runs one watcher
// thread that sleeps on the sequence word; when another process sets or pulses the event, the
// watcher releases the threads of its own process that wait on it at that moment, which is what
// a set or a pulse does to waiters on the platform. A process's own sets and pulses release its
// waiters directly; the watcher recognises them by their numbers and skips them. The watcher
// never owns the event: it reaches it through a pointer that the event clears when its last
// handle closes, so the event and its name end exactly then, never later on the watcher thread.
//
// The object lists the processes that have it open and is removed when the last one closes it
// (under a file lock, so that a process opening the name at that moment makes a fresh one rather
// than joining a removed one). Processes that died without closing are struck off the list by
// the next opener; an object nobody alive has open counts as gone, as the platform's would be.
// A name that more than maximumOpeners processes hold at once stays local to the process that
// could not join it.
#include "platform/sys/EventObject.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/futex.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace plat::detail {

namespace {

constexpr uint32_t stateMagic = 0x56455632; // "VEV2"
constexpr int maximumOpeners = 32;

struct SharedState {
    std::atomic<uint32_t> sequence;
    std::atomic<uint32_t> signalled;
    std::atomic<uint32_t> setCount;
    std::atomic<uint32_t> pulseCount;
    uint32_t magic;
    int32_t openers[maximumOpeners]; // process ids, 0 for a free slot; changed under the file lock
};

// Strikes off the processes that no longer exist; answers how many remain.
int pruneOpeners(SharedState* state)
{
    int live = 0;
    for (int32_t& pid : state->openers) {
        if (pid != 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            pid = 0;
        live += pid != 0;
    }
    return live;
}

static_assert(std::atomic<uint32_t>::is_always_lock_free);

// The shared-memory name of an event name: its bytes in hexadecimal, or a hash of a long name.
std::string objectName(std::string_view name)
{
    std::string result = "/vandrel-event-";
    static constexpr char digits[] = "0123456789abcdef";
    if (name.size() <= 110) {
        for (unsigned char c : name) {
            result += digits[c >> 4];
            result += digits[c & 0x0F];
        }
        return result;
    }
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    char text[40];
    std::snprintf(text, sizeof text, "h%016llx-%zu", static_cast<unsigned long long>(hash), name.size());
    return result + text;
}

long futex(std::atomic<uint32_t>* word, int operation, uint32_t value)
{
    return ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), operation, value, nullptr, nullptr, 0);
}

} // namespace

class SharedEvent {
public:
    SharedEvent(std::string name, int descriptor, SharedState* state)
        : m_name(std::move(name)), m_descriptor(descriptor), m_state(state) {}

    ~SharedEvent()
    {
        leave();
        ::munmap(m_state, sizeof(SharedState));
        ::close(m_descriptor);
    }

    bool isSignalled() const { return m_state->signalled.load() != 0; }

    // These three are called with kernelMutex held, which also guards the own-number sets.
    void set()
    {
        m_state->signalled.store(1);
        m_ownSets.insert(m_state->setCount.fetch_add(1) + 1);
        advance();
    }

    void reset()
    {
        m_state->signalled.store(0);
        advance();
    }

    void pulse()
    {
        m_state->signalled.store(0);
        m_ownPulses.insert(m_state->pulseCount.fetch_add(1) + 1);
        advance();
    }

    // The event is closed in this process: it leaves the list of openers at once (the watcher
    // thread ends soon after), so that the name is gone when no process has it open any more.
    void stop()
    {
        m_stopping.store(true);
        futex(&m_state->sequence, FUTEX_WAKE, INT32_MAX);
        leave();
    }

    // The event whose waiters the watcher releases; the event clears it when it ends.
    void attach(EventObject* event)
    {
        std::lock_guard lock(m_eventMutex);
        m_event = event;
    }

    void detach()
    {
        std::lock_guard lock(m_eventMutex);
        m_event = nullptr;
    }

    // The watcher thread's loop; it holds the SharedEvent, not the event.
    static void watch(std::shared_ptr<SharedEvent> self, uint32_t seenSets, uint32_t seenPulses, uint32_t seenSequence)
    {
        SharedState* state = self->m_state;
        while (!self->m_stopping.load()) {
            futex(&state->sequence, FUTEX_WAIT, seenSequence);
            if (self->m_stopping.load())
                break;
            const uint32_t sequence = state->sequence.load();
            if (sequence == seenSequence)
                continue;
            seenSequence = sequence;
            std::lock_guard lock(kernelMutex());
            bool foreign = self->consume(self->m_ownSets, seenSets, state->setCount.load());
            foreign |= self->consume(self->m_ownPulses, seenPulses, state->pulseCount.load());
            // Taken after kernelMutex, always in that order; the event's end takes this one alone.
            std::lock_guard eventLock(self->m_eventMutex);
            if (!self->m_event)
                break;
            if (foreign)
                self->m_event->releaseWaiters();
        }
    }

    SharedState* state() const { return m_state; }

private:
    void leave()
    {
        if (m_left.exchange(true))
            return;
        ::flock(m_descriptor, LOCK_EX);
        const int32_t self = static_cast<int32_t>(::getpid());
        for (int32_t& pid : m_state->openers) {
            if (pid == self) {
                pid = 0;
                break;
            }
        }
        if (pruneOpeners(m_state) == 0)
            ::shm_unlink(m_name.c_str());
        ::flock(m_descriptor, LOCK_UN);
    }

    void advance()
    {
        m_state->sequence.fetch_add(1);
        futex(&m_state->sequence, FUTEX_WAKE, INT32_MAX);
    }

    // Walks the numbers from seen to now; true when one of them was not this process's own.
    static bool consume(std::set<uint32_t>& own, uint32_t& seen, uint32_t now)
    {
        bool foreign = false;
        while (seen != now) {
            ++seen;
            if (own.erase(seen) == 0)
                foreign = true;
        }
        return foreign;
    }

    std::string m_name;
    int m_descriptor;
    SharedState* m_state;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_left{false};
    std::set<uint32_t> m_ownSets;
    std::set<uint32_t> m_ownPulses;
    std::mutex m_eventMutex;
    EventObject* m_event = nullptr;
};

std::shared_ptr<SharedEvent> openSharedEvent(std::string_view name, bool create, bool initiallySignalled)
{
    const std::string object = objectName(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int descriptor = ::shm_open(object.c_str(), O_RDWR | (create ? O_CREAT : 0) | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return nullptr;
        ::flock(descriptor, LOCK_EX);
        struct stat info;
        if (::fstat(descriptor, &info) != 0 || info.st_nlink == 0) {
            // Removed by its last closer between our open and our lock: try again.
            ::flock(descriptor, LOCK_UN);
            ::close(descriptor);
            continue;
        }
        const bool fresh = info.st_size < static_cast<off_t>(sizeof(SharedState));
        if (fresh && (!create || ::ftruncate(descriptor, sizeof(SharedState)) != 0)) {
            ::flock(descriptor, LOCK_UN);
            ::close(descriptor);
            return nullptr;
        }
        void* memory = ::mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
        if (memory == MAP_FAILED) {
            ::flock(descriptor, LOCK_UN);
            ::close(descriptor);
            return nullptr;
        }
        auto* state = static_cast<SharedState*>(memory);
        auto fail = [&]() -> std::shared_ptr<SharedEvent> {
            ::munmap(memory, sizeof(SharedState));
            ::flock(descriptor, LOCK_UN);
            ::close(descriptor);
            return nullptr;
        };
        if (fresh || state->magic != stateMagic || pruneOpeners(state) == 0) {
            if (!create) {
                ::shm_unlink(object.c_str()); // left behind by processes that died
                return fail();
            }
            std::memset(memory, 0, sizeof(SharedState));
            state->signalled.store(initiallySignalled ? 1 : 0);
            state->magic = stateMagic;
        }
        int32_t* slot = std::find(std::begin(state->openers), std::end(state->openers), 0);
        if (slot == std::end(state->openers))
            return fail();
        *slot = static_cast<int32_t>(::getpid());
        ::flock(descriptor, LOCK_UN);
        return std::make_shared<SharedEvent>(object, descriptor, state);
    }
    return nullptr;
}

void watchSharedEvent(const std::shared_ptr<SharedEvent>& shared, EventObject& event)
{
    SharedState* state = shared->state();
    shared->attach(&event);
    // Read under kernelMutex, so that no own set or pulse slips between these and the watch.
    std::lock_guard lock(kernelMutex());
    const uint32_t sequence = state->sequence.load();
    const uint32_t sets = state->setCount.load();
    const uint32_t pulses = state->pulseCount.load();
    try {
        std::thread(&SharedEvent::watch, shared, sets, pulses, sequence).detach();
    } catch (const std::system_error&) {
        // Without a watcher the event still works inside this process.
    }
}

EventObject::EventObject(std::shared_ptr<SharedEvent> shared) : m_mode(ResetMode::manual), m_shared(std::move(shared)) {}

EventObject::~EventObject()
{
    if (m_shared) {
        m_shared->detach();
        m_shared->stop();
    }
}

bool EventObject::isSignalled() const
{
    return m_shared ? m_shared->isSignalled() : m_signalled;
}

void EventObject::acquire()
{
    if (m_mode == ResetMode::automatic)
        m_signalled = false;
}

void EventObject::set()
{
    if (m_shared) {
        m_shared->set();
        satisfyAll();
    } else if (m_mode == ResetMode::manual) {
        m_signalled = true;
        satisfyAll();
    } else if (!satisfyOne()) {
        m_signalled = true;
    }
}

void EventObject::reset()
{
    if (m_shared)
        m_shared->reset();
    m_signalled = false;
}

void EventObject::pulse()
{
    if (m_shared)
        m_shared->pulse();
    if (m_mode == ResetMode::manual)
        satisfyAll();
    else
        satisfyOne();
    m_signalled = false;
}

} // namespace plat::detail
