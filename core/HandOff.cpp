#include "core/HandOff.h"

#include "core/RunLogged.h"
#include "platform/sys/ServingWait.h"

#include <algorithm>
#include <utility>

namespace vn {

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

bool HandOff::post(const std::shared_ptr<SourceState>& source, Deliver deliver, void* target, uint64_t* ticket)
{
    std::lock_guard lock(m_mutex);
    if (!source->open)
        return false;
    // The same work still waiting takes the post as one more run, up to the source's limit;
    // its wake was asked when it was queued, or the delivery running it goes on with it.
    if (source->lastWaiting)
        if (Entry* last = waitingEntry(source->lastSequence); last && last->deliver == deliver && last->target == target) {
            last->runs = std::min(last->runs + 1, source->mergeLimit);
            if (ticket)
                *ticket = source->posted;
            return true;
        }
    source->lastWaiting = true;
    source->lastSequence = m_nextSequence;
    m_entries.push_back({m_nextSequence++, deliver, target, source});
    const uint64_t posted = ++source->posted;
    if (ticket)
        *ticket = posted;
    wakeLocked();
    return true;
}

void HandOff::wakeLocked()
{
    if (!m_wakePending && m_wake) {
        m_wakePending = true;
        m_wake();
    }
}

HandOff::Entry* HandOff::waitingEntry(uint64_t sequence)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), sequence,
                               [](const Entry& entry, uint64_t wanted) { return entry.sequence < wanted; });
    return it != m_entries.end() && it->sequence == sequence ? &*it : nullptr;
}

size_t HandOff::deliver()
{
    std::unique_lock lock(m_mutex);
    // Entries posted from now on wake again, for a later pass: a worker faster than the
    // deliveries never keeps this thread here.
    m_wakePending = false;
    const uint64_t end = m_nextSequence;
    const auto sliceEnd = std::chrono::steady_clock::now() + slice;
    size_t ran = 0;
    while (!m_entries.empty() && m_entries.front().sequence < end) {
        // One run of the first entry; a merged entry keeps its other runs waiting in its place,
        // so a close meanwhile discards them.
        Entry& first = m_entries.front();
        const bool lastRun = first.runs <= 1;
        Entry entry = first;
        if (lastRun) {
            m_entries.pop_front();
            if (entry.source->lastWaiting && entry.source->lastSequence == entry.sequence)
                entry.source->lastWaiting = false;
        } else {
            --first.runs;
        }
        const std::thread::id outer = std::exchange(entry.source->deliveringOn, std::this_thread::get_id());
        lock.unlock();
        // The target lives: its source is closed, and its entries discarded, before it goes.
        runLogged([&entry] { entry.deliver(entry.target); });
        ++ran;
        lock.lock();
        entry.source->deliveringOn = outer;
        if (lastRun)
            ++entry.source->finished;
        m_finished.notify_all();
        if (std::chrono::steady_clock::now() >= sliceEnd)
            break;
    }
    // The slice is over before the batch: the rest waits for the next wake, after what else
    // the delivering thread has to do.
    if (!m_entries.empty() && m_entries.front().sequence < end)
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
    source->lastWaiting = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->source == source) {
            ++source->finished;
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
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

void HandOff::setMergeLimit(const std::shared_ptr<SourceState>& source, uint32_t runs)
{
    std::lock_guard lock(m_mutex);
    source->mergeLimit = std::max<uint32_t>(runs, 1);
}

HandOff::Source::Source(std::shared_ptr<HandOff> queue)
    : m_queue(std::move(queue)), m_state(std::make_shared<SourceState>())
{
}

bool HandOff::Source::postAndWait(Deliver deliver, void* target)
{
    uint64_t ticket = 0;
    if (!m_queue->post(m_state, deliver, target, &ticket))
        return false;
    m_queue->waitFinished(m_state, ticket);
    return true;
}

} // namespace vn
