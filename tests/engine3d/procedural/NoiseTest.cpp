#include "engine3d/NoiseGenerator.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/Universe.h"
#include "engine3d/procedural/Parameterizers.h"
#include "engine3d/procedural/PerlinNoise.h"
#include "engine3d/procedural/ProjectionParmizers.h"
#include "engine3d/procedural/SolidTextureComponents.h"
#include "engine3d/procedural/Waveforms.h"

#include "engine3d/EngineContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace vn::e3d {
namespace {

Perlin3DNoiseFunction& readyNoise()
{
    sharedPerlinNoise().initTables();
    return sharedPerlinNoise();
}

TEST(PerlinNoise, TablesComeFromTheEngineGeneratorSeeded24)
{
    // The permutation's first swap, recomputed from the generator's own recurrence.
    uint32_t state = 24;
    auto draw = [&state] {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    };
    std::vector<int> permutation(4096);
    for (int i = 0; i < 4096; ++i)
        permutation[i] = i;
    for (int i = 0; i < 4096; ++i)
        std::swap(permutation[i], permutation[draw() % 4096]);
    Perlin3DNoiseFunction& noise = readyNoise();
    for (int i : {0, 1, 17, 2048, 4095})
        EXPECT_EQ(noise.permutationAt(i), permutation[i]) << i;
    for (int i : {0, 100, 4095}) {
        const float* g = noise.gradientAt(i);
        EXPECT_NEAR(g[0] * g[0] + g[1] * g[1] + g[2] * g[2], 1, 1e-5);
        EXPECT_EQ(g[3], 0);
    }
    // A second table built from the same seed is the same.
    Perlin3DNoiseFunction again(24);
    again.initTables();
    EXPECT_EQ(again.evaluate(1.3f, -2.7f, 0.45f), noise.evaluate(1.3f, -2.7f, 0.45f));
}

TEST(PerlinNoise, ValuesAtChosenPoints)
{
    Perlin3DNoiseFunction& noise = readyNoise();
    const float integers[][3] = {{0, 0, 0}, {3, -7, 12}, {-4096, 1, 2}};
    for (auto& p : integers)
        EXPECT_EQ(noise.evaluate(p[0], p[1], p[2]), 0.5f);
    // The pattern repeats every 4096 units, negative cells included.
    EXPECT_FLOAT_EQ(noise.evaluate(-1.25f, 0.5f, 2.75f), noise.evaluate(4094.75f, 0.5f, 2.75f));
    alignas(16) float xs[8], ys[8], zs[8], out[8];
    for (int i = 0; i < 8; ++i) {
        xs[i] = 0.37f * float(i) - 1.1f;
        ys[i] = 1.9f - 0.41f * float(i);
        zs[i] = 0.23f * float(i * i);
    }
    noise.evaluate4(xs, ys, zs, 7, out);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(out[i], noise.evaluate(xs[i], ys[i], zs[i])) << i;
        lowest = std::min(lowest, out[i]);
        highest = std::max(highest, out[i]);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, 1);
    EXPECT_LT(lowest, highest);   // noise, not a constant
}

TEST(PerlinNoise, HarmonicCountsAndModulatorFactors)
{
    Perlin3DNoiseFunction& noise = readyNoise();
    struct Row {
        int16_t count;
        float factor, decay;
        int16_t active;
    };
    const Row rows[] = {{10, 2, 0.5f, 10}, {10, 10, 0.001f, 4}, {1, 2, 0.5f, 1}, {3, 1, 1, 3}};
    for (const Row& row : rows) {
        HarmonicSeries series(&noise, row.count, row.factor, row.decay);
        EXPECT_EQ(series.activeCount, row.active) << row.count << " " << row.factor;
    }
    HarmonicSeries single(&noise, 1, 2, 0.5f);
    EXPECT_EQ(single.normalizer, 1);
    alignas(16) float x[4] = {0.3f, 1.7f, -2.2f, 5}, y[4] = {0.1f, 0.2f, 0.3f, 0.4f}, z[4] = {2, 1, 0, -1}, out[4];
    Vect3 frequencies{2, 0.5f, 3};
    single.evaluate(x, y, z, frequencies, 4, out);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(out[i], noise.evaluate(x[i] * 2, y[i] * 0.5f, z[i] * 3));

    Modulator3D modulator(&noise, 4, 1);
    EXPECT_TRUE(modulator.active);
    EXPECT_FLOAT_EQ(modulator.lowFactor, 0.5f);
    EXPECT_FLOAT_EQ(modulator.highFactor, 2);
    EXPECT_FALSE(Modulator3D(&noise, 1, 1).active);
}

