// Drawing throughput: text through the glyph cache, blits against a plain memory copy of the
// same bytes, pictures, fills and lines.
#include "platform/draw/DeviceContext.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace plat;

Font benchFont()
{
    FontSpec spec;
    spec.height = -13;
    spec.face = "Arial";
    return Font::create(spec);
}

// 10,000 short strings a pass, as a busy repaint of many labels would draw them.
void textOutShortStrings(benchmark::State& state)
{
    Surface surface(640, 480, 0xFFFFFF);
    DeviceContext dc(surface);
    dc.selectFont(benchFont());
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i)
        texts.push_back("Label " + std::to_string(i * 37));
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            dc.textOut((i * 13) % 600, (i * 7) % 460, texts[size_t(i) % texts.size()]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(textOutShortStrings)->Unit(benchmark::kMillisecond);

void drawTextCentredShortStrings(benchmark::State& state)
{
    Surface surface(640, 480, 0xFFFFFF);
    DeviceContext dc(surface);
    dc.selectFont(benchFont());
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            Rect r{(i * 13) % 560, (i * 7) % 440, (i * 13) % 560 + 80, (i * 7) % 440 + 20};
            dc.drawText("&Tab caption", r, textFormat::center | textFormat::verticalCenter | textFormat::singleLine);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(drawTextCentredShortStrings)->Unit(benchmark::kMillisecond);

void textExtent(benchmark::State& state)
{
    Surface surface(4, 4);
    DeviceContext dc(surface);
    dc.selectFont(benchFont());
    for (auto _ : state)
        benchmark::DoNotOptimize(dc.textExtent("Output label 42"));
}
BENCHMARK(textExtent);

constexpr int32_t blitSide = 512;

void memcpySameBytes(benchmark::State& state)
{
    Surface from(blitSide, blitSide, 0x123456), to(blitSide, blitSide);
    const size_t bytes = size_t(blitSide) * blitSide * sizeof(Pixel);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(memcpySameBytes);

void bitBltSourceCopy(benchmark::State& state)
{
    Bitmap bitmap = Bitmap::create(blitSide, blitSide, 0x123456);
    DeviceContext memory = DeviceContext::createMemory();
    memory.selectBitmap(bitmap);
    Surface to(blitSide, blitSide);
    DeviceContext dc(to);
    for (auto _ : state) {
        dc.bitBlt(0, 0, blitSide, blitSide, &memory, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * blitSide * blitSide * int64_t(sizeof(Pixel)));
}
BENCHMARK(bitBltSourceCopy);

void setDibBitsToDevice24(benchmark::State& state)
{
    DibHeader header;
    header.width = blitSide;
    header.height = blitSide;
    std::vector<uint8_t> bits(dibRowBytes(blitSide, 24) * blitSide, 0x5A);
    Surface to(blitSide, blitSide);
    DeviceContext dc(to);
    for (auto _ : state) {
        dc.setDibBitsToDevice(0, 0, blitSide, blitSide, 0, 0, 0, blitSide, bits, header);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bits.size()));
}
BENCHMARK(setDibBitsToDevice24);

void fillRectFullSurface(benchmark::State& state)
{
    Surface to(blitSide, blitSide);
    DeviceContext dc(to);
    for (auto _ : state) {
        dc.fillSolidRect({0, 0, blitSide, blitSide}, rgb(192, 192, 192));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * blitSide * blitSide * int64_t(sizeof(Pixel)));
}
BENCHMARK(fillRectFullSurface);

void xorLines(benchmark::State& state)
{
    Surface to(blitSide, blitSide);
    DeviceContext dc(to);
    dc.setMixMode(MixMode::XorPen);
    dc.selectPen(Pen::solid(rgb(255, 255, 255)));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            dc.moveTo(i % blitSide, 0);
            dc.lineTo(blitSide - 1 - i % blitSide, blitSide - 1);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(xorLines);

// Wires: polylines of a wide pen with round joins.
void widePolylines(benchmark::State& state)
{
    Surface to(blitSide, blitSide);
    DeviceContext dc(to);
    dc.selectPen(Pen::solid(rgb(0, 0, 160), 5));
    std::vector<Point> wire;
    for (int i = 0; i < 8; ++i)
        wire.push_back({20 + i * 60, (i % 2) ? 400 : 40});
    for (auto _ : state) {
        dc.polyline(wire);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(widePolylines);

} // namespace
