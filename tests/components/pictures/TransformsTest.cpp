// Rotation, negative, scaling and extents through networks: the pixel maps, emission rules,
// what the unconnected inputs bring at link time, and how lazy tokens read their sources (at
// every read, the sources they were made over).
#include "PicturesTestSupport.h"

#include "components/pictures/LazyPictureTokens.h"

#include <cmath>

namespace {

using namespace pictures_test;

using Transforms = PictureNetworkTest;

TEST_F(Transforms, RotationMapsEveryPixelAQuarterTurn)
{
    Ref<Processor> rotate = add("PictureRotate");
    Ref<TestColorPic> source = gradientPicture(3, 2);
    inject(rotate, "src", token(source));
    Ref<Token> turned = emitted->last("dest");
    EXPECT_EQ(sizeOf(turned), (Dims{2, 3}));
    // result (x, y) <- source (x, y)
    const int maps[][4] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 1, 1}, {1, 1, 1, 0}, {0, 2, 2, 1}, {1, 2, 2, 0}};
    for (const auto& map : maps)
        EXPECT_EQ(pixelAt(turned, int16_t(map[0]), int16_t(map[1])), source->at(map[2], map[3]))
            << map[0] << "," << map[1];
    EXPECT_EQ(source->reads, 6) << "a pixel read is one source read";
}

TEST_F(Transforms, TwoRotationsTurnHalfwayAndFourGiveTheSourceBack)
{
    Ref<Processor> chain[4];
    for (int i = 0; i < 4; ++i) {
        chain[i] = add("PictureRotate", "r" + std::to_string(i) + ".");
        if (i > 0)
            network->connect(chain[i - 1], "dest", chain[i], "src");
    }
    Ref<TestColorPic> source = gradientPicture(4, 3);
    inject(chain[0], "src", token(source));
    Ref<Token> half = emitted->last("r1.dest");
    ASSERT_EQ(sizeOf(half), (Dims{4, 3}));
    for (int16_t y = 0; y < 3; ++y)
        for (int16_t x = 0; x < 4; ++x)
            EXPECT_EQ(pixelAt(half, x, y), source->at(3 - x, 2 - y));
    EXPECT_EQ(pixelsOf(emitted->last("r3.dest")), source->pixels);
    // A single pixel stays itself.
    inject(chain[0], "src", token(gradientPicture(1, 1)));
    EXPECT_EQ(pixelsOf(emitted->last("r0.dest")), gradientPicture(1, 1)->pixels);
}

TEST_F(Transforms, EveryArrivalMakesANewTokenAndUnconnectedInputsBringEmptyPictures)
{
    Ref<Processor> rotate = add("PictureRotate");
    Ref<Processor> negative = add("NegativePicture");
    network->link();
    EXPECT_EQ(sizeOf(emitted->last("dest")), (Dims{0, 0}));
    EXPECT_EQ(emitted->count("dest"), 2u);   // one from each at link time
    Ref<Token> source = token(gradientPicture(2, 2));
    inject(rotate, "src", source);
    inject(rotate, "src", source);
    const auto& seen = emitted->tokens["dest"];
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[2].get(), seen[3].get());
    EXPECT_EQ(rotate->findOutput(Str("dest"))->getCurrentToken().get(), seen[3].get()) << "kept by the data output";
}

TEST_F(Transforms, LazyTokensReadTheirOwnSourcesAtEveryRead)
{
    Ref<Processor> rotate = add("PictureRotate");
    Ref<TestColorPic> first = gradientPicture(2, 1);
    inject(rotate, "src", token(first));
    Ref<Token> early = emitted->last("dest");
    // A change in place of the source shows through at the next read: nothing is cached.
    first->at(0, 0) = Col24(9, 9, 9);
    EXPECT_EQ(pixelAt(early, 0, 0), Col24(9, 9, 9));
    // A new source makes a new token; the earlier one keeps reading the source it holds.
    inject(rotate, "src", token(plainPicture(2, 1, Col24(1, 1, 1))));
    EXPECT_EQ(pixelAt(early, 0, 0), Col24(9, 9, 9));
    EXPECT_EQ(pixelAt(emitted->last("dest"), 0, 0), Col24(1, 1, 1));
    // The earlier token alone keeps its source alive.
    WeakRef<TestColorPic> watched(first);
    first.release();
    EXPECT_TRUE(watched.get());
    early.release();
    emitted->clear();
    EXPECT_FALSE(watched.get());
}

