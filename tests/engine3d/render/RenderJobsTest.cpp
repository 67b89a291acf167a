// Render jobs: the tile grid (edges by complexity class, refinement to five tiles per worker,
// exact multiples, boundaries without gaps), the fork-join job system (every job once, worker
// indexes, the workers' floating-point mode and the caller's left alone, a failing job; parked
// workers: two callers at once, nested calls, many calls in a row at the caller's priority, the
// calls after a failed one), and the lamp entries of a scene.
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/shading/LampEntries.h"
#include "engine3d/render/RenderJobs.h"

#include "engine3d/BuiltinShapes.h"
#include "engine3d/LightSource.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"

#include "platform/sys/Thread.h"
#include "tests/engine3d/Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vn::e3d {
namespace {

struct GridCase {
    Dims picture;
    int complexity;
    int workers;
    int edge, columns, rows;
};

TEST(TileGrid, EdgesByComplexityAndRefinementToFiveTilesPerWorker)
{
    const GridCase cases[] = {
        {{640, 480}, 0, 1, 64, 10, 8},     // 64-pixel tiles, exact multiples gain no tile
        {{640, 480}, 1, 1, 92, 7, 6},
        {{640, 480}, 2, 1, 160, 4, 3},
        {{640, 480}, 3, 1, 160, 4, 3},
        {{640, 480}, 2, 2, 160, 4, 3},     // 10 tiles needed, 12 there
        {{640, 480}, 2, 4, 160, 5, 4},     // 4 x 3, then a row on the tie, then a column: 20
        {{640, 480}, 2, 8, 160, 7, 6},
        {{1920, 1080}, 2, 8, 160, 12, 7},
        {{1, 1}, 0, 1, 64, 1, 1},
        {{64, 64}, 0, 1, 64, 1, 1},
        {{65, 64}, 0, 1, 64, 2, 1},
    };
    for (const GridCase& c : cases) {
        const TileGrid grid = tileGridFor(c.picture, c.complexity, c.workers);
        EXPECT_EQ(grid.edge, c.edge) << c.picture.width << " class " << c.complexity;
        EXPECT_EQ(grid.columns, c.columns) << c.picture.width << " class " << c.complexity << " x" << c.workers;
        EXPECT_EQ(grid.rows, c.rows) << c.picture.width << " class " << c.complexity << " x" << c.workers;
    }
    for (int workers = 2; workers <= 16; ++workers)
        for (int complexity = 0; complexity < 4; ++complexity)
            EXPECT_GE(tileGridFor({640, 480}, complexity, workers).count(), 5 * workers);
}

TEST(TileGrid, TilesCoverThePictureWithoutGapOrOverlap)
{
    for (Dims picture : {Dims{640, 480}, Dims{1920, 1080}, Dims{333, 97}, Dims{7, 5}}) {
        const TileGrid grid = tileGridFor(picture, 2, 7);
        std::vector<int> covered(std::size_t(picture.width) * picture.height, 0);
        for (int row = 0; row < grid.rows; ++row) {
            int width = 0;
            for (int column = 0; column < grid.columns; ++column) {
                const PosDims tile = grid.tile(picture, row, column);
                width += tile.cx;
                for (int y = tile.y; y < tile.y + tile.cy; ++y)
                    for (int x = tile.x; x < tile.x + tile.cx; ++x)
                        ++covered[std::size_t(y) * picture.width + x];
            }
            EXPECT_EQ(width, picture.width);
        }
        for (int count : covered)
            ASSERT_EQ(count, 1) << picture.width << " x " << picture.height;
    }
}

// Records which worker ran it and in which floating-point mode.
class RecordingJob : public Job {
public:
    RecordingJob(int id, std::vector<int>& workerOf, std::vector<uint32_t>& modeOf)
        : m_id(id), m_workerOf(workerOf), m_modeOf(modeOf)
    {
    }
    void run(int workerIndex) override
    {
        m_workerOf[std::size_t(m_id)] = workerIndex;
        m_modeOf[std::size_t(m_id)] = currentFloatMode();
    }

private:
    int m_id;
    std::vector<int>& m_workerOf;
    std::vector<uint32_t>& m_modeOf;
};

TEST(RunJobs, EveryJobRunsOnceOnAWorkerInTheRenderModeAndTheCallersModeStays)
{
    const uint32_t callerMode = currentFloatMode();
    for (int workers : {1, 3, 8}) {
        const int count = 200;
        std::vector<int> workerOf(count, -1);
        std::vector<uint32_t> modeOf(count, 0);
        {
            JobList jobs;
            for (int i = 0; i < count; ++i)
                jobs.push(jobs.make<RecordingJob>(i, workerOf, modeOf));
            runJobs(jobs, workers, 2, workers > 1);
            EXPECT_EQ(jobs.pop(), nullptr);
        }
        for (int i = 0; i < count; ++i) {
            EXPECT_GE(workerOf[std::size_t(i)], 2);
            EXPECT_LT(workerOf[std::size_t(i)], 2 + workers);
            EXPECT_EQ(modeOf[std::size_t(i)] & 0xFFC0u, kRenderFloatMode & 0xFFC0u);
        }
        EXPECT_EQ(currentFloatMode(), callerMode);
    }
}

TEST(RunJobs, AnEmptyListEndsAtOnceAndTheStackGivesTheLastPushedFirst)
{
    JobList empty;
    runJobs(empty, 4, 0, true);
    std::vector<int> workerOf(2, -1);
    std::vector<uint32_t> modeOf(2, 0);
    JobList jobs;
    RecordingJob* first = jobs.make<RecordingJob>(0, workerOf, modeOf);
    RecordingJob* second = jobs.make<RecordingJob>(1, workerOf, modeOf);
    jobs.push(first);
    jobs.push(second);
    EXPECT_EQ(jobs.pop(), second);
    EXPECT_EQ(jobs.pop(), first);
    EXPECT_EQ(jobs.pop(), nullptr);
}

class ThrowingJob : public Job {
public:
    explicit ThrowingJob(std::atomic<int>& ran) : m_ran(ran) {}
    void run(int) override
    {
        ++m_ran;
        throw std::runtime_error("no memory left");
    }

private:
    std::atomic<int>& m_ran;
};

// Runs a list of 50 failing jobs; true when the list ends abandoned.
bool runFailingJobs(int workers, std::atomic<int>& ran)
{
    JobList jobs;
    for (int i = 0; i < 50; ++i)
        jobs.push(jobs.make<ThrowingJob>(ran));
    runJobs(jobs, workers, 0, workers > 2);
    return jobs.abandoned();
}

TEST(RunJobs, AFailingJobIsLoggedAndAbandonsTheRestOfTheList)
{
    testing::FatalLogCapture log;
    std::atomic<int> ran{0};
    EXPECT_TRUE(runFailingJobs(2, ran));
    EXPECT_GE(ran.load(), 1);
    EXPECT_LE(ran.load(), 2);   // each worker stops at its first failure
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().find("runJobs : a job failed"), std::string::npos);
}