TEST(Waveforms, KindsByNameAndTheirValues)
{
    struct Row {
        const char* name;
        float t, value;
    };
    const Row rows[] = {
        {"Triangle", 0.25f, 0.5f}, {"Square", 0.25f, 0}, {"Square", 0.75f, 1}, {"IncrRamp", 0.999f, 0.999f},
        {"IncrRamp", 1, 0}, {"DecrRamp", 0, 1}, {"sinus", 0, 0}, {"SINUS", 0.5f, 1}, {"Saw", 0.25f, 0.5f},
        {"triangle", 0, 0}, {"Square", 0, 0},
    };
    for (const Row& row : rows) {
        std::unique_ptr<WaveformGenerator> wave(makeWaveform(row.name, 1, 0));
        alignas(16) float t[4] = {row.t, row.t, row.t, row.t}, out[4] = {0.25f, 0.25f, 0.25f, 0.25f};
        wave->generate(t, 1, 2, out);
        // The sine comes from a cosine polynomial good to 5e-4.
        EXPECT_NEAR(out[0], 0.25f + 2 * row.value, 1e-3) << row.name << " at " << row.t;
    }
    std::unique_ptr<WaveformGenerator> clamped(makeWaveform("Triangle", 0, 0.7f));
    EXPECT_EQ(clamped->frequency, 0.001f);
    EXPECT_EQ(clamped->phase, 0.5f);
    std::unique_ptr<WaveformGenerator> high(makeWaveform("Triangle", 5000, -2));
    EXPECT_EQ(high->frequency, 1000);
    EXPECT_EQ(high->phase, -0.5f);
    EXPECT_STREQ(std::unique_ptr<WaveformGenerator>(makeWaveform("Saw", 1, 0))->getName(), "Sinus");
}

TEST(Parameterizers, KindsByNameIgnoringCase)
{
    alignas(16) float x[4] = {3, 0, 1, 0}, y[4] = {4, 0, 0, 0}, z[4] = {0, 2, 0, 0}, out[4];
    struct Row {
        const char* name;
        float first;
    };
    const Row rows[] = {{"parax", 3}, {"PARAY", 4}, {"ParaZ", 0}, {"PerpX", 4}, {"PerpZ", 5}, {"FromOrg", 5},
                        {"unknown", 3}, {"None", 0}};
    for (const Row& row : rows) {
        Parameterizer* p = findParameterizer(row.name);
        p->evaluate(x, y, z, 4, out);
        EXPECT_FLOAT_EQ(out[0], row.first) << row.name;
    }
    EXPECT_TRUE(findParameterizer("none")->isNull());
    EXPECT_FALSE(findParameterizer("ParaX")->isNull());
    EXPECT_EQ(findParameterizer(nullptr), findParameterizer("ParaX"));
}

TEST(ProjectionParmizers, ProjectionsAndTexts)
{
    ProjParmizers* registry = theApplication()->projParmizers().get();
    auto project = [&](const char* name, float px, float py, float pz) {
        alignas(16) float x[4] = {px, px, px, px}, y[4] = {py, py, py, py}, z[4] = {pz, pz, pz, pz}, u[4], v[4];
        registry->lookup(name)->project(x, y, z, u, v, 4);
        return std::pair<float, float>{u[0], v[0]};
    };
    EXPECT_EQ(project("PerpZ", 1, 0, 5), (std::pair<float, float>{0, 5}));
    EXPECT_NEAR(project("PerpZ", -1, 0, 5).first, 0.5f, 1e-4);
    EXPECT_NEAR(project("PerpZ", 0, 1, 5).first, 0.25f, 1e-4);
    EXPECT_NEAR(project("PerpZ", 0, -1, 5).first, 0.75f, 1e-4);
    EXPECT_NEAR(project("PerpZ", 0, 0, 5).first, 0.5f, 1e-4);
    EXPECT_EQ(project("ParaY", 2, 3, 4), (std::pair<float, float>{-2, 4}));
    EXPECT_EQ(project("PARAZ", 2, 3, 4), (std::pair<float, float>{3, -2}));
    EXPECT_NEAR(project("Spherical", 0, 0, 1).second, 0, 1e-4);
    EXPECT_NEAR(project("Spherical", 0, 0, -1).second, -0.5f, 1e-4);
    EXPECT_EQ(registry->lookup("nothing"), registry->lookup("ParaX"));
    EXPECT_EQ(registry->names()->size(), 7);

    char text[64];
    ProjectionParmizer* para = registry->lookup("ParaX");
    para->uToText(0.5f, 1, text);
    EXPECT_STREQ(text, "1:2.0000");
    para->vToText(500, 1, text);
    EXPECT_STREQ(text, "500.0000:1");
    EXPECT_EQ(para->textToU("1:4", 1), 0.25f);
    EXPECT_EQ(para->textToV("3", 1), 3);

    TileDims tiles;
    EXPECT_FALSE(tiles.setWidth(0.2f));
    EXPECT_TRUE(tiles.setWidth(2.5f));
    EXPECT_EQ(tiles.width, 3);
    EXPECT_TRUE(tiles.setHeight(20000));
    EXPECT_EQ(tiles.height, 10000);
    EXPECT_FALSE(tiles.setHeight(10000));
}

