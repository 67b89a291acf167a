// Render workers: the threads on which runJobs runs its jobs. A worker started for a call is not
// ended when the call returns but parked, waiting for its next call; starting a thread per
// worker and frame cost more than a small frame's tiles. Each worker serves one call at a time:
// a call takes workers from the parked set under its lock, and only when none is parked is a
// new one started (so callers on several threads at once, or a job that itself calls runJobs,
// get workers of their own). The set grows to the most workers busy at once and never shrinks.
// Parked workers and their set are never destroyed: a parked thread touches nothing but its own
// record while it waits, so the process ends with it waiting, whatever the order in which static
// objects are destroyed.
#pragma once

#include <condition_variable>
#include <mutex>

namespace vn {
class Thread;
} // namespace vn

namespace vn::e3d {

class JobList;

// Runs the list's jobs until it is empty, in the renderer's floating-point mode; a job that
// throws is logged and abandons the list (RenderJobs.cpp).
void workOnJobs(JobList& jobs, int workerIndex);

// One runJobs call as its workers see it: the list, and how many of them are still working.
class JobCall {
public:
    explicit JobCall(JobList& jobs) : m_jobs(jobs) {}
    JobList& jobs() { return m_jobs; }
    // Called before a worker is handed the call.
    void workerJoins();
    // The worker's last touch of the call.
    void workerEnded();
    // Returns once every worker that joined has ended.
    void waitForWorkers();

private:
    JobList& m_jobs;
    std::mutex m_lock;
    std::condition_variable m_ended;
    int m_working = 0;
};

class RenderWorker {
public:
    // A parked worker, or a new one when none is parked; null (nothing logged) when the platform
    // refused the thread.
    static RenderWorker* take();
    // Puts a worker whose call has ended back into the parked set.
    static void park(RenderWorker* worker);

    // Sets the thread's priority (and ideal processor = index when asked), then wakes it to work
    // on the call under the index.
    void serve(JobCall& call, int index, bool setIdealProcessor, int priority);

private:
    RenderWorker() = default;
    friend class RenderWorkerCmd;
    void waitAndWork();

    Thread* m_thread = nullptr;     // never deleted: the thread never ends
    std::mutex m_lock;
    std::condition_variable m_wake;
    JobCall* m_call = nullptr;      // set by serve, taken by the thread
    int m_index = 0;
};

} // namespace vn::e3d