// ---- workers parked between calls ---------------------------------------------------------

// Holds every arriving job until `expected` jobs wait together; false when they never do
// (a minute is far beyond any load: only workers shared between calls would miss it).
class Gathering {
public:
    explicit Gathering(int expected) : m_expected(expected) {}
    bool arrive()
    {
        std::unique_lock hold(m_lock);
        if (++m_arrived == m_expected)
            m_all.notify_all();
        return m_all.wait_for(hold, std::chrono::minutes(1), [this] { return m_arrived >= m_expected; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_all;
    int m_expected;
    int m_arrived = 0;
};

// What one job saw: the worker index, the thread, the thread's priority, whether all gathered.
struct JobSight {
    int worker = -1;
    uint32_t thread = 0;
    int priority = 99;
    bool gathered = false;
    std::atomic<bool> finished{false};
};

class SightJob : public Job {
public:
    SightJob(JobSight& sight, Gathering* gathering) : m_sight(sight), m_gathering(gathering) {}
    void run(int workerIndex) override
    {
        m_sight.worker = workerIndex;
        m_sight.thread = plat::currentThreadId();
        m_sight.priority = plat::currentThreadPriority();
        m_sight.gathered = !m_gathering || m_gathering->arrive();
        m_sight.finished = true;
    }

private:
    JobSight& m_sight;
    Gathering* m_gathering;
};

// Runs one job per sight on `workers` workers from index `first`.
void runSightJobs(std::vector<JobSight>& sights, int workers, int first, Gathering* gathering)
{
    JobList jobs;
    for (JobSight& sight : sights)
        jobs.push(jobs.make<SightJob>(sight, gathering));
    runJobs(jobs, workers, first, true);
}

TEST(RunJobs, CallersOnTwoThreadsAtOnceEachGetWorkersOfTheirOwn)
{
    const int workers = 4;
    // Every job waits for all the jobs of both calls, so each call's workers run at the same time
    // as the other's; one worker serving both calls would leave the gathering short.
    Gathering gathering(2 * workers);
    std::vector<JobSight> first(workers), second(workers);
    std::thread other([&] { runSightJobs(second, workers, 3, &gathering); });
    runSightJobs(first, workers, 0, &gathering);
    other.join();
    std::set<uint32_t> firstThreads, secondThreads;
    std::set<int> firstIndexes, secondIndexes;
    for (int i = 0; i < workers; ++i) {
        EXPECT_TRUE(first[i].gathered && second[i].gathered);
        EXPECT_TRUE(first[i].finished && second[i].finished);
        firstThreads.insert(first[i].thread);
        secondThreads.insert(second[i].thread);
        firstIndexes.insert(first[i].worker);
        secondIndexes.insert(second[i].worker);
    }
    EXPECT_EQ(firstIndexes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(secondIndexes, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(firstThreads.size() + secondThreads.size(), 2u * workers);
    for (uint32_t thread : firstThreads)
        EXPECT_EQ(secondThreads.count(thread), 0u);
}

class NestingJob : public Job {
public:
    explicit NestingJob(std::atomic<int>& ranInner) : m_ranInner(ranInner) {}
    void run(int) override
    {
        std::vector<JobSight> sights(6);
        runSightJobs(sights, 2, 0, nullptr);
        for (const JobSight& sight : sights)
            if (sight.finished && sight.thread != plat::currentThreadId())
                ++m_ranInner;
    }

private:
    std::atomic<int>& m_ranInner;
};

TEST(RunJobs, AJobThatRunsJobsGetsOtherWorkersThanItsOwn)
{
    // Each of the three jobs runs six jobs on two workers; handing it a busy worker (its own)
    // would never end.
    std::atomic<int> ranInner{0};
    JobList jobs;
    for (int i = 0; i < 3; ++i)
        jobs.push(jobs.make<NestingJob>(ranInner));
    runJobs(jobs, 3, 0, false);
    EXPECT_EQ(ranInner.load(), 3 * 6);
}

TEST(RunJobs, ManyCallsInARowReuseTheirThreadsAtTheCallersPriority)
{
    // The caller's priority is read at each call: callers of two priorities take turns.
    std::set<uint32_t> threads;
    for (int call = 0; call < 100; ++call) {
        const int priority = call % 2 ? plat::threadPriorityHighest : plat::threadPriorityBelowNormal;
        std::vector<JobSight> sights(24);
        std::atomic<bool> go{false};
        plat::Thread caller([&] {
            while (!go)
                plat::sleepMilliseconds(0);
            runSightJobs(sights, 8, 0, nullptr);
        });
        caller.setPriority(priority);
        go = true;
        caller.join();
        for (const JobSight& sight : sights) {
            ASSERT_TRUE(sight.finished) << "call " << call;
            EXPECT_EQ(sight.priority, priority) << "call " << call;
            ASSERT_GE(sight.worker, 0);
            ASSERT_LT(sight.worker, 8);
            threads.insert(sight.thread);
        }
    }
    // Threads started per call would be hundreds; parked workers are reused (other tests of this
    // program may have needed more at once).
    EXPECT_LE(threads.size(), 32u);
}

TEST(RunJobs, WorkersAfterAFailedCallRunTheNextCallWhole)
{
    testing::FatalLogCapture log;
    std::atomic<int> ran{0};
    EXPECT_TRUE(runFailingJobs(8, ran));
    EXPECT_LE(ran.load(), 8);
    const int count = 100;
    std::vector<int> workerOf(count, -1);
    std::vector<uint32_t> modeOf(count, 0);
    JobList jobs;
    for (int i = 0; i < count; ++i)
        jobs.push(jobs.make<RecordingJob>(i, workerOf, modeOf));
    runJobs(jobs, 8, 0, true);
    for (int i = 0; i < count; ++i) {
        EXPECT_GE(workerOf[std::size_t(i)], 0);
        EXPECT_EQ(modeOf[std::size_t(i)] & 0xFFC0u, kRenderFloatMode & 0xFFC0u);
    }
}

// ---- lamp entries --------------------------------------------------------------------------

struct LampScene {
    LampScene()
    {
        top = universe.newObject("TOP", false);
        light = universe.newLightSource(true);
        lamp = createNamedObject(&universe, "LAMP", nullptr);
        lamp->lightRef.setLight(light);
        lamp->lightRef.setIntensity(2);
        light->range = 10;
    }
    std::vector<SpotLight*> collect()
    {
        entries.clear();
        collectLampEntries(entries, top, nullptr, kIdentityTransform, kIdentityTransform);
        std::vector<SpotLight*> out;
        for (Node* node = entries.first(); node; node = entries.after(node))
            out.push_back(static_cast<SpotLight*>(node));
        return out;
    }
    Universe universe;
    objet* top;
    objet* lamp;
    LightSource* light;
    NodeList entries;
};

TEST(LampEntries, AShadowCastingLampSplitsIntoItsSoftAndShadowedShares)
{
    LampScene s;
    TovColor* yellow = s.universe.newColor("YELLOW", nullptr);
    yellow->setColor({1, 1, 0});
    SO* part = s.top->createPlacedSO({1, 2, 3}, {0, 0, 0}, {1, 1, 1}, 1, s.lamp);
    part->setColor(yellow);
    struct Case {
        uint8_t shadows;
        float soft;
        std::vector<std::pair<float, uint8_t>> shares;   // share, shadow flag
    };
    const Case cases[] = {
        {1, 0.25f, {{0.25f, 0}, {0.75f, 1}}},
        {1, 0, {{1, 1}}},
        {0, 0.25f, {{0.75f, 0}}},
    };
    for (const Case& c : cases) {
        s.light->setShadowsCasting(c.shadows);
        s.light->softRatio = c.soft;
        const std::vector<SpotLight*> got = s.collect();
        ASSERT_EQ(got.size(), c.shares.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i]->colour.x, 2 * c.shares[i].first);   // yellow x intensity 2 x share
            EXPECT_FLOAT_EQ(got[i]->colour.y, 2 * c.shares[i].first);
            EXPECT_EQ(got[i]->colour.z, 0);
            EXPECT_EQ(got[i]->shadow, c.shares[i].second);
            EXPECT_EQ(got[i]->spot, 1);
            EXPECT_EQ(got[i]->parameters, s.light);
            EXPECT_FLOAT_EQ(got[i]->position.x, 1);
            EXPECT_FLOAT_EQ(got[i]->position.z, 3);
            EXPECT_FLOAT_EQ(got[i]->range, 10);
        }
    }
    s.light->setLighting(0);
    EXPECT_TRUE(s.collect().empty());
}

TEST(LampEntries, ARangeFollowsTheScaleAboveTheLampsOwnPart)
{
    LampScene s;
    // A part scaled by 2 directly under the shown object keeps the range.
    s.top->createPlacedSO({0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 2, s.lamp);
    std::vector<SpotLight*> got = s.collect();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0]->range, 10, 1e-4);
    // The object holding that part placed with scale 2 by its parent: the range doubles.
    LampScene t;
    objet* holder = createNamedObject(&t.universe, "HOLDER", nullptr);
    holder->createPlacedSO({0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 2, t.lamp);
    t.top->createPlacedSO({0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 2, holder);
    got = t.collect();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0]->range, 20, 1e-4);
}

TEST(LampEntries, ObjectsWithoutLampsAddNothing)
{
    LampScene s;
    objet* plain = createNamedObject(&s.universe, "PLAIN", nullptr);
    s.top->createSO(plain);
    EXPECT_TRUE(s.collect().empty());
    s.top->createSO(s.lamp);
    EXPECT_EQ(s.collect().size(), 1u);
}

} // namespace
} // namespace vn::e3d
