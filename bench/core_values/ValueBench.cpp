// Speed of the value helpers that run per pixel or per stored value.
#include "core/ColorMath.h"
#include "core/ColorTables.h"
#include "core/FileHeader.h"
#include "core/Str.h"
#include "core/ValueText.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One blend of two 640 x 480 pictures, as a picture mixer does per frame.
void BM_MixCol24Picture(benchmark::State& state)
{
    std::vector<vn::Col24> a(640 * 480), b(640 * 480), out(640 * 480);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = vn::Col24(uint8_t(i), uint8_t(i >> 3), uint8_t(i >> 7));
        b[i] = vn::Col24(uint8_t(i >> 2), uint8_t(i >> 5), uint8_t(i));
    }
    for (auto _ : state) {
        for (size_t i = 0; i < a.size(); ++i)
            vn::mixCol24(&out[i], a[i], b[i], 0.3f);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(a.size()));
}
BENCHMARK(BM_MixCol24Picture);

void BM_UnitToByte(benchmark::State& state)
{
    float v = 0;
    unsigned sum = 0;
    for (auto _ : state) {
        sum += vn::unitToByte(v);
        v += 0.0001f;
        if (v > 1.2f)
            v = -0.1f;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_UnitToByte);

void BM_TextToReal(benchmark::State& state)
{
    const vn::Str text("-12345.678e-3");
    for (auto _ : state)
        benchmark::DoNotOptimize(vn::textToReal(text));
}
BENCHMARK(BM_TextToReal);

void BM_RealToText(benchmark::State& state)
{
    double v = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vn::realToText(v));
        v *= 1.0001;
    }
}
BENCHMARK(BM_RealToText);

void BM_TextToCol24(benchmark::State& state)
{
    const vn::Str text("255, 128, 7");
    for (auto _ : state)
        benchmark::DoNotOptimize(vn::textToCol24(text));
}
BENCHMARK(BM_TextToCol24);

void BM_StrConcatenate(benchmark::State& state)
{
    const vn::Str left("Processor"), right("#12");
    for (auto _ : state)
        benchmark::DoNotOptimize(left + right);
}
BENCHMARK(BM_StrConcatenate);

// Reading the names of a picture package with 1,000 entries.
void BM_ReadStr(benchmark::State& state)
{
    std::string bytes;
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "PICTURE_" + std::to_string(i);
        const uint32_t length = uint32_t(name.size());
        bytes.append(reinterpret_cast<const char*>(&length), 4);   // the build machine is little-endian
        bytes += name;
    }
    for (auto _ : state) {
        std::istringstream in(bytes, std::ios::binary);
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(vn::readStr(in));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ReadStr);

} // namespace