TEST_F(Transforms, NegativeInvertsWithoutClamping)
{
    Ref<Processor> first = add("NegativePicture", "a.");
    Ref<Processor> second = add("NegativePicture", "b.");
    network->connect(first, "dest", second, "src");
    Ref<TestMonoPic> source = monoPicture(5, 1, {0.0f, 0.25f, 1.0f, 1.5f, 0.3f});
    inject(first, "src", token(source));
    EXPECT_EQ(levelsOf(emitted->last("a.dest")), (std::vector<float>{1.0f, 0.75f, 0.0f, -0.5f, float(1.0 - double(0.3f))}));
    const std::vector<float> back = levelsOf(emitted->last("b.dest"));
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_NEAR(back[i], source->levels[i], 1e-7f) << i;
    EXPECT_EQ(sizeOf(emitted->last("b.dest")), (Dims{5, 1}));
}

TEST_F(Transforms, ScalingStretchesFromTheLowestToTheHighestLevel)
{
    Ref<Processor> scaling = add("MonoPicScaling");
    Ref<TestMonoPic> source = monoPicture(3, 2, {0.2f, 0.4f, 0.6f, 0.6f, 0.2f, 0.4f});
    inject(scaling, "src", token(source));
    EXPECT_EQ(source->reads, 6) << "the token reads the whole source once when made";
    Ref<Token> scaled = emitted->last("dest");
    const std::vector<float> levels = levelsOf(scaled);
    const float expected[] = {0.0f, 0.5f, 1.0f, 1.0f, 0.0f, 0.5f};
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_NEAR(levels[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(source->reads, 12) << "then one source read per pixel read";
    // The low and high stay those found when the token was made.
    source->levels[0] = 0.0f;
    EXPECT_NEAR(levelAt(scaled, 0, 0), float(-0.2 / 0.4), 1e-6f);
    source->levels[0] = 0.2f;

    // A range re-emits over the held picture (the range places no level); before any picture it
    // is only kept.
    Ref<Processor> idle = add("MonoPicScaling", "idle.");
    inject(idle, "range", range(2, 3));
    EXPECT_EQ(emitted->count("idle.dest"), 0u);
    inject(scaling, "range", range(0.25, 0.5));
    ASSERT_EQ(emitted->count("dest"), 2u);
    auto* again = dynamic_cast<ScaledPicToken*>(emitted->last("dest").get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->range(), (DRange{0.25, 0.5}));
    EXPECT_EQ(levelsOf(emitted->last("dest"))[1], levels[1]);
    inject(scaling, "range", range(0.25, 0.5));
    EXPECT_EQ(emitted->count("dest"), 3u) << "also an unchanged range";
}

TEST_F(Transforms, ScalingEdgeCases)
{
    Ref<Processor> scaling = add("MonoPicScaling");
    // Already spanning 0 .. 1: unchanged.
    Ref<TestMonoPic> full = monoPicture(3, 1, {0.0f, 0.3f, 1.0f});
    inject(scaling, "src", token(full));
    EXPECT_EQ(levelsOf(emitted->last("dest")), full->levels);
    // Empty: made without reading a pixel.
    Ref<TestMonoPic> empty = monoPicture(0, 0, {});
    inject(scaling, "src", token(empty));
    EXPECT_EQ(empty->reads, 0);
    EXPECT_EQ(sizeOf(emitted->last("dest")), (Dims{0, 0}));
    // One level everywhere has nothing to stretch: the levels stay.
    inject(scaling, "src", token(monoPicture(2, 1, {0.4f, 0.4f})));
    EXPECT_EQ(levelsOf(emitted->last("dest")), (std::vector<float>{0.4f, 0.4f}));
}

TEST_F(Transforms, ExtentsOfEveryPictureWithoutReadingPixels)
{
    Ref<Processor> mono = add("MonoPicSize", "mono.");
    Ref<Processor> colour = add("ColorPicSize", "color.");
    network->link();
    ASSERT_EQ(emitted->count("mono.size"), 1u);
    EXPECT_EQ(dynamic_cast<SizeToken&>(*emitted->last("mono.size")).value(), (Dims{0, 0}));
    EXPECT_EQ(dynamic_cast<SizeToken&>(*emitted->last("color.size")).value(), (Dims{0, 0}));
    Ref<TestColorPic> wide = plainPicture(2000, 1, Col24());
    inject(colour, "pic", token(wide));
    inject(colour, "pic", token(wide));
    ASSERT_EQ(emitted->count("color.size"), 3u);
    EXPECT_EQ(dynamic_cast<SizeToken&>(*emitted->last("color.size")).value(), (Dims{2000, 1}));
    EXPECT_NE(emitted->tokens["color.size"][1].get(), emitted->tokens["color.size"][2].get());
    EXPECT_EQ(wide->reads, 0);
    inject(mono, "pic", token(monoPicture(7, 3, {})));
    EXPECT_EQ(dynamic_cast<SizeToken&>(*emitted->last("mono.size")).value(), (Dims{7, 3}));
}

} // namespace
