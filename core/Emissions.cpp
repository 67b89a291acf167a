#include "core/Emissions.h"

#include "core/Activity.h"
#include "core/DeepDelivery.h"

#include "platform/gui/MessageQueue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vn::emissions {

__thread bool t_emitting = false;

namespace {

struct Deferred {
    void* what;
    Finisher finish;
    uint64_t otherThreads;
    uint64_t thisThread;
};

// One per thread that emitted or deferred; reused once its thread ended.
struct Slot {
    // The epoch this thread's running outermost emission began in; 0: none runs. Stored with
    // release on entry and exit, so that a thread that reads it knows everything the thread did
    // in its earlier emissions.
    std::atomic<uint64_t> since{0};
    std::vector<Deferred> deferred;   // this thread's own, touched by it alone
    bool taken = false;               // under the registry's lock
};

struct Registry {
    std::mutex lock;
    std::deque<Slot> slots;            // never shrinks: slots keep their addresses
    std::vector<Deferred> orphans;     // left by threads that ended
    std::atomic<bool> hasOrphans{false};
};

// Never destroyed: threads may end while the process exits.
Registry& registry()
{
    static Registry* const s_registry = new Registry();
    return *s_registry;
}

// Starts at 1: a slot's 0 means "no emission".
std::atomic<uint64_t> s_epoch{1};

__thread Slot* t_slot __attribute__((tls_model("initial-exec"))) = nullptr;
__thread bool t_finishing __attribute__((tls_model("initial-exec"))) = false;

// Gives the thread's slot back when the thread ends; what it still defers becomes an orphan.
struct SlotRelease {
    ~SlotRelease()
    {
        Slot* slot = t_slot;
        if (!slot)
            return;
        Registry& shared = registry();
        std::lock_guard<std::mutex> lock(shared.lock);
        for (const Deferred& item : slot->deferred)
            shared.orphans.push_back(item);
        if (!shared.orphans.empty())
            shared.hasOrphans.store(true, std::memory_order_relaxed);
        slot->deferred.clear();
        slot->since.store(0, std::memory_order_release);
        slot->taken = false;
        t_slot = nullptr;
    }
};

[[gnu::noinline]] Slot* takeSlot()
{
    thread_local SlotRelease t_release;   // its destructor runs when the thread ends
    (void)t_release;
    Registry& shared = registry();
    std::lock_guard<std::mutex> lock(shared.lock);
    Slot* free = nullptr;
    for (Slot& slot : shared.slots)
        if (!slot.taken) {
            free = &slot;
            break;
        }
    if (!free)
        free = &shared.slots.emplace_back();
    free->taken = true;
    t_slot = free;
    return free;
}

Slot* slotOfThisThread() { return t_slot ? t_slot : takeSlot(); }

// Whether an emission that may still reach the item runs. The caller holds the registry's lock
// and has fenced after the change it stamps (see advance).
bool reachedLocked(const Registry& shared, const Deferred& item, const Slot* deferrer)
{
    for (const Slot& slot : shared.slots) {
        const uint64_t since = slot.since.load(std::memory_order_acquire);
        if (!since)
            continue;
        const uint64_t limit = &slot == deferrer ? item.thisThread : item.otherThreads;
        if (since <= limit)
            return true;
    }
    return false;
}

// Takes out of the list what nothing reaches any more.
std::vector<Deferred> takeUnreached(std::vector<Deferred>& items, const Slot* deferrer)
{
    std::vector<Deferred> ready;
    Registry& shared = registry();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    std::lock_guard<std::mutex> lock(shared.lock);
    auto kept = std::stable_partition(items.begin(), items.end(),
                                      [&](const Deferred& item) { return reachedLocked(shared, item, deferrer); });
    ready.assign(kept, items.end());
    items.erase(kept, items.end());
    return ready;
}

// One pass: finishes what is ready; answers whether anything is left.
bool finishReady()
{
    Slot* slot = t_slot;
    bool left = false;
    if (slot && !slot->deferred.empty()) {
        // Finishing may defer more on this thread: the list is taken out while it runs.
        std::vector<Deferred> mine;
        mine.swap(slot->deferred);
        std::vector<Deferred> ready = takeUnreached(mine, slot);
        mine.insert(mine.end(), slot->deferred.begin(), slot->deferred.end());
        slot->deferred.swap(mine);
        for (const Deferred& item : ready)
            item.finish(item.what);
        left = !slot->deferred.empty();
    }
    Registry& shared = registry();
    if (shared.hasOrphans.load(std::memory_order_relaxed)) {
        std::vector<Deferred> orphans;
        {
            std::lock_guard<std::mutex> lock(shared.lock);
            orphans.swap(shared.orphans);
            shared.hasOrphans.store(false, std::memory_order_relaxed);
        }
        std::vector<Deferred> ready = takeUnreached(orphans, nullptr);
        if (!orphans.empty()) {
            std::lock_guard<std::mutex> lock(shared.lock);
            shared.orphans.insert(shared.orphans.end(), orphans.begin(), orphans.end());
            shared.hasOrphans.store(true, std::memory_order_relaxed);
            left = true;
        }
        for (const Deferred& item : ready)
            item.finish(item.what);
    }
    return left;
}

// One round of a wait: what other threads send is handled (an emission waited for may be
// sending to this thread), then the thread yields, later sleeps a little.
void waitRound(int round)
{
    plat::handleSentMessages();
    if (round < 64)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::microseconds(round < 256 ? 20 : 200));
}

} // namespace

