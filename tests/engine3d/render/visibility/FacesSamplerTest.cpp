#include "engine3d/render/visibility/FacesSampler.h"

#include "engine3d/Shape.h"
#include "engine3d/Universe.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/visibility/InterpolationFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vn::e3d {
namespace {

constexpr float kFocal = 32;

// A 32 x 32 tile centred on the view axis, its samples at depth -1e-6, and a sampler over it
// seen through a direct camera (camera = object coordinates).
struct Fixture {
    Fixture()
        : pool(oneShotPool(0)), nodes(pool, "tile nodes"), arrays(pool, "tile arrays"), records(pool, "records"),
          stuff(FSamplerStuff::create(pool))
    {
        PixelTreeBuilder builder(nodes, arrays, nullptr, 0, 0, 32, 32, -1e-6f);
        const float origin[2] = {-16, -16};
        root = builder.build(origin);
        const float projection[4] = {kFocal, -kFocal, 0, 0};
        const float window[4] = {-16.5f, -16.5f, 15.5f, 15.5f};
        sampler = std::make_unique<FacesSampler>(pool, root, projection, 1.0f, window, true, true, false, *stuff,
                                                 records);
        walk.toCamera = kIdentityTransform;
        walk.normalRotation = kIdentityMatrix;
        walk.backFaceCulling = 1;
        query.context = &walk;
        query.viewpoint = &walk.viewpoint.x;
    }
    BoundingBox box(float x0, float y0, float z0, float x1, float y1, float z1)
    {
        BoundingBox b;
        b.min = {x0, y0, z0, 0};
        b.max = {x1, y1, z1, 0};
        b.valid = 1;
        return b;
    }
    // The faces' leaf data of a shape (a single face-tree leaf).
    const LeafFaceData& leafOf(Shape* shape)
    {
        shape->ensureTopology();
        EXPECT_TRUE(shape->topology->root->isLeaf());
        return static_cast<FTLeaf*>(shape->topology->root.get())->data;
    }
    int coveredSamples()
    {
        int n = 0;
        forEachSampleSet(root, [&](const SampleSet& set) {
            for (int32_t i = 0; i < set.count; ++i)
                n += set.faces[i] ? 1 : 0;
        });
        return n;
    }

