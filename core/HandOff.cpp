#include "core/HandOff.h"

#include "core/RunLogged.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ServingWait.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vn {

namespace {

constexpr uint64_t catchUpNanoseconds = std::chrono::nanoseconds(HandOff::catchUp).count();

} // namespace

const std::shared_ptr<HandOff>& HandOff::engine()
{
    // Never destroyed: workers may post while the process exits.
    static auto* const s_engine = new std::shared_ptr<HandOff>(std::make_shared<HandOff>());
    return *s_engine;
}

void HandOff::setWake(Wake wake)
{
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
    m_wakePending = false;
    if (m_wake && !m_entries.empty()) {
        m_wakePending = true;
        m_wake();
    }
}

bool HandOff::post(const std::shared_ptr<SourceState>& source, Entry entry, uint64_t* ticket)
{
    std::lock_guard lock(m_mutex);
    return postLocked(source, std::move(entry), ticket);
}

bool HandOff::postLocked(const std::shared_ptr<SourceState>& source, Entry entry, uint64_t* ticket)
{
    if (!source->open)
        return false;
    const uint64_t now = plat::clockNanoseconds();
    entry.postedAt = now;
    entry.ticket = ++source->posted;
    entry.joins = m_deliveries > 0 && m_deliveringThread == std::this_thread::get_id();
    entry.source = source;
    if (ticket)
        *ticket = entry.ticket;
    // Posted from a run that a clock caused: the clock's work. A clock's own ticks are its own.
    if (source->kind == Kind::data && entry.joins && m_runCause) {
        entry.cause = m_runCause;
        entry.direct = m_runDirect;
    }
    const bool underWay = source->deliveringOn != std::thread::id();
    // Behind the source's open run (a box), a tick's run merges into the newest of the same.
    if (underWay && entry.direct && !source->waiting.empty()) {
        Entry& newest = *find(source->waiting.back());
        if (newest.cause == entry.cause && newest.direct && newest.sameWork(entry)) {
            newest.value = std::move(entry.value);
            newest.postedAt = entry.postedAt;
            newest.ticket = entry.ticket;
            return true;
        }
    }
    entry.sequence = m_nextSequence++;
    const bool sameWork = !source->waiting.empty() && source->lastDeliver == entry.deliver &&
                          source->lastDeliverValue == entry.deliverValue && source->lastTarget == entry.target;
    source->sameWorkRuns = sameWork ? source->sameWorkRuns + 1 : 1;
    source->lastDeliver = entry.deliver;
    source->lastDeliverValue = entry.deliverValue;
    source->lastTarget = entry.target;
    source->waiting.push_back(entry.sequence);
    if (entry.cause)
        countLocked(entry, !underWay);
    m_entries.push_back(std::move(entry));
    trimLocked(*source, now);
    wakeLocked();
    return true;
}

void HandOff::countLocked(Entry& entry, bool counted)
{
    entry.counted = counted;
    if (counted) {
        ++entry.cause->causedWaiting;
        ++entry.source->countedCaused;
    } else {
        ++entry.source->heldCaused;
    }
}

void HandOff::forgetLocked(Entry& entry)
{
    if (!entry.cause)
        return;
    if (entry.counted) {
        --entry.cause->causedWaiting;
        --entry.source->countedCaused;
    } else {
        --entry.source->heldCaused;
    }
}

void HandOff::recountLocked(SourceState& source, bool counted)
{
    if ((counted ? source.heldCaused : source.countedCaused) == 0)
        return;
    for (uint64_t sequence : source.waiting) {
        Entry& entry = *find(sequence);
        if (entry.cause && entry.counted != counted) {
            forgetLocked(entry);
            countLocked(entry, counted);
        }
    }
}

void HandOff::beginRunLocked(SourceState& source)
{
    source.deliveringOn = std::this_thread::get_id();
    source.runStarted = plat::clockNanoseconds();
    // What waits of it behind its run holds no clock back.
    recountLocked(source, false);
}

void HandOff::endRunLocked(SourceState& source, uint64_t ticket)
{
    const uint64_t now = plat::clockNanoseconds();
    source.lastRun = now > source.runStarted ? now - source.runStarted : 0;
    source.deliveringOn = std::thread::id();
    source.finished = std::max(source.finished, ticket);
    recountLocked(source, true);
    // What waited while it ran is bounded by what it took.
    trimLocked(source, now);
    m_finished.notify_all();
}

