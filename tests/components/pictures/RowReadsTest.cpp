// Rows read with getRow answer what getPixel answers point by point, for every token the
// picture processors make, across the pieces in which rows are read (rows wider than one piece,
// rows read from the middle), and for materialised pictures inside and beyond their size.
#include "PicturesTestSupport.h"

#include "components/pictures/PictureSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace pictures_test;

using RowReads = PictureNetworkTest;

constexpr int16_t kWidth = 600;   // more than two pieces of a row
constexpr int16_t kHeight = 3;

Ref<TestColorPic> noisePicture(uint32_t seed)
{
    std::vector<Col24> pixels;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pixels.push_back(Col24(uint8_t(seed >> 8), uint8_t(seed >> 16), uint8_t(seed >> 24)));
    }
    return makeObj<TestColorPic>(Dims{kWidth, kHeight}, pixels);
}

bool sameLevel(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every row whole and from the middle, against the pixels one by one.
void expectRowsAsPixels(const Ref<Token>& token, const std::string& name)
{
    SCOPED_TRACE(name);
    const Dims size = sizeOf(token);
    ASSERT_GT(size.width, 0);
    if (auto* colour = dynamic_cast<ColorPicToken*>(token.get())) {
        for (int16_t y = 0; y < size.height; ++y)
            for (int16_t from : {int16_t(0), int16_t(size.width / 3)}) {
                std::vector<Col24> row(size_t(size.width - from));
                colour->getRow(PicPoint{from, y}, int16_t(row.size()), row.data());
                for (int16_t x = from; x < size.width; ++x)
                    ASSERT_EQ(row[size_t(x - from)], pixelAt(token, x, y)) << x << "," << y;
            }
        return;
    }
    auto* mono = dynamic_cast<MonoPicToken*>(token.get());
    ASSERT_NE(mono, nullptr);
    for (int16_t y = 0; y < size.height; ++y)
        for (int16_t from : {int16_t(0), int16_t(size.width / 3)}) {
            std::vector<float> row(size_t(size.width - from));
            mono->getRow(PicPoint{from, y}, int16_t(row.size()), row.data());
            for (int16_t x = from; x < size.width; ++x)
                ASSERT_TRUE(sameLevel(row[size_t(x - from)], levelAt(token, x, y))) << x << "," << y;
        }
}

TEST_F(RowReads, EveryTokenReadsRowsAsItReadsPixels)
{
    // Materialised colour pictures as the sources, as the reader and the mixers make them.
    const Ref<TestColorPic> first = noisePicture(1);
    const Ref<TestColorPic> second = noisePicture(2);
    auto materialised = [](const Ref<TestColorPic>& from) {
        return materialisePicture(from->size, [&](PicPoint start, int16_t count, Col24* out) { from->getRow(start, count, out); });
    };
    const Ref<Token> a = materialised(first);
    const Ref<Token> b = materialised(second);
    EXPECT_EQ(pixelsOf(a), first->pixels);

    Ref<Processor> rgb = add("RGBSplitter", "rgb.");
    Ref<Processor> yiq = add("YIQSplitter", "yiq.");
    Ref<Processor> rgbMerge = add("RGBMerger", "rgbMerge.");
    Ref<Processor> yiqMerge = add("YIQMerger", "yiqMerge.");
    Ref<Processor> monoMix = add("MonoPicMixer", "monoMix.");
    Ref<Processor> negative = add("NegativePicture", "negative.");
    Ref<Processor> scaling = add("MonoPicScaling", "scaling.");
    for (const char* port : {"R", "G", "B"})
        network->connect(rgb, port, rgbMerge, port);
    for (const char* port : {"Y", "I", "Q"})
        network->connect(yiq, port, yiqMerge, port);
    network->connect(rgb, "R", monoMix, "src1");
    network->connect(yiq, "Q", monoMix, "src2");
    network->connect(monoMix, "dest", negative, "src");
    network->connect(yiq, "I", scaling, "src");
    inject(monoMix, "ratio", real(0.3f));
    inject(rgb, "colorPic", a);
    inject(yiq, "colorPic", b);

    Ref<Processor> mixer = add("ColorPicMixer", "mixer.");
    Ref<Processor> fader = add("ColorPicFader", "fader.");
    Ref<Processor> colorizer = add("PicColorizer", "colorizer.");
    Ref<Processor> bicolorizer = add("PicBicolorizer", "bicolorizer.");
    Ref<Processor> plainMono = add("PlainMonoPic", "plainMono.");
    Ref<Processor> plainColour = add("PlainColPic", "plainColour.");
    Ref<Processor> rainbow = add("Rainbow", "rainbow.");
    Ref<Processor> rotate = add("PictureRotate", "rotate.");
    inject(mixer, "ratio", real(0.7f));
    inject(mixer, "src1", a);
    inject(mixer, "src2", b);
    inject(fader, "srcPic", a);
    inject(fader, "srcCol", color(0.9f, 0.4f, 0.1f));
    inject(fader, "ratio", real(0.6f));
    inject(colorizer, "col", color(0.2f, 0.7f, 1.0f));
    inject(colorizer, "monoPic", emitted->last("yiq.Y"));
    inject(bicolorizer, "minCol", color(0.2f, 0.7f, 1.0f));
    inject(bicolorizer, "monoPic", emitted->last("negative.dest"));
    inject(plainMono, "brightness", real(0.4f));
    inject(plainColour, "col", color(0.4f, 0.5f, 0.6f));
    for (const Ref<Processor>& generator : {plainMono, plainColour, rainbow})
        inject(generator, "size", size(kWidth, kHeight));
    inject(rainbow, "fromCol", color(1.0f, 0.5f, 0.0f));
    inject(rainbow, "toCol", color(0.0f, 0.5f, 1.0f));
    inject(rainbow, "direction", real(200.0f));
    inject(rotate, "src", emitted->last("rainbow.pic"));

    for (const char* output : {"rgb.R", "rgb.G", "rgb.B", "yiq.Y", "yiq.I", "yiq.Q", "rgbMerge.colorPic", "yiqMerge.colorPic",
                               "monoMix.dest", "negative.dest", "scaling.dest", "mixer.dest", "fader.dest",
                               "colorizer.colPic", "bicolorizer.colPic", "plainMono.pic", "plainColour.pic", "rainbow.pic",
                               "rotate.dest"}) {
        ASSERT_TRUE(emitted->last(output)) << output;
        expectRowsAsPixels(emitted->last(output), output);
    }
    EXPECT_EQ(pixelsOf(emitted->last("rgbMerge.colorPic")), first->pixels);
}

TEST(MaterialisedRows, InsideCopiedBeyondUntouched)
{
    WinPicture24 picture(Dims{4, 2});
    ASSERT_TRUE(picture.isValid());
    for (int16_t x = 0; x < 4; ++x)
        picture.setPixel(Point16{x, 1}, Col24(uint8_t(x), 7, 9));
    Col24 row[6];
    picture.getRow(PicPoint{1, 1}, 3, row);
    EXPECT_EQ(row[0], Col24(1, 7, 9));
    EXPECT_EQ(row[2], Col24(3, 7, 9));
    // Beyond the picture: the points outside stay as they were.
    std::fill(row, row + 6, Col24(50, 50, 50));
    picture.getRow(PicPoint{2, 1}, 4, row);
    EXPECT_EQ(row[1], Col24(3, 7, 9));
    EXPECT_EQ(row[2], Col24(50, 50, 50));
    std::fill(row, row + 6, Col24(50, 50, 50));
    picture.getRow(PicPoint{0, 2}, 2, row);
    EXPECT_EQ(row[0], Col24(50, 50, 50));
}

} // namespace
