#include "engine3d/render/RenderWorkers.h"

#include "core/Command.h"
#include "core/RealTimeFactory.h"
#include "core/Thread.h"

#include <memory>
#include <new>
#include <vector>

namespace vn::e3d {

// ---- one call ------------------------------------------------------------------------------

void JobCall::workerJoins()
{
    std::lock_guard hold(m_lock);
    ++m_working;
}

void JobCall::workerEnded()
{
    // Notified under the lock: the caller cannot see the count reach 0 and destroy the call
    // before this worker has let go of it.
    std::lock_guard hold(m_lock);
    if (--m_working == 0)
        m_ended.notify_all();
}

void JobCall::waitForWorkers()
{
    std::unique_lock hold(m_lock);
    m_ended.wait(hold, [this] { return m_working == 0; });
}

// ---- the workers ---------------------------------------------------------------------------

namespace {

struct ParkedSet {
    std::mutex lock;
    std::vector<RenderWorker*> workers;
};

ParkedSet& parkedSet()
{
    // Never destroyed, like the workers in it (see the header).
    static ParkedSet* const s_set = new ParkedSet;
    return *s_set;
}

} // namespace

// The body of a worker's thread: it never returns.
class RenderWorkerCmd : public Command {
public:
    explicit RenderWorkerCmd(RenderWorker& worker) : m_worker(worker) {}
    void run() override { m_worker.waitAndWork(); }

private:
    RenderWorker& m_worker;
};

RenderWorker* RenderWorker::take()
{
    ParkedSet& set = parkedSet();
    try {
        {
            std::lock_guard hold(set.lock);
            if (!set.workers.empty()) {
                RenderWorker* worker = set.workers.back();
                set.workers.pop_back();
                return worker;
            }
            // Room for every worker there is, so that parking never allocates.
            set.workers.reserve(set.workers.capacity() + 1);
        }
        std::unique_ptr<RenderWorker> worker(new RenderWorker);
        std::unique_ptr<Thread> thread(RealTimeFactory::instance()->createThread(new RenderWorkerCmd(*worker)));
        if (!thread->isStarted())
            return nullptr;   // deleting the Thread deletes the command it never ran
        worker->m_thread = thread.release();
        return worker.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void RenderWorker::park(RenderWorker* worker)
{
    ParkedSet& set = parkedSet();
    std::lock_guard hold(set.lock);
    set.workers.push_back(worker);
}

void RenderWorker::serve(JobCall& call, int index, bool setIdealProcessor, int priority)
{
    if (setIdealProcessor)
        m_thread->setIdealProcessor(index);
    m_thread->setPriority(priority);
    call.workerJoins();
    std::lock_guard hold(m_lock);
    m_call = &call;
    m_index = index;
    m_wake.notify_one();
}

void RenderWorker::waitAndWork()
{
    for (;;) {
        JobCall* call = nullptr;
        int index = 0;
        {
            std::unique_lock hold(m_lock);
            m_wake.wait(hold, [this] { return m_call != nullptr; });
            call = m_call;
            index = m_index;
            m_call = nullptr;
        }
        workOnJobs(call->jobs(), index);
        call->workerEnded();
    }
}

} // namespace vn::e3d
