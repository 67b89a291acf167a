// The flat shading pass on a hand-filled row of eight pixel samples: face colours from the
// work lights, the background, clamping, the highlight rule, transparent layers (opacity, depth
// order, the eight nearest, equal depths) and one colour record per face; and the work sources.
#include "engine3d/render/shading/FlatShading.h"

#include "engine3d/EngineContext.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/shading/WorkSources.h"
#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace vn::e3d {
namespace {

using Bytes = std::array<int, 3>;   // red, green, blue

// A row of eight pixels as one leaf of a pixel tree, its samples to be filled by hand.
struct Row {
    explicit Row(std::vector<Vect4> lightVectors = {}, float ambient = 1, float saturation = 1)
        : picture(theApplication()->pictureFactory()->createPicture({8, 1})),
          nodes(oneShotPool(0), "test nodes"), arrays(oneShotPool(0), "test arrays")
    {
        sources.init(lightVectors.data(), int(lightVectors.size()), ambient, saturation);
        PixelTreeBuilder builder(nodes, arrays, picture.get(), 0, 0, 8, 1, kFarDepth);
        const float origin[2] = {-4, 0};
        forEachSampleSet(builder.build(origin), [&](const SampleSet& set) { leaf = set.leaf; });
        colour = universe.newColor("C", nullptr);
        object.colour = colour;
    }
    ~Row() { sources.release(); }

    SampledFace* face(float a, float b, float c, ObjectRecord* owner = nullptr)
    {
        SampledFace& f = faces.emplace_back();
        f.plane[0] = a;
        f.plane[1] = b;
        f.plane[2] = c;
        f.ownerVisible = &(owner ? owner : &object)->visible;
        return &f;
    }
    void layer(int sample, SampledFace* f, float depth)
    {
        TransparentHit& hit = hits.emplace_back(TransparentHit{leaf->transparency[sample], f, depth});
        leaf->transparency[sample] = &hit;
        leaf->hasTransparency = 1;
    }
    void shade(const std::array<float, 3>& background = {0, 0, 0}, float scale = 255)
    {
        FloatModeGuard mode(kRenderFloatMode);
        FlatShadingPass pass(oneShotPool(0), sources, background.data(), scale);
        pass.run(leaf);
    }
    Bytes at(int x) const
    {
        Col24 c;
        picture->getPixel({int16_t(x), 0}, c);
        return {c.red, c.green, c.blue};
    }

