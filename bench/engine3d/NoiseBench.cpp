// Perlin noise evaluations per second: the shared seed-24 noise over batches of 64 points, as
// the textures call it, and one point at a time.
#include "engine3d/procedural/PerlinNoise.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PerlinNoiseBatch64(benchmark::State& state)
{
    vn::e3d::Perlin3DNoiseFunction& noise = vn::e3d::sharedPerlinNoise();
    noise.initTables();
    alignas(16) float xs[64], ys[64], zs[64], out[64];
    for (int i = 0; i < 64; ++i) {
        xs[i] = 0.137f * float(i);
        ys[i] = 3.1f - 0.071f * float(i);
        zs[i] = 0.011f * float(i * i);
    }
    for (auto _ : state) {
        noise.evaluate4(xs, ys, zs, 64, out);
        benchmark::DoNotOptimize(out);
        xs[0] += 0.001f;
    }
    state.SetItemsProcessed(state.iterations() * 64);
}

void BM_PerlinNoiseSingle(benchmark::State& state)
{
    vn::e3d::Perlin3DNoiseFunction& noise = vn::e3d::sharedPerlinNoise();
    noise.initTables();
    float x = 0.3f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(noise.evaluate(x, 1.7f, -2.2f));
        x += 0.013f;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PerlinNoiseBatch64);
BENCHMARK(BM_PerlinNoiseSingle);

} // namespace
