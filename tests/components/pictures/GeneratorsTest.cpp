// Plain pictures and the gradation of colours: clamps, what emits and what does not, what the
// unconnected inputs bring at link time, and the rainbow's golden pixels in every direction.
#include "PicturesTestSupport.h"

#include "components/pictures/PictureGenerators.h"

#include <limits>

namespace {

using namespace pictures_test;

using Generators = PictureNetworkTest;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(Generators, PlainMonochromeBrightnessAndSize)
{
    Ref<Processor> plain = add("PlainMonoPic");
    inject(plain, "brightness", real(1.0f));
    EXPECT_EQ(emitted->count("pic"), 0u) << "1 is held from the start";
    inject(plain, "brightness", real(0.5f));
    ASSERT_EQ(emitted->count("pic"), 1u);
    EXPECT_EQ(sizeOf(emitted->last("pic")), (Dims{100, 100}));
    EXPECT_EQ(levelAt(emitted->last("pic"), 99, 99), 0.5f);
    struct Case {
        float brightness;
        float level;
        bool emits;
    };
    for (const Case& c : {Case{1.5f, 1.0f, true}, Case{1.0f, 1.0f, false}, Case{-0.2f, 0.0f, true}, Case{kNaN, 0.0f, false},
                          Case{0.25f, 0.25f, true}}) {
        const size_t before = emitted->count("pic");
        inject(plain, "brightness", real(c.brightness));
        EXPECT_EQ(emitted->count("pic"), before + (c.emits ? 1 : 0)) << c.brightness;
        EXPECT_EQ(levelAt(emitted->last("pic"), 0, 0), c.level) << c.brightness;
    }
    inject(plain, "size", size(3000, -5));
    EXPECT_EQ(sizeOf(emitted->last("pic")), (Dims{2000, 0}));
    const size_t before = emitted->count("pic");
    inject(plain, "size", size(2500, -1));
    EXPECT_EQ(emitted->count("pic"), before) << "the same size once clamped";
    inject(plain, "size", size(2, 3));
    EXPECT_EQ(levelsOf(emitted->last("pic")), std::vector<float>(6, 0.25f));
}

TEST_F(Generators, PlainColourKeepsItsFloatsAndShowsBytes)
{
    Ref<Processor> plain = add("PlainColPic");
    inject(plain, "col", color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(emitted->count("pic"), 0u) << "white is held from the start";
    inject(plain, "col", color(1.0f, 1.0f, 0.999f));
    EXPECT_EQ(emitted->count("pic"), 1u);
    inject(plain, "col", color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(pixelAt(emitted->last("pic"), 50, 50), Col24(128, 128, 128));
    inject(plain, "col", color(1.2f, -0.1f, 0.5f));
    EXPECT_EQ(pixelAt(emitted->last("pic"), 0, 0), Col24(255, 0, 128));
    inject(plain, "col", color(1.2f, -0.1f, 0.5f));
    EXPECT_EQ(emitted->count("pic"), 3u) << "the stored floats stay 1.2, -0.1, 0.5";
}

TEST_F(Generators, UnconnectedGeneratorsEndWithEmptyPictures)
{
    for (const char* type : {"PlainMonoPic", "PlainColPic", "Rainbow"})
        add(type, std::string(type) + ".");
    network->link();
    // brightness 0 and black differ from the start values; each size 0 x 0 differs from 100 x 100.
    EXPECT_EQ(emitted->order, (std::vector<std::string>{"PlainMonoPic.pic", "PlainMonoPic.pic", "PlainColPic.pic",
                                                        "PlainColPic.pic", "Rainbow.pic"}));
    for (const char* type : {"PlainMonoPic", "PlainColPic", "Rainbow"})
        EXPECT_EQ(sizeOf(emitted->last(std::string(type) + ".pic")), (Dims{0, 0})) << type;
}

class RainbowTest : public Generators {
protected:
    void SetUp() override
    {
        rainbow = add("Rainbow");
        inject(rainbow, "fromCol", color(1.0f, 0.0f, 0.0f));
        inject(rainbow, "toCol", color(0.0f, 0.0f, 1.0f));
    }
    Ref<Token> picture(int16_t width, int16_t height, float degrees)
    {
        inject(rainbow, "size", size(width, height));
        inject(rainbow, "direction", real(degrees));
        return emitted->last("pic");
    }
    Ref<Processor> rainbow;
};

const Col24 kRed(255, 0, 0);
const Col24 kBlue(0, 0, 255);
const Col24 kMean(128, 0, 128);

TEST_F(RainbowTest, RedToBlueAlongARow)
{
    Ref<Token> row = picture(101, 1, 0.0f);
    EXPECT_EQ(pixelAt(row, 0, 0), kRed);
    EXPECT_EQ(pixelAt(row, 100, 0), kBlue);
    EXPECT_EQ(pixelAt(row, 50, 0), kMean);
    // Golden bytes of a short row: t = column / 4 (0.75 becomes 192 through the table).
    const std::vector<Col24> golden{kRed, Col24(192, 0, 64), kMean, Col24(64, 0, 192), kBlue};
    EXPECT_EQ(pixelsOf(picture(5, 1, 0.0f)), golden);
    std::vector<Col24> reversed(golden.rbegin(), golden.rend());
    EXPECT_EQ(pixelsOf(picture(5, 1, 180.0f)), reversed);
}

TEST_F(RainbowTest, DirectionsRunFromCornerToCorner)
{
    // 90 degrees: row 0 to the last row; 270: back.
    Ref<Token> up = picture(3, 5, 90.0f);
    for (int16_t x = 0; x < 3; ++x) {
        EXPECT_EQ(pixelAt(up, x, 0), kRed) << x;
        EXPECT_EQ(pixelAt(up, x, 2), kMean) << x;
        EXPECT_EQ(pixelAt(up, x, 4), kBlue) << x;
    }
    Ref<Token> down = picture(3, 5, 270.0f);
    EXPECT_EQ(pixelAt(down, 1, 0), kBlue);
    EXPECT_EQ(pixelAt(down, 1, 4), kRed);
    // 45 degrees on a square: corner (0, 0) red, the opposite blue, the other diagonal the mean.
    Ref<Token> diagonal = picture(3, 3, 45.0f);
    EXPECT_EQ(pixelAt(diagonal, 0, 0), kRed);
    EXPECT_EQ(pixelAt(diagonal, 2, 2), kBlue);
    EXPECT_EQ(pixelAt(diagonal, 2, 0), kMean);
    EXPECT_EQ(pixelAt(diagonal, 0, 2), kMean);
}

TEST_F(RainbowTest, ExtentsBelowAPixelTakeTheMeanColour)
{
    EXPECT_EQ(pixelsOf(picture(1, 1, 0.0f)), std::vector<Col24>{kMean});
    EXPECT_EQ(pixelsOf(picture(1, 10, 0.0f)), std::vector<Col24>(10, kMean));
    Ref<Token> column = picture(1, 10, 90.0f);
    EXPECT_EQ(pixelAt(column, 0, 0), kRed);
    EXPECT_EQ(pixelAt(column, 0, 9), kBlue);
}

TEST_F(RainbowTest, ClampsAndRepeats)
{
    const size_t start = emitted->count("pic");
    EXPECT_EQ(start, 2u) << "each colour that changed";
    inject(rainbow, "fromCol", color(1.0f, 0.0f, 0.0f));
    inject(rainbow, "size", size(100, 100));
    inject(rainbow, "direction", real(0.0f));
    EXPECT_EQ(emitted->count("pic"), start) << "nothing changed";
    inject(rainbow, "fromCol", color(1.0f, 0.0f, 0.001f));
    EXPECT_EQ(emitted->count("pic"), start + 1) << "one component";
    inject(rainbow, "size", size(-5, 3000));
    EXPECT_EQ(sizeOf(emitted->last("pic")), (Dims{0, 2000}));
    auto* typed = dynamic_cast<Rainbow*>(rainbow.get());
    inject(rainbow, "direction", real(-30.0f));
    EXPECT_EQ(typed->currentDirection(), 0.0f);
    inject(rainbow, "direction", real(720.0f));
    EXPECT_EQ(typed->currentDirection(), 6.2831855f);
    const size_t before = emitted->count("pic");
    inject(rainbow, "direction", real(400.0f));
    inject(rainbow, "direction", real(kNaN));
    inject(rainbow, "direction", real(-1.0f));
    EXPECT_EQ(emitted->count("pic"), before + 1) << "400 acts as 360; NaN and -1 as 0";
    inject(rainbow, "direction", real(30.0f));
    inject(rainbow, "direction", real(30.0f));
    EXPECT_EQ(emitted->count("pic"), before + 2) << "the same direction again";
    // Components beyond 0 .. 1 saturate.
    inject(rainbow, "fromCol", color(2.0f, -1.0f, 0.0f));
    inject(rainbow, "toCol", color(2.0f, -1.0f, 0.0f));
    inject(rainbow, "size", size(2, 2));
    EXPECT_EQ(pixelsOf(emitted->last("pic")), std::vector<Col24>(4, Col24(255, 0, 0)));
}

} // namespace