void HandOff::trimLocked(SourceState& source, uint64_t now)
{
    const size_t runs = source.sameWorkRuns;
    if (source.kind != Kind::clock || runs < 2)
        return;
    // What the source's own runs take: the last one, or the one under way when it is longer.
    uint64_t cost = source.lastRun;
    if (source.deliveringOn != std::thread::id() && now > source.runStarted)
        cost = std::max(cost, now - source.runStarted);
    const size_t limit = cost == 0 ? runs : size_t(std::max<uint64_t>(1, catchUpNanoseconds / cost));
    const size_t first = source.waiting.size() - runs;   // the oldest of the work's runs in `waiting`
    const uint64_t newestPosted = find(source.waiting.back())->postedAt;
    auto inSpan = [&](size_t index) { return newestPosted - find(source.waiting[index])->postedAt < catchUpNanoseconds; };
    size_t keep = std::min(runs, limit);
    if (keep == runs && inSpan(first))
        return;
    while (keep > 1 && !inSpan(source.waiting.size() - keep))
        --keep;
    // The newest `keep` runs take the places of the oldest; the places left over go.
    const size_t from = source.waiting.size() - keep;
    for (size_t i = 0; i < keep && from != first; ++i) {
        Entry& place = *find(source.waiting[first + i]);
        Entry& newer = *find(source.waiting[from + i]);
        place.value = std::move(newer.value);
        place.postedAt = newer.postedAt;
        place.ticket = newer.ticket;
    }
    while (source.waiting.size() > first + keep) {
        const auto gone = find(source.waiting.back());
        forgetLocked(*gone);
        m_entries.erase(gone);
        source.waiting.pop_back();
    }
    source.sameWorkRuns = keep;
}

void HandOff::wakeLocked()
{
    if (!m_wakePending && m_wake) {
        m_wakePending = true;
        m_wake();
    }
}

std::deque<HandOff::Entry>::iterator HandOff::find(uint64_t sequence)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), sequence,
                               [](const Entry& entry, uint64_t wanted) { return entry.sequence < wanted; });
    return it != m_entries.end() && it->sequence == sequence ? it : m_entries.end();
}

std::deque<HandOff::Entry>::iterator HandOff::nextRunnable(uint64_t end)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if ((it->sequence < end || it->joins) && it->source->deliveringOn == std::thread::id() &&
            it->source->causedWaiting == 0)
            return it;
    return m_entries.end();
}

size_t HandOff::deliver()
{
    std::unique_lock lock(m_mutex);
    // Other threads' runs posted from now on wake again, for a later pass: a worker faster than
    // the deliveries never keeps this thread here.
    m_wakePending = false;
    const uint64_t end = m_nextSequence;
    const auto sliceEnd = std::chrono::steady_clock::now() + slice;
    const std::thread::id self = std::this_thread::get_id();
    const std::thread::id outerThread = std::exchange(m_deliveringThread, self);
    ++m_deliveries;
    size_t ran = 0;
    for (;;) {
        auto next = nextRunnable(end);
        if (next == m_entries.end())
            break;
        Entry entry = std::move(*next);
        m_entries.erase(next);
        SourceState& source = *entry.source;
        // A source's runs go in order, and none of them while one runs: this is its oldest.
        if (auto at = std::find(source.waiting.begin(), source.waiting.end(), entry.sequence); at != source.waiting.end())
            source.waiting.erase(at);
        source.sameWorkRuns = std::min(source.sameWorkRuns, source.waiting.size());
        forgetLocked(entry);
        beginRunLocked(source);
        // What the run posts is the work of the clock it is, or that caused it.
        auto outerCause = std::exchange(m_runCause, source.kind == Kind::clock ? entry.source : entry.cause);
        const bool outerDirect = std::exchange(m_runDirect, source.kind == Kind::clock);
        // Other sources' runs still waiting: a loop this run opens (a box's, whose idle passes
        // deliver once woken) delivers them, so a wake stays asked for while it runs. The wake
        // that brought them was taken by this delivery.
        if (m_entries.size() > source.waiting.size())
            wakeLocked();
        lock.unlock();
        // The target lives: its source is closed, and its runs discarded, before it goes.
        if (entry.deliverValue)
            runLogged([&entry] { entry.deliverValue(entry.target, entry.value); });
        else
            runLogged([&entry] { entry.deliver(entry.target); });
        ++ran;
        lock.lock();
        m_runCause = std::move(outerCause);
        m_runDirect = outerDirect;
        endRunLocked(source, entry.ticket);
        if (std::chrono::steady_clock::now() >= sliceEnd)
            break;
    }
    --m_deliveries;
    m_deliveringThread = outerThread;
    // The slice is over before the runs: the rest waits for the next wake, after what else the
    // delivering thread has to do. Runs of a source under way wait for it, not for a wake.
    if (nextRunnable(std::numeric_limits<uint64_t>::max()) != m_entries.end())
        wakeLocked();
    return ran;
}

