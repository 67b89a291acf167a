// The mixers, the fader and the average colour: golden pixels with their ratio and colour
// clamps, the common extent, emission counts and repeat rules, materialised results that keep
// their pixels when their sources change, and the single-precision average.
#include "PicturesTestSupport.h"

#include "components/pictures/PictureMixers.h"
#include "core/ColorMath.h"

#include <cmath>
#include <limits>

namespace {

using namespace pictures_test;

using Mixers = PictureNetworkTest;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(Mixers, MonochromeMixWeighsTheFirstPictureByTheRatio)
{
    Ref<Processor> mixer = add("MonoPicMixer");
    network->link();   // ratio 0.5; two empty pictures: nothing
    EXPECT_EQ(emitted->count("dest"), 0u);
    Ref<TestMonoPic> first = monoPicture(2, 1, {1.0f, 0.2f});
    Ref<TestMonoPic> second = monoPicture(2, 1, {0.0f, 0.6f});
    inject(mixer, "src1", token(first));
    EXPECT_EQ(emitted->count("dest"), 0u) << "the second is still empty";
    inject(mixer, "src2", token(second));
    ASSERT_EQ(emitted->count("dest"), 1u);
    Ref<Token> half = emitted->last("dest");
    EXPECT_EQ(levelsOf(half), (std::vector<float>{0.5f, float(0.6f * 0.5 + 0.2f * 0.5)}));
    struct Case {
        float ratio;
        float acting;   // the ratio in force after it
        bool emits;
    };
    for (const Case& c : {Case{1.0f, 1.0f, true}, Case{7.0f, 1.0f, false}, Case{0.0f, 0.0f, true}, Case{-3.0f, 0.0f, false},
                          Case{kNaN, 0.0f, false}, Case{0.25f, 0.25f, true}, Case{0.25f, 0.25f, false}}) {
        const size_t before = emitted->count("dest");
        inject(mixer, "ratio", real(c.ratio));
        EXPECT_EQ(emitted->count("dest"), before + (c.emits ? 1 : 0)) << c.ratio;
        auto* typed = dynamic_cast<PictureMixer*>(mixer.get());
        EXPECT_EQ(typed->currentRatio(), c.acting) << c.ratio;
    }
    Ref<Token> quarter = emitted->last("dest");
    EXPECT_EQ(levelAt(quarter, 0, 0), 0.25f);
    EXPECT_EQ(levelAt(quarter, 1, 0), float(0.6f * double(0.75f) + 0.2f * 0.25));
    EXPECT_EQ(levelsOf(half)[0], 0.5f) << "an earlier token keeps its ratio";
    // Levels are read at every read, through the chain, and not clamped.
    first->levels[0] = 3.0f;
    EXPECT_EQ(levelAt(quarter, 0, 0), 0.75f);
    // The same picture again makes a new token.
    inject(mixer, "src1", token(first));
    EXPECT_EQ(emitted->count("dest"), 5u);
    EXPECT_NE(emitted->last("dest").get(), quarter.get());
}

TEST_F(Mixers, TheCommonExtentStartsAtPixelZero)
{
    Ref<Processor> mono = add("MonoPicMixer", "mono.");
    Ref<Processor> colour = add("ColorPicMixer", "color.");
    inject(mono, "src1", token(monoPicture(100, 50, {})));
    inject(mono, "src2", token(monoPicture(40, 80, {})));
    EXPECT_EQ(sizeOf(emitted->last("mono.dest")), (Dims{40, 50}));
    Ref<TestColorPic> wide = gradientPicture(5, 2);
    Ref<TestColorPic> tall = plainPicture(2, 4, Col24(0, 0, 0));
    inject(colour, "ratio", real(1.0f));
    inject(colour, "src1", token(wide));
    inject(colour, "src2", token(tall));
    Ref<Token> mixed = emitted->last("color.dest");
    ASSERT_EQ(sizeOf(mixed), (Dims{2, 2}));
    EXPECT_EQ(pixelAt(mixed, 1, 1), wide->at(1, 1));
    // No common pixel: nothing, and the last token stays on the output.
    inject(colour, "src2", token(plainPicture(0, 3, Col24())));
    EXPECT_EQ(emitted->count("color.dest"), 1u);
    EXPECT_EQ(colour->findOutput(Str("dest"))->getCurrentToken().get(), mixed.get());
}

TEST_F(Mixers, ColourMixIsComputedOnceAndKeepsItsPixels)
{
    Ref<Processor> mixer = add("ColorPicMixer");
    Ref<TestColorPic> first = gradientPicture(3, 2);
    Ref<TestColorPic> second = plainPicture(3, 2, Col24(255, 255, 255));
    inject(mixer, "src1", token(first));
    inject(mixer, "src2", token(second));
    // At construction the ratio is 0: the second picture alone.
    EXPECT_EQ(pixelsOf(emitted->last("dest")), second->pixels);
    inject(mixer, "ratio", real(1.0f));
    Ref<Token> exact = emitted->last("dest");
    EXPECT_EQ(pixelsOf(exact), first->pixels);
    EXPECT_EQ(first->reads, 6 * 2);
    // Read as often as wanted, the sources are not read again; changing them changes nothing.
    const long reads = first->reads;
    pixelsOf(exact);
    first->at(0, 0) = Col24(0, 0, 0);
    EXPECT_EQ(pixelsOf(exact), gradientPicture(3, 2)->pixels);
    EXPECT_EQ(first->reads, reads);

    inject(mixer, "src1", token(plainPicture(3, 2, Col24(0, 0, 0))));
    inject(mixer, "ratio", real(0.5f));
    EXPECT_EQ(pixelAt(emitted->last("dest"), 2, 1), Col24(128, 128, 128));
    inject(mixer, "ratio", real(0.3f));
    Col24 expected;
    mixCol24(&expected, Col24(0, 0, 0), Col24(255, 255, 255), 0.3f);
    EXPECT_EQ(pixelAt(emitted->last("dest"), 0, 0), expected);
    EXPECT_EQ(expected, Col24(179, 179, 179));
}

TEST_F(Mixers, FaderFiltersThePictureAndMixesItWithTheColour)
{
    Ref<Processor> fader = add("ColorPicFader");
    network->link();   // white, 0.5, an empty picture: nothing
    EXPECT_EQ(emitted->count("dest"), 0u);
    Ref<TestColorPic> picture = gradientPicture(3, 2);
    picture->at(2, 1) = Col24(0, 0, 0);
    inject(fader, "ratio", real(1.0f));
    inject(fader, "srcPic", token(picture));
    EXPECT_EQ(pixelsOf(emitted->last("dest")), picture->pixels) << "white at ratio 1";
    inject(fader, "ratio", real(0.5f));
    EXPECT_EQ(pixelAt(emitted->last("dest"), 2, 1), Col24(128, 128, 128)) << "a black pixel halfway to white";
    inject(fader, "ratio", real(0.0f));
    EXPECT_EQ(pixelsOf(emitted->last("dest")), std::vector<Col24>(6, Col24(255, 255, 255)));
    // Red as the filter at ratio 1: red bytes kept, green and blue gone.
    inject(fader, "ratio", real(1.0f));
    inject(fader, "srcCol", color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pixelAt(emitted->last("dest"), 2, 0), Col24(21, 0, 0));
    // Black: black at every ratio.
    inject(fader, "srcCol", color(0.0f, 0.0f, 0.0f));
    for (float ratio : {0.2f, 0.9f}) {
        inject(fader, "ratio", real(ratio));
        EXPECT_EQ(pixelsOf(emitted->last("dest")), std::vector<Col24>(6, Col24(0, 0, 0))) << ratio;
    }
    // Clamped ratios and repeats: -1, NaN and 5 act as 0, 0 and 1.
    const size_t before = emitted->count("dest");
    for (float ratio : {-1.0f, kNaN, 5.0f, 5.0f})
        inject(fader, "ratio", real(ratio));
    EXPECT_EQ(dynamic_cast<ColorPicFader*>(fader.get())->currentRatio(), 1.0f);
    EXPECT_EQ(emitted->count("dest"), before + 2) << "-1 -> 0 and 5 -> 1 emit; NaN -> 0 and 5 again do not";
}

TEST_F(Mixers, FaderWithAColourButNoPictureEmitsNothing)
{
    Ref<Processor> fader = add("ColorPicFader");
    inject(fader, "srcCol", color(0.5f, 0.5f, 0.5f));
    inject(fader, "ratio", real(0.7f));
    EXPECT_EQ(emitted->count("dest"), 0u);
    inject(fader, "srcPic", token(plainPicture(2, 2, Col24(10, 20, 30))));
    EXPECT_EQ(emitted->count("dest"), 1u);
}

TEST_F(Mixers, AverageColourInSinglePrecision)
{
    Ref<Processor> average = add("PicAverageColor");
    network->link();
    ASSERT_EQ(emitted->count("col"), 1u);
    auto rgbOf = [](const Ref<Token>& token) {
        float rgb[3] = {-1, -1, -1};
        dynamic_cast<ColorToken&>(*token).getRGB(rgb);
        return std::vector<float>(rgb, rgb + 3);
    };
    EXPECT_EQ(rgbOf(emitted->last("col")), (std::vector<float>{0, 0, 0})) << "an empty picture is black";
    inject(average, "pic", token(plainPicture(1, 1, Col24(10, 20, 30))));
    EXPECT_EQ(rgbOf(emitted->last("col")), (std::vector<float>{byteToUnit[10], byteToUnit[20], byteToUnit[30]}));
    Ref<TestColorPic> twoPixels = makeObj<TestColorPic>(Dims{2, 1}, std::vector<Col24>{Col24(0, 0, 0), Col24(255, 255, 255)});
    inject(average, "pic", token(twoPixels));
    inject(average, "pic", token(twoPixels));
    EXPECT_EQ(rgbOf(emitted->last("col")), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    ASSERT_EQ(emitted->count("col"), 4u);
    EXPECT_NE(emitted->tokens["col"][2].get(), emitted->tokens["col"][3].get());
    // Three pixels: each addition and the product by the float 1 / 3 rounded to float.
    Ref<TestColorPic> three =
        makeObj<TestColorPic>(Dims{3, 1}, std::vector<Col24>{Col24(1, 0, 0), Col24(2, 0, 0), Col24(200, 0, 0)});
    inject(average, "pic", token(three));
    float sum = 0.0f;
    for (uint8_t red : {1, 2, 200})
        sum += byteToUnit[red];
    EXPECT_EQ(rgbOf(emitted->last("col"))[0], sum * float(1.0 / 3.0));
}

} // namespace