    Universe universe;
    std::unique_ptr<Picture24> picture;
    OneShotHeap nodes, arrays;
    WorkSources sources;
    MZBLeaf* leaf = nullptr;
    TovColor* colour;
    ObjectRecord object;
    std::deque<SampledFace> faces;
    std::deque<TransparentHit> hits;
};

TEST(FlatShading, FaceColoursFromTheAmbientLevelAndTheLightsOnTheFront)
{
    // Light 1 along +z (length 0.5), light 2 along +x (length 0.25).
    Row row({{0, 0, 0.5f, 0}, {0.25f, 0, 0, 0}}, 0.2f);
    row.colour->setColor({1, 0.5f, 0.25f});
    row.leaf->faces[0] = row.face(0, 0, 1);                                    // light 1 only
    row.leaf->faces[1] = row.face(0, 0, -1);                                   // both behind or beside
    row.leaf->faces[2] = row.face(0.6f, 0, 0.8f);                              // both on the front
    row.leaf->faces[3] = row.face(0, 1, 0);                                    // perpendicular to both
    row.shade();
    auto expect = [&](int x, float level) {
        const Bytes b = row.at(x);
        EXPECT_EQ(b[0], int(std::min(level * 255.0f, 255.99f))) << x;
        EXPECT_EQ(b[1], int(std::min(0.5f * level * 255.0f, 255.99f))) << x;
        EXPECT_EQ(b[2], int(std::min(0.25f * level * 255.0f, 255.99f))) << x;
    };
    expect(0, 0.7f);
    expect(1, 0.2f);
    expect(2, 0.2f + 0.4f + 0.15f);
    expect(3, 0.2f);
}

TEST(FlatShading, TheBackgroundIsItsColourTimesSaturationTimesScaleAndChannelsClampAt255)
{
    Row row({}, 1, 3);
    row.colour->setColor({6, 0.2f, -1});   // 6 x 51.198 passes 256; negative clamps at 0
    row.leaf->faces[0] = row.face(0, 0, 1);
    const std::array<float, 3> background{0.1f, 0.2f, 0.3f};
    row.shade(background, 51.198f);
    const float s = 3;
    for (int x = 1; x < 8; ++x) {
        const Bytes b = row.at(x);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(b[std::size_t(c)], int(std::min(background[std::size_t(c)] * s * 51.198f, 255.99f))) << x;
    }
    EXPECT_EQ(row.at(0), (Bytes{255, 10, 0}));
}

TEST(FlatShading, AHighlightedRedFaceIsBrightenedAndPulledTowardsSaturation)
{
    Row row;
    row.colour->setColor({1, 0, 0});
    row.object.highlight = 1;
    row.leaf->faces[0] = row.face(0, 0, 1);
    row.shade({0, 0, 0}, 255);
    EXPECT_EQ(row.at(0), (Bytes{255, 63, 63}));
}

TEST(FlatShading, HostileColoursGiveClampedBytes)
{
    Row row;
    row.colour->red = std::nanf("");
    row.colour->green = 1e30f;
    row.colour->blue = -1e30f;
    row.leaf->faces[0] = row.face(0, 0, 1);
    row.shade();
    const Bytes b = row.at(0);
    EXPECT_EQ(b[1], 255);
    EXPECT_EQ(b[2], 0);
    EXPECT_TRUE(b[0] == 0 || b[0] == 255);
}

TEST(FlatShading, LayersInFrontAreBlendedNearestOnTopAndLayersBehindAreNot)
{
    Row row;
    row.colour->setColor({1, 1, 1});
    ObjectRecord glass;
    TovColor* red = row.universe.newColor("R", nullptr);
    red->setColor({1, 0, 0});
    glass.colour = red;
    ObjectRecord blueGlass;
    TovColor* blue = row.universe.newColor("B", nullptr);
    blue->setColor({0, 0, 1});
    blueGlass.colour = blue;
    SampledFace* white = row.face(0, 0, 1);
    SampledFace* redLayer = row.face(0, 0, 1, &glass);
    SampledFace* blueLayer = row.face(0, 0, 1, &blueGlass);
    // Sample 0: white at depth -0.5 with the red layer in front: 0.4 red + 0.6 white.
    row.leaf->faces[0] = white;
    row.leaf->depth[0] = -0.5f;
    row.layer(0, redLayer, -0.9f);
    // Sample 1: the layer behind the opaque face is left out.
    row.leaf->faces[1] = white;
    row.leaf->depth[1] = -0.5f;
    row.layer(1, redLayer, -0.2f);
    // Sample 2: on the black background, blue nearer than red: red first, blue on top.
    row.layer(2, redLayer, -0.3f);
    row.layer(2, blueLayer, -0.6f);
    // Sample 3: two layers at equal depth: the one earlier in the list goes on top.
    row.layer(3, blueLayer, -0.6f);
    row.layer(3, redLayer, -0.6f);   // pushed at the head: earlier in the list
    row.shade({0, 0, 0}, 255);
    auto byte = [](float v) { return int(std::min(v * 255.0f, 255.99f)); };
    EXPECT_EQ(row.at(0), (Bytes{byte(0.4f + 0.6f), byte(0.6f), byte(0.6f)}));
    EXPECT_EQ(row.at(1), (Bytes{255, 255, 255}));
    EXPECT_EQ(row.at(2), (Bytes{byte(0.4f * 0.6f), 0, byte(0.4f)}));
    EXPECT_EQ(row.at(3), (Bytes{byte(0.4f), 0, byte(0.4f * 0.6f)}));
}

TEST(FlatShading, OfTenLayersInFrontTheEightNearestAreBlendedFarthestFirst)
{
    Row row;
    std::vector<std::unique_ptr<ObjectRecord>> records;
    // Layer i (depth -i / 10) is grey i / 10; the nearest are 10, 9, ..., 3.
    for (int i = 1; i <= 10; ++i) {
        auto record = std::make_unique<ObjectRecord>();
        TovColor* grey = row.universe.newColor(("G" + std::to_string(i)).c_str(), nullptr);
        grey->setColor({float(i) / 10, float(i) / 10, float(i) / 10});
        record->colour = grey;
        row.layer(0, row.face(0, 0, 1, record.get()), -float(i) / 10);
        records.push_back(std::move(record));
    }
    row.shade({0, 0, 0}, 255);
    float expected = 0;
    for (int i = 3; i <= 10; ++i)
        expected = expected * 0.6f + float(i) / 10 * 0.4f;
    EXPECT_NEAR(row.at(0)[0], expected * 255, 1.01);
}

TEST(FlatShading, AFaceMetByManySamplesGetsOneColourRecord)
{
    Row row({{0, 0, 1, 0}}, 0);
    SampledFace* face = row.face(0, 0, 1);
    for (int i = 0; i < 8; ++i)
        row.leaf->faces[i] = face;
    row.shade();
    ASSERT_NE(face->colourRecord, nullptr);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(row.at(x), (Bytes{255, 255, 255}));
}

TEST(WorkSources, DirectionsAreUnitAndAZeroVectorStaysZero)
{
    const Vect4 vectors[2] = {{3, 0, 4, 0}, {0, 0, 0, 0}};
    WorkSources sources;
    sources.init(vectors, 2, 0.3f, 2);
    EXPECT_EQ(sources.count, 2);
    EXPECT_EQ(sources.ambient, 0.3f);
    EXPECT_EQ(sources.saturation, 2);
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_FLOAT_EQ(sources.directions[0 + lane], 0.6f);
        EXPECT_FLOAT_EQ(sources.directions[4 + lane], 0);
        EXPECT_FLOAT_EQ(sources.directions[8 + lane], 0.8f);
        EXPECT_FLOAT_EQ(sources.intensities[lane], 5);
        EXPECT_EQ(sources.directions[12 + lane], 0);
        EXPECT_EQ(sources.intensities[4 + lane], 0);
    }
    EXPECT_EQ(sources.vectors[0], 3);
    EXPECT_EQ(sources.vectors[2], 4);
    sources.release();
    WorkSources none;
    none.init(nullptr, 0, 1, 1);
    EXPECT_NE(none.directions, nullptr);
    none.release();
}

} // namespace
} // namespace vn::e3d
