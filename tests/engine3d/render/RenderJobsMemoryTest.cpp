// A render worker whose job runs out of memory reports it in the fatal log and abandons the
// list, without needing memory to say so: nothing escapes the worker (on a worker thread that
// would terminate the program). It runs in a process of its own, whose end the test reads.
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderWorkers.h"

#include "support/ChildProcess.h"
#include "support/FailingAllocations.h"
#include "support/FatalLogCapture.h"

#include <gtest/gtest.h>

#include <new>

namespace vn::e3d {
namespace {

class JobShortOfMemory : public Job {
public:
    void run(int) override
    {
        vn::testing::failAllocationsOnThisThread();
        throw std::bad_alloc();
    }
};

TEST(RenderJobsMemory, AJobShortOfMemoryIsLoggedAndTheProgramGoesOn)
{
    vn::testing::FatalLogCapture log;
    const int status = vn::testing::runInChild({}, [] {
        JobList jobs;
        jobs.push(jobs.make<JobShortOfMemory>());
        jobs.push(jobs.make<JobShortOfMemory>());
        // What a render worker's thread runs (a failure let out of it would terminate the
        // program; here it would end the child with childThrew).
        workOnJobs(jobs, 0);
        vn::testing::allowAllocations();
        return jobs.abandoned() ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "-1: the program was terminated";
    EXPECT_EQ(log.lines(), std::vector<std::string>{"runJobs : a job failed, the render is abandoned: std::bad_alloc"});
}

} // namespace
} // namespace vn::e3d
