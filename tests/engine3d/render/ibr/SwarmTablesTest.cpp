// The jitter table, the reconstruction kernel set and the tile depth grid: built once when eight
// workers ask at the same time, the seeded cells and the spread of the table, the kernel levels,
// sizes and footprints.
#include "engine3d/render/ibr/SwarmTables.h"

#include "platform/sys/RuntimeRandom.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace vn::e3d;

// Runs the body on eight threads released together; answers what each returned.
template <class T>
std::vector<T> onEightWorkersAtOnce(T (*body)())
{
    constexpr int kWorkers = 8;
    std::barrier start(kWorkers);
    std::vector<T> results(kWorkers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkers; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            results[std::size_t(i)] = body();
        });
    for (auto& thread : threads)
        thread.join();
    return results;
}

float unit(int32_t draw) { return float(double(draw) * double(3.0518509e-05f)); }

TEST(JitterTable, BuiltOnceForEightWorkersAskingTogether)
{
    const auto tables = onEightWorkersAtOnce<const JitterTable*>([] { return jitterTable(); });
    for (const JitterTable* table : tables)
        EXPECT_EQ(table, tables[0]);
    EXPECT_EQ(jitterTableBuilds(), 1);
    EXPECT_EQ(jitterTable(), tables[0]);
}

TEST(JitterTable, TwoBuildsOnTwoThreadsAreIdenticalToTheShared)
{
    auto first = std::make_unique<JitterTable>(), second = std::make_unique<JitterTable>();
    std::thread a([&] { buildJitterTable(*first); }), b([&] { buildJitterTable(*second); });
    a.join();
    b.join();
    EXPECT_EQ(std::memcmp(first.get(), second.get(), sizeof(JitterTable)), 0);
    EXPECT_EQ(std::memcmp(first.get(), jitterTable(), sizeof(JitterTable)), 0);
}

TEST(JitterTable, SeededCellsTakeTheGeneratorsFirstNumbers)
{
    const JitterTable& table = *jitterTable();
    plat::runtimeSrand(5);
    std::vector<float> draws;
    for (int i = 0; i < 2 * 32 + 2; ++i)
        draws.push_back(unit(plat::runtimeRand()));
    // Row 0: the even columns, two numbers each, in order; row 2 begins at column 1.
    EXPECT_EQ(table.cell(0, 0)[0], draws[0]);
    EXPECT_EQ(table.cell(0, 0)[1], draws[1]);
    EXPECT_EQ(table.cell(0, 2)[0], draws[2]);
    EXPECT_EQ(table.cell(0, 62)[1], draws[63]);
    EXPECT_EQ(table.cell(2, 1)[0], draws[64]);
    EXPECT_EQ(table.cell(2, 1)[1], draws[65]);
    EXPECT_NE(table.cell(0, 1)[0], draws[2]);
    EXPECT_EQ(draws[0], float(54 * double(3.0518509e-05f)));   // 5 x 214013 + 2531011 = 3601076: bits 16-30 are 54
}

TEST(JitterTable, EveryCellFilledAndPointsKeptApartAcrossTheSeams)
{
    const JitterTable& table = *jitterTable();
    auto point = [&](int row, int column) {
        const float* cell = table.cell((row + 64) % 64, (column + 64) % 64);
        return std::pair<float, float>{float(column) + cell[0], float(row) + cell[1]};
    };
    float nearest = 1e9f, nearestAtSeams = 1e9f;
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column) {
            const float* cell = table.cell(row, column);
            ASSERT_TRUE(cell[0] >= 0 && cell[0] <= 1 && cell[1] >= 0 && cell[1] <= 1) << row << "," << column;
            const auto p = point(row, column);
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    if (!i && !j)
                        continue;
                    const auto q = point(row + i, column + j);
                    const float d = std::hypot(q.first - p.first, q.second - p.second);
                    nearest = std::min(nearest, d);
                    if (row + i < 0 || row + i > 63 || column + j < 0 || column + j > 63)
                        nearestAtSeams = std::min(nearestAtSeams, d);
                }
        }
    // Random points in unit cells come within 0.01 of each other many times over 4,096 cells.
    EXPECT_GT(nearest, 0.1f);
    EXPECT_GT(nearestAtSeams, 0.1f);
}

