// Splitters and mergers: the levels of pure colours, the order of the three emissions, merged
// sizes and pixels, emission rules, and round trips through both roads.
#include "PicturesTestSupport.h"

#include "core/ColorMath.h"

#include <cstdlib>

namespace {

using namespace pictures_test;

using Channels = PictureNetworkTest;

struct Levels {
    Col24 pixel;
    float r, g, b, y, i, q;
};

TEST_F(Channels, LevelsOfPureColours)
{
    Ref<Processor> rgb = add("RGBSplitter");
    Ref<Processor> yiq = add("YIQSplitter");
    const Levels cases[] = {
        {Col24(255, 255, 255), 1, 1, 1, 1, 0.5f, 0.5f}, {Col24(0, 0, 0), 0, 0, 0, 0, 0.5f, 0.5f},
        {Col24(255, 0, 0), 1, 0, 0, 0.3f, 1.0f, 0.7f},  {Col24(0, 255, 0), 0, 1, 0, 0.59f, 0.27f, 0.0f},
        {Col24(0, 0, 255), 0, 0, 1, 0.11f, 0.23f, 0.8f},
    };
    for (const Levels& c : cases) {
        Ref<Token> picture = token(plainPicture(1, 1, c.pixel));
        inject(rgb, "colorPic", picture);
        inject(yiq, "colorPic", picture);
        EXPECT_EQ(levelAt(emitted->last("R"), 0, 0), c.r);
        EXPECT_EQ(levelAt(emitted->last("G"), 0, 0), c.g);
        EXPECT_EQ(levelAt(emitted->last("B"), 0, 0), c.b);
        EXPECT_NEAR(levelAt(emitted->last("Y"), 0, 0), c.y, 1e-6f);
        EXPECT_NEAR(levelAt(emitted->last("I"), 0, 0), c.i, 1e-6f);
        EXPECT_NEAR(levelAt(emitted->last("Q"), 0, 0), c.q, 1e-6f);
    }
    // An exact value of the YIQ road: cG g + cB b + cR r + offset in double, rounded once.
    inject(yiq, "colorPic", token(plainPicture(1, 1, Col24(10, 200, 77))));
    const double red = byteToUnit[10], green = byteToUnit[200], blue = byteToUnit[77];
    EXPECT_EQ(levelAt(emitted->last("I"), 0, 0), float(rgbToYiq[1][1] * green + rgbToYiq[1][2] * blue + rgbToYiq[1][0] * red + 0.5));
}

TEST_F(Channels, SplittersEmitInTheirOrderAndFollowTheSourceSize)
{
    Ref<Processor> rgb = add("RGBSplitter");
    Ref<Processor> yiq = add("YIQSplitter");
    network->link();
    EXPECT_EQ(emitted->order, (std::vector<std::string>{"B", "G", "R", "Y", "I", "Q"}));
    EXPECT_EQ(sizeOf(emitted->last("R")), (Dims{0, 0}));
    Ref<TestColorPic> source = gradientPicture(4, 2);
    inject(rgb, "colorPic", token(source));
    Ref<Token> red = emitted->last("R");
    EXPECT_EQ(sizeOf(red), (Dims{4, 2}));
    EXPECT_EQ(levelAt(red, 1, 1), byteToUnit[11]);
    EXPECT_EQ(levelAt(emitted->last("G"), 1, 1), byteToUnit[22]);
    EXPECT_EQ(levelAt(emitted->last("B"), 1, 1), byteToUnit[5]);
    source->size = Dims{2, 1};
    EXPECT_EQ(sizeOf(red), (Dims{2, 1})) << "asked of the source at every call";
}

TEST_F(Channels, MergedSizeIsTheSmallestOfTheThree)
{
    Ref<Processor> merger = add("RGBMerger");
    Ref<TestMonoPic> red = monoPicture(100, 50, {});
    Ref<TestMonoPic> green = monoPicture(80, 60, {});
    Ref<TestMonoPic> blue = monoPicture(90, 70, {});
    inject(merger, "R", token(red));
    inject(merger, "G", token(green));
    EXPECT_EQ(emitted->count("colorPic"), 0u) << "two of three";
    inject(merger, "B", token(blue));
    ASSERT_EQ(emitted->count("colorPic"), 1u);
    Ref<Token> merged = emitted->last("colorPic");
    EXPECT_EQ(sizeOf(merged), (Dims{80, 50}));
    red->levels[size_t(49) * 100 + 79] = 1.0f;
    green->levels[size_t(49) * 80 + 79] = 0.5f;
    EXPECT_EQ(pixelAt(merged, 79, 49), Col24(255, 128, 0)) << "the same position in all three";
    EXPECT_EQ(red->reads + green->reads + blue->reads, 3);
    inject(merger, "G", token(green));
    EXPECT_EQ(emitted->count("colorPic"), 2u) << "the same token again";
    EXPECT_NE(emitted->last("colorPic").get(), merged.get());
}

TEST_F(Channels, MergedPixelsFromLevels)
{
    Ref<Processor> rgb = add("RGBMerger");
    Ref<Processor> yiq = add("YIQMerger");
    // RGB: levels straight to bytes, saturated.
    inject(rgb, "R", token(monoPicture(5, 1, {0.0f, 0.5f, 1.0f, -0.3f, 1.4f})));
    inject(rgb, "G", token(monoPicture(5, 1, {0.25f})));
    inject(rgb, "B", token(monoPicture(5, 1, {1.0f})));
    EXPECT_EQ(pixelsOf(emitted->last("colorPic")), (std::vector<Col24>{Col24(0, 64, 255), Col24(128, 0, 0), Col24(255, 0, 0),
                                                                        Col24(0, 0, 0), Col24(255, 0, 0)}));
    // YIQ: white, black, and a red beyond 1 clamped.
    inject(yiq, "Y", token(monoPicture(3, 1, {1.0f, 0.0f, 1.0f})));
    inject(yiq, "I", token(monoPicture(3, 1, {0.5f, 0.5f, 1.0f})));
    inject(yiq, "Q", token(monoPicture(3, 1, {0.5f, 0.5f, 0.5f})));
    const std::vector<Col24> pixels = pixelsOf(emitted->last("colorPic"));
    EXPECT_EQ(pixels[0], Col24(255, 255, 255));
    EXPECT_EQ(pixels[1], Col24(0, 0, 0));
    EXPECT_EQ(pixels[2].red, 255);
    float rgbLevels[3];
    for (int row = 0; row < 3; ++row)
        rgbLevels[row] = float(double(yiqToRgb[row][0]) * 1.0 + double(yiqToRgb[row][1]) * 0.5f);
    Col24 expected;
    expected.setFromUnitRGB(rgbLevels);
    EXPECT_EQ(pixels[2], expected);
}

TEST_F(Channels, SplitAndMergeGiveThePictureBack)
{
    Ref<Processor> rgbSplit = add("RGBSplitter", "rs.");
    Ref<Processor> rgbMerge = add("RGBMerger", "rm.");
    Ref<Processor> yiqSplit = add("YIQSplitter", "ys.");
    Ref<Processor> yiqMerge = add("YIQMerger", "ym.");
    for (const char* port : {"R", "G", "B"})
        network->connect(rgbSplit, port, rgbMerge, port);
    for (const char* port : {"Y", "I", "Q"})
        network->connect(yiqSplit, port, yiqMerge, port);
    std::vector<Col24> pixels;
    uint32_t seed = 12345;
    for (int i = 0; i < 16 * 16; ++i) {
        seed = seed * 1103515245u + 12345u;
        pixels.push_back(Col24(uint8_t(seed >> 8), uint8_t(seed >> 16), uint8_t(seed >> 24)));
    }
    pixels[0] = Col24(255, 255, 255);
    pixels[1] = Col24(255, 0, 0);
    Ref<Token> source = token(makeObj<TestColorPic>(Dims{16, 16}, pixels));
    inject(rgbSplit, "colorPic", source);
    inject(yiqSplit, "colorPic", source);
    EXPECT_EQ(emitted->count("rm.colorPic"), 1u) << "the third level completes the merge";
    EXPECT_EQ(pixelsOf(emitted->last("rm.colorPic")), pixels);
    const std::vector<Col24> back = pixelsOf(emitted->last("ym.colorPic"));
    ASSERT_EQ(back.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_LE(std::abs(back[i].red - pixels[i].red), 1) << i;
        EXPECT_LE(std::abs(back[i].green - pixels[i].green), 1) << i;
        EXPECT_LE(std::abs(back[i].blue - pixels[i].blue), 1) << i;
    }
}

} // namespace