TEST(SolidTextures, ComponentsEvaluateToTheirWeightedMean)
{
    Universe universe;
    SolidTexture* empty = universe.newSolidTexture("EMPTY", nullptr);
    alignas(16) float x[4] = {0.25f, 0.5f, 0.75f, 0.1f}, y[4] = {}, z[4] = {}, out[4];
    empty->evaluate(x, y, z, 4, out);
    EXPECT_EQ(out[0], 0);

    SolidTexture* ramp = universe.newSolidTexture("RAMP", nullptr);
    ramp->addComponentByNames("WaveSTC", "ParaX", "IncrRamp", nullptr, 0.3f, 1, Vect3{1, 1, 1}, 1, 0);
    ramp->evaluate(x, y, z, 4, out);
    EXPECT_NEAR(out[0], 0.25f, 1e-6);

    SolidTexture* mixed = universe.newSolidTexture("MIXED", nullptr);
    mixed->addComponentByNames("WaveSTC", "ParaX", "IncrRamp", nullptr, 0.25f, 1, Vect3{1, 1, 1}, 1, 0);
    mixed->addComponentByNames("WaveSTC", "ParaX", "DecrRamp", nullptr, 0.75f, 1, Vect3{1, 1, 1}, 1, 0);
    mixed->evaluate(x, y, z, 4, out);
    EXPECT_NEAR(out[0], 0.25f * 0.25f + 0.75f * 0.75f, 1e-6);

    NoiseGenerator* turbulence = universe.newNoiseGenerator("TURB", nullptr);
    SolidTexture* noisy = universe.newSolidTexture("NOISY", nullptr);
    noisy->addComponentByNames("WaveSTC", "None", "Sinus", turbulence, 0.5f, 1, Vect3{1, 1, 1}, 1, 0);
    auto* component = static_cast<WaveSTC*>(noisy->components.first());
    EXPECT_STREQ(component->waveform->getName(), "IncrRamp");
    noisy->evaluate(x, y, z, 4, out);
    alignas(16) float n[4];
    turbulence->evaluate(x, y, z, Vect3{1, 1, 1}, 4, n);
    EXPECT_NEAR(out[1], n[1], 1e-6);   // amplitude x ratio x turbulence, normalised by 1 / 0.5
    EXPECT_TRUE(turbulence->isInUse());
}

TEST(SolidTextures, OneAndEightThreadsGiveTheSameValues)
{
    Universe universe;
    NoiseGenerator* turbulence = universe.newNoiseGenerator("TURB", nullptr);
    turbulence->setNrOfHarmonics(5);
    turbulence->setFMRangeRatio(4);
    SolidTexture* marble = universe.newSolidTexture("MARBLE", nullptr);
    marble->addComponentByNames("WaveSTC", "PerpZ", "Sinus", turbulence, 1, 3, Vect3{0.5f, 1, 2}, 2, 0.1f);
    constexpr int kPoints = 64 * 40;
    auto run = [&](int threads) {
        std::vector<float> values(kPoints);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (int batch = t; batch < kPoints / 64; batch += threads) {
                    alignas(16) float x[64], y[64], z[64], out[64];
                    for (int i = 0; i < 64; ++i) {
                        int k = batch * 64 + i;
                        x[i] = 0.013f * float(k);
                        y[i] = std::sin(float(k)) * 5;
                        z[i] = -0.007f * float(k);
                    }
                    marble->evaluate(x, y, z, 64, out);
                    std::copy(out, out + 64, values.begin() + batch * 64);
                }
            });
        for (auto& worker : workers)
            worker.join();
        return values;
    };
    std::vector<float> single = run(1);
    EXPECT_EQ(run(8), single);
    EXPECT_NE(*std::min_element(single.begin(), single.end()), *std::max_element(single.begin(), single.end()));
}

} // namespace
} // namespace vn::e3d