    OneShotPool& pool;
    OneShotHeap nodes, arrays, records;
    std::unique_ptr<FSamplerStuff> stuff;
    MZBNode* root;
    std::unique_ptr<FacesSampler> sampler;
    FaceWalkRecord walk;
    FaceTreeQuery query;
};

Shape* quadShape(Universe& universe, const std::vector<Vect3>& corners, bool twoSided = false)
{
    Shape* shape = universe.newShape(nullptr, false);
    ShapeFace* face = shape->addFace();
    for (const Vect3& c : corners)
        face->addVertex(shape->addVertex(c.x, c.y, c.z));
    shape->twoSidedFaces = twoSided;
    prepareShape(*shape, false);
    return shape;
}

TEST(FacesSampler, ABoxOutsideTheViewIsHiddenAndABoxReachingTheNearPlaneIsClipped)
{
    Fixture f;
    int32_t state = f.sampler->initialClipState();
    int32_t cookie = -1;
    // Beside the view: in front of the near plane, so its faces select nothing.
    EXPECT_FALSE(f.sampler->enterBox(f.box(100, -1, 10, 102, 1, 12), &state, f.query, &cookie));
    EXPECT_EQ(cookie, kBoxHidden);
    // Behind the eye: the near plane rejects it.
    state = f.sampler->initialClipState();
    EXPECT_FALSE(f.sampler->enterBox(f.box(-1, -1, -12, 1, 1, -10), &state, f.query, &cookie));
    EXPECT_EQ(cookie, kBoxHidden);
    // Across the near plane.
    state = f.sampler->initialClipState();
    EXPECT_TRUE(f.sampler->enterBox(f.box(-1, -1, 0.5f, 1, 1, 3), &state, f.query, &cookie));
    EXPECT_EQ(cookie, kBoxClipped);
    EXPECT_EQ(state & 1, 1);
    EXPECT_EQ(f.sampler->leaveBox(cookie), kBoxClipped);
    // In front and visible: drawn into the bunch of its samples.
    state = f.sampler->initialClipState();
    EXPECT_TRUE(f.sampler->enterBox(f.box(-1, -1, 10, 1, 1, 12), &state, f.query, &cookie));
    EXPECT_EQ(cookie, kBoxBunched);
    EXPECT_EQ(state & 1, 0);
    EXPECT_EQ(f.sampler->scanConverter().level(), 1);
    f.sampler->leaveBox(cookie);
    EXPECT_EQ(f.sampler->scanConverter().level(), 0);
}

TEST(FacesSampler, ABoxBehindWhatIsDrawnIsSkipped)
{
    Fixture f;
    Universe universe;
    Shape* wall = quadShape(universe, {{-20, -20, 5}, {-20, 20, 5}, {20, 20, 5}, {20, -20, 5}});
    int32_t state = 0;
    f.sampler->sampleLeaf(f.leafOf(wall), &state, f.query);
    EXPECT_EQ(f.coveredSamples(), 32 * 32);
    int32_t cookie = 0;
    state = f.sampler->initialClipState();
    EXPECT_FALSE(f.sampler->enterBox(f.box(-1, -1, 10, 1, 1, 12), &state, f.query, &cookie));
    EXPECT_EQ(cookie, kBoxHidden);
}

TEST(FacesSampler, AFaceCutByTheNearPlaneIsDrawnAsAFanFromItsFirstVertex)
{
    Fixture f;
    Universe universe;
    // One corner behind the near plane (z = 1): five vertices once clipped by that plane alone.
    Shape* cut = quadShape(universe, {{-4, -4, 0.5f}, {-4, 4, 4}, {4, 4, 4}, {4, -4, 4}});
    int32_t state = 1;
    f.sampler->sampleLeaf(f.leafOf(cut), &state, f.query);
    const FaceArrays& pieces = f.stuff->clippedFaces;
    ASSERT_EQ(pieces.count, 2);
    const int16_t* quad = pieces.quads;
    const int16_t* triangle = pieces.quads + 4;
    EXPECT_NE(quad[3], quad[2]);
    EXPECT_EQ(triangle[3], triangle[2]);
    // Both pieces start at the polygon's first vertex; no vertex lies before the near plane.
    const VectorArrays& v = f.stuff->cameraVertices;
    EXPECT_EQ(v.x[quad[0]], v.x[triangle[0]]);
    EXPECT_EQ(v.z[quad[0]], v.z[triangle[0]]);
    for (int j = 0; j < 4; ++j)
        EXPECT_GE(v.z[quad[j]], 1.0f);
    EXPECT_GT(f.coveredSamples(), 0);
}

TEST(FacesSampler, TransparentFacesAreNeverCulled)
{
    Fixture f;
    Universe universe;
    // Turned away from the eye (its normal points along +z).
    Shape* away = quadShape(universe, {{-20, -20, 5}, {20, -20, 5}, {20, 20, 5}, {-20, 20, 5}});
    int32_t state = 0;
    f.sampler->sampleLeaf(f.leafOf(away), &state, f.query);
    EXPECT_EQ(f.coveredSamples(), 0);
    f.walk.transparent = 1;
    f.sampler->sampleLeaf(f.leafOf(away), &state, f.query);
    int hits = 0;
    forEachSampleSet(f.root, [&](const SampleSet& set) {
        for (int32_t i = 0; i < set.count; ++i)
            hits += set.transparency[i] ? 1 : 0;
    });
    EXPECT_EQ(hits, 32 * 32);
}

TEST(FacesSampler, AnObjectWithoutSamplesKeepsNoRecord)
{
    Fixture f;
    Universe universe;
    const ObjectRecord* first = f.sampler->currentObject();
    f.sampler->endObject(ObjectShading{}, nullptr, false, false);
    EXPECT_EQ(f.sampler->currentObject(), first);
    Shape* wall = quadShape(universe, {{-20, -20, 5}, {-20, 20, 5}, {20, 20, 5}, {20, -20, 5}});
    int32_t state = 0;
    f.sampler->sampleLeaf(f.leafOf(wall), &state, f.query);
    EXPECT_EQ(first->visible, 1);
    f.sampler->endObject(ObjectShading{}, nullptr, true, true);
    EXPECT_NE(f.sampler->currentObject(), first);
    EXPECT_EQ(first->highlight, 1);
    EXPECT_EQ(f.sampler->currentObject()->visible, 0);
}

TEST(FacesSampler, SmoothedFacesGetInterpolationFramesThatGiveTheirCornerNormals)
{
    Fixture f;
    f.walk.smoothing = 1;
    Universe universe;
    // Two faces of a roof, neighbours of each other.
    Shape* roof = universe.newShape(nullptr, false);
    ShapeVertex* v[6] = {roof->addVertex(-20, -20, 6), roof->addVertex(0, -20, 4),  roof->addVertex(20, -20, 6),
                         roof->addVertex(-20, 20, 6),  roof->addVertex(0, 20, 4),   roof->addVertex(20, 20, 6)};
    ShapeFace* left = roof->addFace();
    ShapeFace* right = roof->addFace();
    for (int i : {0, 3, 4, 1})
        left->addVertex(v[i]);
    for (int i : {1, 4, 5, 2})
        right->addVertex(v[i]);
    left->addNeighbour(right);
    right->addNeighbour(left);
    prepareShape(*roof, false);
    roof->computeVertexNormals();
    int32_t state = 0;
    f.sampler->sampleLeaf(f.leafOf(roof), &state, f.query);
    int framed = 0;
    forEachSampleSet(f.root, [&](const SampleSet& set) {
        for (int32_t i = 0; i < set.count; ++i) {
            const SampledFace* face = set.faces[i];
            if (!face || !face->frame)
                continue;
            ++framed;
            // Along the shared ridge (x = 0) the interpolated normal points straight at the eye.
            const float z = 4;
            const Vect4 ridge = face->frame->normalAt({0, set.y[i] * z / kFocal, z, 0});
            EXPECT_NEAR(ridge.x, 0, 2e-3f);
            EXPECT_NEAR(ridge.z, -1, 2e-3f);
        }
    });
    EXPECT_EQ(framed, 32 * 32);
}

} // namespace
} // namespace vn::e3d
