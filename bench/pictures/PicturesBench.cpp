// Picture operations on a 1920 x 1080 picture, in megapixels per second, beside the same
// operations of ImageMagick's MagickCore in the same run (when the build found it: ./run bench
// installs it). Each of ours runs through its processor, as a network runs it, and is read to
// the end: the materialising ones (mix, colourise) compute their picture; the lazy ones
// (negative, RGB split) are read level by level into plain buffers, as a display or a
// materialising processor would read them. MagickCore's run once on one thread, as ours do,
// and once with its own thread count. Readers read a row at a time (getRow), as the
// displays and the materialising processors do.
#include "components/pictures/PictureSupport.h"
#include "core/ColorTables.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#ifdef VN_BENCH_MAGICK
#include <magick/MagickCore.h>
#endif

namespace {

using namespace vn;

constexpr int16_t kWidth = 1920;
constexpr int16_t kHeight = 1080;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

void countMegapixels(benchmark::State& state)
{
    state.counters["MP/s"] = benchmark::Counter(double(kPixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// Pseudo-random bytes, the same in every run.
std::vector<uint8_t> noise(size_t count, uint32_t seed)
{
    std::vector<uint8_t> out(count);
    for (uint8_t& byte : out) {
        seed = seed * 1664525u + 1013904223u;
        byte = uint8_t(seed >> 24);
    }
    return out;
}

// A colour picture that owns its pixels, as the reader and the materialising processors make.
Ref<Token> colorPicture(uint32_t seed)
{
    const std::vector<uint8_t> bytes = noise(size_t(kPixels) * 3, seed);
    size_t at = 0;
    return materialisePicture(Dims{kWidth, kHeight}, [&](PicPoint, int16_t count, Col24* out) {
        std::memcpy(out, &bytes[at], size_t(count) * 3);
        at += size_t(count) * 3;
    });
}

// A monochrome picture held as its levels.
class LevelPicture : public MonoPicToken {
    VN_ABSTRACT_OBJ(LevelPicture)
    explicit LevelPicture(const std::vector<uint8_t>& bytes) : levels(bytes.size())
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            levels[i] = byteToUnit[bytes[i]];
    }
    Dims getSize() override { return {kWidth, kHeight}; }
    void getPixel(PicPoint point, float& level) override { level = levels[size_t(point.y) * kWidth + point.x]; }
    void getRow(PicPoint start, int16_t count, float* out) override
    {
        std::memcpy(out, &levels[size_t(start.y) * kWidth + start.x], size_t(count) * sizeof(float));
    }
    std::vector<float> levels;
};

Ref<Token> monoPicture(uint32_t seed) { return Ref<Token>(makeObj<LevelPicture>(noise(size_t(kPixels), seed)).get()); }

// Every level of a monochrome picture into the buffer.
void readLevels(const Ref<Token>& token, std::vector<float>& into)
{
    MonoPicToken& picture = dynamic_cast<MonoPicToken&>(*token);
    into.resize(size_t(kPixels));
    for (int16_t y = 0; y < kHeight; ++y)
        picture.getRow(PicPoint{0, y}, kWidth, &into[size_t(y) * kWidth]);
}

struct Component {
    explicit Component(const char* typeName) : processor(getVandrel()->createProcessor(Str(typeName), plat::WindowHandle())) {}
    ~Component() { processor->disconnectAll(); }
    void inject(const char* input, const Ref<Token>& token) { processor->findInput(Str(input))->receive(token); }
    Ref<Token> output(const char* name) { return processor->findOutput(Str(name))->getCurrentToken(); }
    Ref<Processor> processor;
};

void OursNegative(benchmark::State& state)
{
    Component negative("NegativePicture");
    const Ref<Token> source = monoPicture(1);
    std::vector<float> levels;
    for (auto _ : state) {
        negative.inject("src", source);
        readLevels(negative.output("dest"), levels);
        benchmark::DoNotOptimize(levels.data());
    }
    countMegapixels(state);
}
BENCHMARK(OursNegative)->Unit(benchmark::kMillisecond)->UseRealTime();

void OursMix(benchmark::State& state)
{
    Component mixer("ColorPicMixer");
    mixer.inject("ratio", Ref<Token>(makeObj<RealTk>(0.3f).get()));
    mixer.inject("src2", colorPicture(2));
    const Ref<Token> first = colorPicture(3);
    for (auto _ : state) {
        mixer.inject("src1", first);
        benchmark::DoNotOptimize(mixer.output("dest").get());
    }
    countMegapixels(state);
}
BENCHMARK(OursMix)->Unit(benchmark::kMillisecond)->UseRealTime();

void OursColourise(benchmark::State& state)
{
    Component colorizer("PicColorizer");
    colorizer.inject("col", Ref<Token>(makeObj<ColorTk>(0.8f, 0.5f, 0.2f).get()));
    const Ref<Token> source = monoPicture(4);
    for (auto _ : state) {
        colorizer.inject("monoPic", source);
        benchmark::DoNotOptimize(colorizer.output("colPic").get());
    }
    countMegapixels(state);
}
BENCHMARK(OursColourise)->Unit(benchmark::kMillisecond)->UseRealTime();

void OursRgbSplit(benchmark::State& state)
{
    Component splitter("RGBSplitter");
    const Ref<Token> source = colorPicture(5);
    std::vector<float> red, green, blue;
    for (auto _ : state) {
        splitter.inject("colorPic", source);
        readLevels(splitter.output("R"), red);
        readLevels(splitter.output("G"), green);
        readLevels(splitter.output("B"), blue);
        benchmark::DoNotOptimize(blue.data());
    }
    countMegapixels(state);
}
BENCHMARK(OursRgbSplit)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef VN_BENCH_MAGICK

// MagickCore's environment for the run, and images made from the same kind of bytes.
class Magick {
public:
    Magick() { MagickCoreGenesis(nullptr, MagickFalse); }
    ~Magick() { MagickCoreTerminus(); }
    static Image* image(const char* map, uint32_t seed)
    {
        const size_t channels = std::char_traits<char>::length(map);
        const std::vector<uint8_t> bytes = noise(size_t(kPixels) * channels, seed);
        ExceptionInfo* exception = AcquireExceptionInfo();
        Image* made = ConstituteImage(kWidth, kHeight, map, CharPixel, bytes.data(), exception);
        DestroyExceptionInfo(exception);
        return made;
    }
};

Magick& magick()
{
    static Magick s_magick;
    return s_magick;
}

// Runs the operation with MagickCore limited to one thread (argument 1) or with its own count (0).
template <class Operation>
void runMagick(benchmark::State& state, Operation&& operation)
{
    magick();
    const MagickSizeType threads = GetMagickResourceLimit(ThreadResource);
    if (state.range(0) == 1)
        SetMagickResourceLimit(ThreadResource, 1);
    ExceptionInfo* exception = AcquireExceptionInfo();
    for (auto _ : state)
        operation(exception);
    DestroyExceptionInfo(exception);
    SetMagickResourceLimit(ThreadResource, threads);
    countMegapixels(state);
}

void MagickNegative(benchmark::State& state)
{
    Image* gray = Magick::image("I", 1);
    runMagick(state, [&](ExceptionInfo*) { NegateImage(gray, MagickFalse); });
    DestroyImage(gray);
}
BENCHMARK(MagickNegative)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void MagickMix(benchmark::State& state)
{
    Image* first = Magick::image("RGB", 3);
    Image* second = Magick::image("RGB", 2);
    runMagick(state, [&](ExceptionInfo* exception) {
        Image* mixed = CloneImage(first, 0, 0, MagickTrue, exception);
        SetImageArtifact(mixed, "compose:args", "30");
        CompositeImage(mixed, BlendCompositeOp, second, 0, 0);
        DestroyImage(mixed);
    });
    DestroyImage(first);
    DestroyImage(second);
}
BENCHMARK(MagickMix)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void MagickColourise(benchmark::State& state)
{
    Image* gray = Magick::image("I", 4);
    KernelInfo* tint = AcquireKernelInfo("3x3: 0.8,0,0 0,0.5,0 0,0,0.2");
    runMagick(state, [&](ExceptionInfo* exception) { DestroyImage(ColorMatrixImage(gray, tint, exception)); });
    DestroyKernelInfo(tint);
    DestroyImage(gray);
}
BENCHMARK(MagickColourise)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void MagickRgbSplit(benchmark::State& state)
{
    Image* picture = Magick::image("RGB", 5);
    runMagick(state, [&](ExceptionInfo* exception) {
        DestroyImageList(SeparateImages(picture, ChannelType(RedChannel | GreenChannel | BlueChannel), exception));
    });
    DestroyImage(picture);
}
BENCHMARK(MagickRgbSplit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

} // namespace
