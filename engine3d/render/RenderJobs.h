// Render jobs: the small fork-join job system of the renderer and the tile rendering built on
// it. The caller fills a JobList, runJobs wakes one worker thread per processor, each worker
// pops jobs until the list is empty (in the renderer's floating-point mode), and runJobs returns
// when every worker is done with the list. The worker threads are not started per call: a
// worker stays parked between calls and serves one call at a time (RenderWorkers.h), so calls
// on several threads at once, and jobs that call runJobs, each get workers of their own.
// renderTiles cuts a picture into a grid of tiles (the tile edge grows with the scene's
// complexity; at least five tiles per worker so that workers finishing early take more work)
// and renders each tile's depth quadtree through the render tree, worker i with its own sampler
// state and chunk pool i + 1.
#pragma once

#include "core/ValueTypes.h"
#include "engine3d/OneShotHeap.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace vn {
class CriticalSection;
class Picture24;
} // namespace vn

namespace vn::e3d {

class SceneSetup;
struct RenderParams;

// A job of a JobList. Jobs live in the list's arena and are never deleted one by one, so a job
// class has no destructor work.
class Job {
public:
    virtual void run(int workerIndex) = 0;

    Job* next = nullptr;

protected:
    ~Job() = default;
};

class JobList {
public:
    // Empty, with its arena "jobs" over the calling thread's pool (pool 0).
    JobList();
    // Frees every job with the arena.
    ~JobList();
    JobList(const JobList&) = delete;
    JobList& operator=(const JobList&) = delete;

    void push(Job* job);
    // The job last pushed, or null; null for every call once the list was abandoned.
    Job* pop();
    OneShotHeap& heap() { return m_jobs; }
    // Constructs a job in the arena (std::bad_alloc when it has no memory).
    template <class T, class... Args>
    T* make(Args&&... args)
    {
        void* memory = m_jobs.allocate(sizeof(T), alignof(T) > 16 ? alignof(T) : 16);
        if (!memory)
            throw std::bad_alloc();
        return new (memory) T(std::forward<Args>(args)...);
    }
    // Stops every worker after its current job (a job failed).
    void abandon() { m_abandoned = true; }
    bool abandoned() const { return m_abandoned; }

private:
    Job* m_head = nullptr;
    std::unique_ptr<CriticalSection> m_lock;
    OneShotHeap m_jobs;
    std::atomic<bool> m_abandoned{false};
};

// The workers of a call that wants that many: all of them, but under an address-space limit
// (platform/sys/AddressSpace.h) no more than an eighth of the limit holds the stacks of (at
// least one), so that their reservations never take the room of the program's real memory.
int workersWithinAddressSpace(int wanted);

// Runs every job of the list on workersWithinAddressSpace(workerCount) worker threads of its own (worker indexes
// firstWorkerIndex on, each set for this call to prefer the processor of its index when asked
// and to run at the caller's priority) and returns when every job it took has ended. A worker
// whose job throws logs it and abandons the list. Jobs of workers the platform refused to start
// are run on the calling thread under a refused worker's index.
void runJobs(JobList& jobs, int workerCount, int firstWorkerIndex, bool setIdealProcessor);

// The tile grid of a picture.
struct TileGrid {
    int edge = 0;      // the tile edge chosen from the complexity class
    int columns = 0;
    int rows = 0;

    int count() const { return columns * rows; }
    // Column boundaries round j x W / columns to nearest, so neighbours share no column and leave
    // no gap (likewise rows).
    PosDims tile(const Dims& picture, int row, int column) const;
};

// 64 pixels for class 0, 92 for class 1, 160 for the others.
int tileEdgeFor(int complexity);
// Whole tiles of the edge, then refined across the dimension whose tiles are larger (ties add a
// row) until every worker has five (one tile for one worker).
TileGrid tileGridFor(const Dims& picture, int complexity, int workerCount);

// Renders the scene into the whole picture (which must stay alive and unchanged in size) and
// returns when it is complete.
void renderTiles(SceneSetup& scene, const RenderParams& params, int workerCount, float colourScale,
                 Picture24* picture);

} // namespace vn::e3d
