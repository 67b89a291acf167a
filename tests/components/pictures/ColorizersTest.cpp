// The colourisers: golden pixels of tinted levels (saturating outside 0 .. 1), the two-tint
// gradation, colours kept before any picture, and their repeat rules.
#include "PicturesTestSupport.h"

#include <limits>

namespace {

using namespace pictures_test;

using Colorizers = PictureNetworkTest;

// Levels 0, 0.5, 1, 2, -1 and 0.25 in one row.
Ref<TestMonoPic> levelRow() { return monoPicture(6, 1, {0.0f, 0.5f, 1.0f, 2.0f, -1.0f, 0.25f}); }

TEST_F(Colorizers, SingleTintScalesTheColourByTheLevel)
{
    Ref<Processor> colorizer = add("PicColorizer");
    network->link();   // an empty picture, the white tint: an empty picture is still emitted
    ASSERT_EQ(emitted->count("colPic"), 1u);
    EXPECT_EQ(sizeOf(emitted->last("colPic")), (Dims{0, 0}));
    inject(colorizer, "monoPic", token(levelRow()));
    const Col24 grey(128, 128, 128);
    const Col24 white(255, 255, 255);
    const Col24 black(0, 0, 0);
    EXPECT_EQ(pixelsOf(emitted->last("colPic")), (std::vector<Col24>{black, grey, white, white, black, Col24(64, 64, 64)}));
    inject(colorizer, "col", color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pixelsOf(emitted->last("colPic")),
              (std::vector<Col24>{black, Col24(128, 0, 0), Col24(255, 0, 0), Col24(255, 0, 0), black, Col24(64, 0, 0)}));
    // The same tint again: nothing; a NaN component counts as equal; the same picture again: a
    // new picture.
    const size_t before = emitted->count("colPic");
    inject(colorizer, "col", color(1.0f, 0.0f, 0.0f));
    inject(colorizer, "col", color(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    EXPECT_EQ(emitted->count("colPic"), before);
    Ref<Token> held = emitted->last("colPic");
    inject(colorizer, "monoPic", token(levelRow()));
    EXPECT_EQ(emitted->count("colPic"), before + 1);
    EXPECT_NE(emitted->last("colPic").get(), held.get());
}

TEST_F(Colorizers, TwoTintsBlendFromTheMinimumToTheMaximum)
{
    Ref<Processor> bicolorizer = add("PicBicolorizer");
    // Before any colour both are black: every pixel black.
    inject(bicolorizer, "monoPic", token(monoPicture(3, 1, {0.0f, 0.5f, 1.0f})));
    EXPECT_EQ(pixelsOf(emitted->last("colPic")), std::vector<Col24>(3, Col24(0, 0, 0)));
    // Black to white: the grey scale; swapped: its negative.
    inject(bicolorizer, "maxCol", color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pixelsOf(emitted->last("colPic")), (std::vector<Col24>{Col24(0, 0, 0), Col24(128, 128, 128), Col24(255, 255, 255)}));
    inject(bicolorizer, "maxCol", color(0.0f, 0.0f, 0.0f));
    inject(bicolorizer, "minCol", color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pixelsOf(emitted->last("colPic")), (std::vector<Col24>{Col24(255, 255, 255), Col24(128, 128, 128), Col24(0, 0, 0)}));
    // Both white: white for every level in 0 .. 1.
    inject(bicolorizer, "maxCol", color(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pixelsOf(emitted->last("colPic")), std::vector<Col24>(3, Col24(255, 255, 255)));
    // Two tints: blue at 0, red at 1, a quarter of the way (0.75 lies in a table bucket whose
    // middle gives 192).
    inject(bicolorizer, "minCol", color(0.0f, 0.0f, 1.0f));
    inject(bicolorizer, "maxCol", color(1.0f, 0.0f, 0.0f));
    inject(bicolorizer, "monoPic", token(monoPicture(1, 1, {0.25f})));
    EXPECT_EQ(pixelAt(emitted->last("colPic"), 0, 0), Col24(64, 0, 192));
    EXPECT_EQ(emitted->count("colPic"), 8u);
    inject(bicolorizer, "maxCol", color(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(emitted->count("colPic"), 8u) << "the same colour again";
}

TEST_F(Colorizers, ColoursBeforeAnyPictureAreKeptForTheFirstOne)
{
    Ref<Processor> colorizer = add("PicColorizer");
    Ref<Processor> bicolorizer = add("PicBicolorizer", "bi.");
    inject(colorizer, "col", color(0.0f, 1.0f, 0.0f));
    inject(bicolorizer, "maxCol", color(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(emitted->order.empty());
    inject(colorizer, "monoPic", token(monoPicture(1, 1, {1.0f})));
    inject(bicolorizer, "monoPic", token(monoPicture(1, 1, {1.0f})));
    EXPECT_EQ(pixelAt(emitted->last("colPic"), 0, 0), Col24(0, 255, 0));
    EXPECT_EQ(pixelAt(emitted->last("bi.colPic"), 0, 0), Col24(0, 0, 255));
    // A source without pixels gives a picture of its extent.
    inject(colorizer, "monoPic", token(monoPicture(0, 4, {})));
    EXPECT_EQ(sizeOf(emitted->last("colPic")), (Dims{0, 4}));
}

} // namespace