size_t HandOff::pendingCount()
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

void HandOff::waitFinished(const std::shared_ptr<SourceState>& source, uint64_t ticket)
{
    std::unique_lock lock(m_mutex);
    plat::ServingWait serving(lock, m_finished);
    while (source->open && source->finished < ticket)
        if (!serving.serve())
            m_finished.wait(lock);
}

void HandOff::close(const std::shared_ptr<SourceState>& source)
{
    std::unique_lock lock(m_mutex);
    source->open = false;
    if (!source->waiting.empty())
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [&source](Entry& entry) {
                                           if (entry.source != source)
                                               return false;
                                           forgetLocked(entry);
                                           return true;
                                       }),
                        m_entries.end());
    source->waiting.clear();
    source->sameWorkRuns = 0;
    source->finished = source->posted;
    m_finished.notify_all();
    if (source->deliveringOn == std::thread::id() || source->deliveringOn == std::this_thread::get_id())
        return;
    plat::ServingWait serving(lock, m_finished);
    while (source->deliveringOn != std::thread::id())
        if (!serving.serve())
            m_finished.wait(lock);
}

void HandOff::open(const std::shared_ptr<SourceState>& source)
{
    std::lock_guard lock(m_mutex);
    source->open = true;
}

bool HandOff::runInTurn(std::shared_ptr<SourceState> source, Entry entry)
{
    // The source is held here: the run may destroy its Source.
    std::unique_lock lock(m_mutex);
    if (!source->open)
        return false;
    if (source->deliveringOn != std::thread::id() || !source->waiting.empty())
        return postLocked(source, std::move(entry), nullptr);
    const uint64_t ticket = ++source->posted;
    beginRunLocked(*source);
    // It runs inside whatever runs now: what it posts is that run's cause's work, not a tick's own.
    const bool outerDirect = std::exchange(m_runDirect, false);
    lock.unlock();
    runLogged([&entry] { entry.deliverValue(entry.target, entry.value); });
    lock.lock();
    m_runDirect = outerDirect;
    endRunLocked(*source, ticket);
    // What was asked for meanwhile comes at the next delivery.
    if (!source->waiting.empty())
        wakeLocked();
    return true;
}

HandOff::OutsideRuns::OutsideRuns(HandOff& queue) : m_queue(queue)
{
    std::lock_guard lock(m_queue.m_mutex);
    if (m_queue.m_deliveries == 0 || m_queue.m_deliveringThread != std::this_thread::get_id())
        return;
    m_inRun = true;
    m_runCause = std::exchange(m_queue.m_runCause, nullptr);
    m_runDirect = std::exchange(m_queue.m_runDirect, false);
}

HandOff::OutsideRuns::~OutsideRuns()
{
    if (!m_inRun)
        return;
    std::lock_guard lock(m_queue.m_mutex);
    m_queue.m_runCause = std::move(m_runCause);
    m_queue.m_runDirect = m_runDirect;
}

HandOff::Source::Source(std::shared_ptr<HandOff> queue, Kind kind)
    : m_queue(std::move(queue)), m_state(std::make_shared<SourceState>())
{
    m_state->kind = kind;
}

bool HandOff::Source::runInTurn(DeliverValue deliver, void* target, std::any value)
{
    Entry entry;
    entry.deliverValue = deliver;
    entry.target = target;
    entry.value = std::move(value);
    return m_queue->runInTurn(m_state, std::move(entry));
}

bool HandOff::Source::post(Deliver deliver, void* target)
{
    Entry entry;
    entry.deliver = deliver;
    entry.target = target;
    return m_queue->post(m_state, std::move(entry), nullptr);
}

bool HandOff::Source::post(DeliverValue deliver, void* target, std::any value)
{
    Entry entry;
    entry.deliverValue = deliver;
    entry.target = target;
    entry.value = std::move(value);
    return m_queue->post(m_state, std::move(entry), nullptr);
}

bool HandOff::Source::postAndWait(Deliver deliver, void* target)
{
    Entry entry;
    entry.deliver = deliver;
    entry.target = target;
    uint64_t ticket = 0;
    if (!m_queue->post(m_state, std::move(entry), &ticket))
        return false;
    m_queue->waitFinished(m_state, ticket);
    return true;
}

} // namespace vn