TEST(ReconstructionKernels, BuiltOnceForEightWorkersAskingTogether)
{
    const auto kernels = onEightWorkersAtOnce<const SplatKernel*>([] { return &reconstructionKernel(1.0f); });
    for (const SplatKernel* kernel : kernels)
        EXPECT_EQ(kernel, kernels[0]);
    EXPECT_EQ(reconstructionKernelBuilds(), 1);
}

TEST(ReconstructionKernels, LevelsRadiiAndSizes)
{
    struct Case {
        float radius;
        float levelRadius;
        int n;
    };
    const Case cases[] = {{-1.0f, 0.0f, 7},  {0.04f, 0.0f, 7}, {0.05f, 0.1f, 7}, {0.9f, 0.9f, 7},
                          {1.0f, 1.0f, 5},  {1.95f, 1.9f, 5}, {40.0f, 1.9f, 5}, {NAN, 0.0f, 7}};
    for (const Case& c : cases) {
        const SplatKernel& kernel = reconstructionKernel(c.radius);
        EXPECT_FLOAT_EQ(kernel.radius, c.levelRadius) << c.radius;
        EXPECT_EQ(kernel.n, c.n) << c.radius;
    }
    const SplatKernel& zero = reconstructionKernel(0);
    for (int r = 0; r < zero.n; ++r)
        for (int c = 0; c < zero.n; ++c)
            EXPECT_EQ(zero.at(r, c).count, 0);
}

TEST(ReconstructionKernels, FootprintsOfRadiusOneAndTheWidest)
{
    // Level 10 (R = 1): the centre position reaches its own pixel with weight 1; the four
    // neighbours at distance 1 weigh 0 and are dropped.
    const SplatKernel& one = reconstructionKernel(1.0f);
    const SplatFootprint& centre = one.at(2, 2);
    ASSERT_EQ(centre.count, 1);
    EXPECT_EQ(centre.offsets[0], 0);
    EXPECT_FLOAT_EQ(centre.weights[0], 1.0f);

    // Level 19 (R = 1.9): nothing beyond two pixels; entries in the order dx outer, dy inner.
    const SplatKernel& widest = reconstructionKernel(1.9f);
    for (int r = 0; r < widest.n; ++r)
        for (int c = 0; c < widest.n; ++c) {
            const SplatFootprint& f = widest.at(r, c);
            ASSERT_GT(f.count, 4);
            int previous = -1000;
            for (int i = 0; i < f.count; ++i) {
                const int dy = int(std::lround(f.offsets[i] / 108.0));
                const int dx = f.offsets[i] - dy * 108;
                EXPECT_LE(std::abs(dx), 2);
                EXPECT_LE(std::abs(dy), 2);
                EXPECT_GE(f.weights[i], kFootprintThreshold);
                const int order = dx * 8 + dy;
                EXPECT_GT(order, previous);
                previous = order;
            }
        }
    // The top-left position (-0.4, -0.4) weighs its own pixel by the filter at 0.566.
    const SplatFootprint& corner = widest.at(0, 0);
    const float expected = float((std::cos(std::hypot(0.4, 0.4) * 3.14159265 / 1.9) + 1) / 2);
    bool found = false;
    for (int i = 0; i < corner.count; ++i)
        if (corner.offsets[i] == 0) {
            EXPECT_NEAR(corner.weights[i], expected, 1e-5f);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST(TileDepthGrid, FillSetsEveryCell)
{
    TileDepthGrid grid;
    grid.fill(-5.0f);
    grid.fill(1e20f);
    int set = 0;
    for (int i = 0; i < kDepthGridSide * kDepthGridSide; ++i)
        set += grid.cells()[i] == 1e20f;
    EXPECT_EQ(set, 11664);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grid.cells()) % 32, 0u);
}

} // namespace