Scope::Scope()
{
    Slot* slot = slotOfThisThread();
    // Announced before this thread reads any delivery targets: a changer whose scan of the slots
    // misses the announcement published its change before, and the fences make the reads below
    // see it (see advance).
    slot->since.store(s_epoch.load(std::memory_order_relaxed), std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    t_emitting = true;
    // A run as a script's is: the program's end interrupts it (core/DeepDelivery.h).
    deepDelivery::t_interruptsAtStart = plat::scriptInterrupts();
    plat::enterScriptRun();
}

Scope::~Scope()
{
    t_emitting = false;
    plat::leaveScriptRun();
    deepDelivery::t_told = false;   // the next emission tells of its own refusal
    Slot* slot = t_slot;
    slot->since.store(0, std::memory_order_release);
    // What the emission changed may show at the next refresh pass.
    activity::note();
    if (!slot->deferred.empty())
        finishDeferred(Wait::no);
}

uint64_t advance()
{
    // The change is published (release stores) before the epoch moves; a scan of the slots
    // after this fence sees every emission that may have missed it.
    const uint64_t ended = s_epoch.fetch_add(1, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return ended;
}

bool mayReach(uint64_t otherThreads, uint64_t thisThread)
{
    const Slot* self = t_slot;
    if (!otherThreads && (!thisThread || !self))
        return false;
    Registry& shared = registry();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    std::lock_guard<std::mutex> lock(shared.lock);
    return reachedLocked(shared, Deferred{nullptr, nullptr, otherThreads, thisThread}, self);
}

void waitUntilUnreached(uint64_t otherThreads, uint64_t thisThread)
{
    for (int round = 0; mayReach(otherThreads, thisThread); ++round)
        waitRound(round);
}

void defer(void* what, Finisher finish, uint64_t otherThreads, uint64_t thisThread)
{
    slotOfThisThread()->deferred.push_back(Deferred{what, finish, otherThreads, thisThread});
}

void retire(void* block, Finisher free, uint64_t epoch)
{
    if (mayReach(epoch, epoch))
        defer(block, free, epoch, epoch);
    else
        free(block);
}

bool hasDeferred() { return t_slot && !t_slot->deferred.empty(); }

void finishDeferred(Wait wait)
{
    if (t_finishing)
        return;
    t_finishing = true;
    struct Done {
        ~Done() { t_finishing = false; }
    } done;
    // Waiting inside an emission would wait for this thread itself.
    const bool waits = wait == Wait::yes && !active();
    for (int round = 0; finishReady() && waits; ++round)
        waitRound(round);
}

} // namespace vn::emissions
