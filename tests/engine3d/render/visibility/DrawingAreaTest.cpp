#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/visibility/ScanConverter.h"

#include "engine3d/AlignedMemory.h"
#include "engine3d/VectMath.h"
#include "engine3d/render/FloatModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace vn::e3d {
namespace {

constexpr float kFocal = 100;

// A tile's pixel tree over a picture window whose lower-left sample is at origin.
struct Tile {
    Tile(int16_t width, int16_t height, float originX, float originY, float depth = -1e-6f)
        : nodes(oneShotPool(0), "tile nodes"), arrays(oneShotPool(0), "tile arrays"), records(oneShotPool(0), "tile records")
    {
        PixelTreeBuilder builder(nodes, arrays, nullptr, 0, 0, width, height, depth);
        const float origin[2] = {originX, originY};
        root = builder.build(origin);
        collect(root);
    }
    void collect(MZBNode* node)
    {
        if (node->kind == MZBNode::Leaf) {
            leaves.push_back(static_cast<MZBLeaf*>(node));
            return;
        }
        for (MZBNode* child : asQuad(node)->children)
            collect(child);
    }
    // Every sample once: (leaf, index).
    template <class Visit>
    void forEachSample(Visit visit) const
    {
        for (MZBLeaf* leaf : leaves)
            for (int32_t i = 0; i < leaf->count; ++i)
                visit(*leaf, i);
    }
    OneShotHeap nodes;
    OneShotHeap arrays;
    OneShotHeap records;
    MZBNode* root;
    std::vector<MZBLeaf*> leaves;
};

// Faces given in camera space (z forward), projected and with their camera planes.
class Batch {
public:
    // A face of 3 or 4 camera points; `front` turns it towards the eye at the origin.
    void add(std::vector<Vect4> points, bool front)
    {
        if (points.size() == 3)
            points.push_back(points[2]);
        double nx = 0, ny = 0, nz = 0;
        for (int i = 0; i < 4; ++i) {
            const Vect4& a = points[std::size_t(i)];
            const Vect4& b = points[std::size_t((i + 1) % 4)];
            nx += double(a.y - b.y) * double(a.z + b.z);
            ny += double(a.z - b.z) * double(a.x + b.x);
            nz += double(a.x - b.x) * double(a.y + b.y);
        }
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        float n[3] = {float(nx / length), float(ny / length), float(nz / length)};
        float d = -(n[0] * points[0].x + n[1] * points[0].y + n[2] * points[0].z);
        if ((d > 0) != front) {
            std::swap(points[0], points[2]);
            for (float& c : n)
                c = -c;
            d = -d;
        }
        m_faces.push_back({points, {n[0], n[1], n[2], d}});
    }

    // The batch (direct camera: orientation 0).
    FaceBatch make(bool oneSided)
    {
        const int count = int(m_faces.size());
        m_projected = std::make_unique<AlignedFloats>(16 * count);
        m_depths = std::make_unique<AlignedFloats>(4 * count);
        m_abc = std::make_unique<AlignedFloats>(3 * paddedToFour(count));
        m_d = std::make_unique<AlignedFloats>(paddedToFour(count));
        m_quads.assign(std::size_t(4 * paddedToFour(count)), 0);
        for (int k = 0; k < count; ++k) {
            for (int j = 0; j < 4; ++j) {
                const Vect4& p = m_faces[std::size_t(k)].points[std::size_t(j)];
                const float r = kFocal / p.z;
                const int v = 4 * k + j;
                float* record = m_projected->data() + 4 * v;
                record[0] = p.x * r;
                record[1] = p.y * r;
                record[2] = -record[0];
                record[3] = -record[1];
                (*m_depths)[v] = -r;
                m_quads[std::size_t(v)] = int16_t(v);
            }
            const float* plane = m_faces[std::size_t(k)].plane;
            for (int c = 0; c < 3; ++c)
                (*m_abc)[12 * (k / 4) + 4 * c + k % 4] = plane[c];
            (*m_d)[k] = plane[3];
        }
        FaceBatch batch;
        batch.quads = m_quads.data();
        batch.count = count;
        batch.projected = m_projected->data();
        batch.depths = m_depths->data();
        batch.planesABC = m_abc->data();
        batch.planesD = m_d->data();
        batch.focal = &kFocal;
        batch.orientation = 0;
        batch.oneSided = oneSided ? 1 : 0;
        return batch;
    }

    int size() const { return int(m_faces.size()); }
    const float* plane(int k) const { return m_faces[std::size_t(k)].plane; }

private:
    struct Face {
        std::vector<Vect4> points;
        float plane[4];
    };
    std::vector<Face> m_faces;
    std::unique_ptr<AlignedFloats> m_projected, m_depths, m_abc, m_d;
    std::vector<int16_t> m_quads;
};

// A sample as the one-by-one reference sees it.
struct Sample {
    float x, y, depth;
    int face;   // -1 for none
};

// The samples a face changes, tested one by one with the face's own equations: inside the four
// edges (inclusive) and strictly in front.
void referenceDraw(std::vector<Sample>& samples, const FaceBatch& batch, FaceSides sides, bool strictBox = false)
{
    FaceSetUp face;
    for (int k = 0; k < batch.count; ++k) {
        if (!setUpFace(batch, k, sides, face))
            continue;
        const FaceEquations& e = face.equations;
        for (Sample& s : samples) {
            if (strictBox && !(e.boxA[0] < s.x && e.boxA[1] < s.y && e.boxA[2] < -s.x && e.boxA[3] < -s.y))
                continue;
            bool inside = true;
            for (int i = 0; i < 4; ++i)
                inside = inside && e.edgeX[i] * s.x + e.edgeY[i] * s.y <= e.edgeLimit[i];
            const float depth = e.plane.a * s.x + e.plane.b * s.y + e.plane.c;
            if (inside && depth < s.depth) {
                s.depth = depth;
                s.face = k;
            }
        }
    }
}

std::vector<Sample> samplesOf(const Tile& tile)
{
    std::vector<Sample> out;
    tile.forEachSample([&](MZBLeaf& leaf, int32_t i) { out.push_back({leaf.x[i], leaf.y[i], leaf.depth[i], -1}); });
    return out;
}

// The face of the batch whose plane the record holds (its own, or negated).
int faceOf(const SampledFace* record, const Batch& batch)
{
    if (!record)
        return -1;
    for (int k = 0; k < batch.size(); ++k) {
        const float* p = batch.plane(k);
        bool same = true, negated = true;
        for (int c = 0; c < 4; ++c) {
            same = same && record->plane[c] == p[c];
            negated = negated && record->plane[c] == -p[c];
        }
        if (same || negated)
            return k;
    }
    return -2;
}

// Every node's depth is the greatest of its children's, every leaf's the greatest of its samples.
void expectBoundsHold(MZBNode* node)
{
    if (node->kind == MZBNode::Leaf) {
        auto* leaf = static_cast<MZBLeaf*>(node);
        if (leaf->count == 0)
            return;
        float least = kBoxInfinity, greatest = -kBoxInfinity;
        for (int32_t i = 0; i < leaf->count; ++i) {
            least = std::min(least, leaf->depth[i]);
            greatest = std::max(greatest, leaf->depth[i]);
        }
        EXPECT_EQ(leaf->leastDepth, least);
        EXPECT_EQ(leaf->greatestDepth(), greatest);
        return;
    }
    QuadMZBNode* quad = asQuad(node);
    EXPECT_EQ(quad->clean, 1);
    EXPECT_EQ(node->greatestDepth(), quad->greatestChildDepth());
    for (MZBNode* child : quad->children)
        expectBoundsHold(child);
}

// The tree area of a tile with the records of one drawing: the first record, the current one
// and the object's seen flag.
struct Drawing {
    explicit Drawing(Tile& tile, int32_t drawMode = 0)
        : area(tile.root, nullptr), first(newSampledFace(tile.records)), current(first), mode(drawMode),
          records{&current, &seen, &tile.records, &mode}
    {
    }
    MZBDwgArea area;
    SampledFace* first;
    SampledFace* current;
    int32_t seen = 0;
    int32_t mode;
    SampleRecords records;
};

float uniform(std::mt19937& random, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(random);
}

// Random triangles and convex quads, small and large, in front of the eye, over a window
// around the picture plane's (-40..40, -30..30).
void addRandomFaces(Batch& batch, std::mt19937& random, int count)
{
    for (int k = 0; k < count; ++k) {
        const float z = uniform(random, 5, 50);
        const float size = uniform(random, 0.2f, 1.0f) * (k % 5 == 0 ? 30.0f : 4.0f);
        const float cx = uniform(random, -0.5f, 0.5f) * z, cy = uniform(random, -0.4f, 0.4f) * z;
        // Tilted, but never so much that a corner comes near the eye.
        const float tilt = std::min(0.8f, 0.4f * z / size);
        const float tiltX = uniform(random, -tilt, tilt), tiltY = uniform(random, -tilt, tilt);
        const int corners = (random() % 2) ? 3 : 4;
        std::vector<Vect4> points;
        const float start = uniform(random, 0, 6.283f);
        for (int j = 0; j < corners; ++j) {
            const float angle = start + 6.283f * float(j) / float(corners) + uniform(random, -0.3f, 0.3f);
            const float px = cx + size * std::cos(angle), py = cy + size * std::sin(angle) * 0.8f;
            points.push_back({px, py, z + tiltX * (px - cx) + tiltY * (py - cy), 0});
        }
        batch.add(points, random() % 4 != 0);
    }
}

TEST(DrawingArea, TheTreeChangesExactlyTheSamplesThatOneByOneTestsChange)
{
    FloatModeGuard mode(kRenderFloatMode);
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        const int16_t width = int16_t(8 + random() % 90), height = int16_t(5 + random() % 70);
        Tile tile(width, height, float(-int(random() % 60)), float(-int(random() % 45)));
        Batch batch;
        addRandomFaces(batch, random, 40);
        const bool oneSided = round % 2 == 0;
        FaceBatch faces = batch.make(oneSided);
        std::vector<Sample> expected = samplesOf(tile);
        referenceDraw(expected, faces, FaceSides::AsBatch);

        Drawing drawing(tile);
        drawing.area.sampleFaces(faces, drawing.records);

        std::size_t n = 0;
        int drawn = 0;
        tile.forEachSample([&](MZBLeaf& leaf, int32_t i) {
            const Sample& s = expected[n++];
            EXPECT_EQ(leaf.depth[i], s.depth) << "round " << round << " sample " << s.x << "," << s.y;
            EXPECT_EQ(faceOf(leaf.faces[i], batch), s.face) << "round " << round;
            drawn += s.face >= 0 ? 1 : 0;
        });
        EXPECT_EQ(drawing.seen, drawn > 0 ? 1 : 0);
        expectBoundsHold(tile.root);
    }
}

TEST(DrawingArea, RemovalAndTransparencyTouchTheSamplesOfTheOneByOneTests)
{
    FloatModeGuard mode(kRenderFloatMode);
    std::mt19937 random(11);
    for (int round = 0; round < 10; ++round) {
        Tile tile(int16_t(20 + random() % 60), int16_t(20 + random() % 40), -40, -30);
        Batch opaqueFaces, laterFaces;
        addRandomFaces(opaqueFaces, random, 15);
        addRandomFaces(laterFaces, random, 15);
        FaceBatch first = opaqueFaces.make(false);
        FaceBatch second = laterFaces.make(false);
        Drawing drawing(tile);
        drawing.area.sampleFaces(first, drawing.records);

        // Transparent faces: one hit per sample a face is in front of; depths stay.
        std::vector<Sample> before = samplesOf(tile);
        std::vector<int> expectedHits(before.size(), 0);
        {
            FaceSetUp face;
            for (int k = 0; k < second.count; ++k) {
                if (!setUpFace(second, k, FaceSides::AsBatch, face))
                    continue;
                const FaceEquations& e = face.equations;
                for (std::size_t s = 0; s < before.size(); ++s) {
                    bool inside = true;
                    for (int i = 0; i < 4; ++i)
                        inside = inside && e.edgeX[i] * before[s].x + e.edgeY[i] * before[s].y <= e.edgeLimit[i];
                    if (inside && e.plane.a * before[s].x + e.plane.b * before[s].y + e.plane.c < before[s].depth)
                        ++expectedHits[s];
                }
            }
        }
        drawing.mode = 1;
        drawing.area.sampleFaces(second, drawing.records);
        std::size_t n = 0;
        tile.forEachSample([&](MZBLeaf& leaf, int32_t i) {
            int hits = 0;
            for (TransparentHit* hit = leaf.transparency[i]; hit; hit = hit->next)
                ++hits;
            EXPECT_EQ(hits, expectedHits[n]);
            EXPECT_EQ(leaf.depth[i], before[n].depth);
            if (hits) {
                EXPECT_EQ(leaf.hasTransparency, 1);
            }
            ++n;
        });

        // Removal: the samples the second faces hide go.
        std::vector<Sample> expected = before;
        referenceDraw(expected, second, FaceSides::AsBatch);
        drawing.area.removeFaces(second);
        std::size_t kept = 0;
        std::vector<std::pair<float, float>> remaining;
        for (std::size_t s = 0; s < expected.size(); ++s)
            if (expected[s].face < 0)
                remaining.emplace_back(before[s].x, before[s].y);
        tile.forEachSample([&](MZBLeaf& leaf, int32_t i) {
            ASSERT_LT(kept, remaining.size());
            EXPECT_EQ(leaf.x[i], remaining[kept].first);
            EXPECT_EQ(leaf.y[i], remaining[kept].second);
            ++kept;
        });
        EXPECT_EQ(kept, remaining.size());
        expectBoundsHold(tile.root);
    }
}

TEST(DrawingArea, AFaceBehindEverySampleChangesNothingAndKeepsItsRecord)
{
    Tile tile(32, 32, -16, -16, -50);   // every sample at depth -50: z = 2
    Batch batch;
    batch.add({{-10, -10, 5, 0}, {10, -10, 5, 0}, {10, 10, 5, 0}, {-10, 10, 5, 0}}, true);
    FaceBatch faces = batch.make(true);
    Drawing drawing(tile);
    drawing.area.sampleFaces(faces, drawing.records);
    EXPECT_EQ(drawing.current, drawing.first);
    EXPECT_EQ(drawing.first->hit, 0);
    EXPECT_EQ(drawing.seen, 0);
    EXPECT_EQ(tile.root->greatestDepth(), -50);
}

TEST(DrawingArea, OneSidedFacesSkipTheirBackAndTwoSidedOnesStoreTheirPlaneTowardsTheEye)
{
    for (bool oneSided : {true, false}) {
        Tile tile(16, 16, -8, -8);
        Batch batch;
        batch.add({{-20, -20, 10, 0}, {20, -20, 10, 0}, {20, 20, 10, 0}, {-20, 20, 10, 0}}, false);
        FaceBatch faces = batch.make(oneSided);
        Drawing drawing(tile);
        drawing.area.sampleFaces(faces, drawing.records);
        EXPECT_EQ(drawing.first->hit, oneSided ? 0 : 1);
        if (!oneSided) {
            EXPECT_NE(drawing.current, drawing.first);
            EXPECT_GT(drawing.first->plane[3], 0);   // the observer on the positive side
            EXPECT_EQ(drawing.first->plane[3], -batch.plane(0)[3]);
            EXPECT_FLOAT_EQ(tile.root->greatestDepth(), -10);
        }
    }
}

TEST(DrawingArea, ModesOtherThanOpaqueAndTransparentDrawNothing)
{
    Tile tile(16, 16, -8, -8);
    Batch batch;
    batch.add({{-20, -20, 10, 0}, {20, -20, 10, 0}, {20, 20, 10, 0}}, true);
    FaceBatch faces = batch.make(true);
    Drawing drawing(tile, 2);
    drawing.area.sampleFaces(faces, drawing.records);
    EXPECT_EQ(drawing.current->hit, 0);
    EXPECT_EQ(tile.root->greatestDepth(), -1e-6f);
}

TEST(DrawingArea, ATriangleRepeatsAVertexWhoseEdgeAcceptsEverySample)
{
    FloatModeGuard mode(kRenderFloatMode);
    Batch batch;
    batch.add({{-3, -3, 10, 0}, {3, -3, 10, 0}, {0, 3, 10, 0}}, true);
    FaceBatch faces = batch.make(true);
    FaceSetUp face;
    ASSERT_TRUE(setUpFace(faces, 0, FaceSides::AsBatch, face));
    int zeroEdges = 0;
    for (int i = 0; i < 4; ++i)
        zeroEdges += face.equations.edgeX[i] == 0 && face.equations.edgeY[i] == 0 && face.equations.edgeLimit[i] == 0;
    EXPECT_EQ(zeroEdges, 1);
}

// ---- selection and bunches ---------------------------------------------------------------

struct Converter {
    explicit Converter(Tile& tile, bool removal = false) : scan(oneShotPool(0), tile.root, removal) {}
    ScanConv scan;
};

TEST(ScanConv, PushingAnEmptySelectionFailsAndLeavesTheLevel)
{
    Tile tile(16, 16, -8, -8, -50);
    Converter c(tile);
    Batch batch;
    batch.add({{-20, -20, 5, 0}, {20, -20, 5, 0}, {20, 20, 5, 0}, {-20, 20, 5, 0}}, true);   // behind everything
    c.scan.select(batch.make(true));
    EXPECT_FALSE(c.scan.pushBunch());
    EXPECT_EQ(c.scan.level(), 0);
}

TEST(ScanConv, ASelectionOfExactly150SamplesFitsAndTheNextOverflows)
{
    // A 15 x 10 region of a 32 x 32 tile is 150 samples; 15 x 11 is 165.
    for (auto [rows, overflows] : {std::pair{10, false}, {11, true}}) {
        Tile tile(32, 32, 0, 0);
        Converter c(tile);
        Batch batch;
        const float z = 10;
        const float x0 = -0.5f, y0 = -0.5f, x1 = 14.5f, y1 = float(rows) - 0.5f;
        batch.add({{x0 * z / kFocal, y0 * z / kFocal, z, 0},
                   {x1 * z / kFocal, y0 * z / kFocal, z, 0},
                   {x1 * z / kFocal, y1 * z / kFocal, z, 0},
                   {x0 * z / kFocal, y1 * z / kFocal, z, 0}},
                  true);
        c.scan.select(batch.make(true));
        EXPECT_EQ(c.scan.treeArea().overflow, overflows ? 1 : 0);
        if (!overflows) {
            EXPECT_EQ(c.scan.selection().size(), 150);
        }
        EXPECT_TRUE(c.scan.pushBunch());
        EXPECT_EQ(c.scan.level(), overflows ? 0 : 1);
        c.scan.popBunch();
        EXPECT_EQ(c.scan.level(), 0);
    }
}

TEST(ScanConv, NinetyNineLevelsAreTheMost)
{
    Tile tile(8, 8, -4, -4);
    Converter c(tile);
    Batch batch;
    batch.add({{-1, -1, 10, 0}, {1, -1, 10, 0}, {1, 1, 10, 0}, {-1, 1, 10, 0}}, true);
    FaceBatch faces = batch.make(true);
    for (int level = 0; level < kBunchLevels - 1; ++level) {
        c.scan.select(faces);
        ASSERT_TRUE(c.scan.pushBunch()) << level;
    }
    EXPECT_EQ(c.scan.level(), 99);
    c.scan.select(faces);
    EXPECT_FALSE(c.scan.pushBunch());
    for (int level = 0; level < kBunchLevels - 1; ++level)
        c.scan.popBunch();
    EXPECT_EQ(c.scan.level(), 0);
}

TEST(ScanConv, ASharedSampleIsSelectedPerFaceAtTheTreeAndEachRecordCopiedOnceBelow)
{
    FloatModeGuard mode(kRenderFloatMode);
    const float z = 10, e = 0.5f * z / kFocal;
    auto quad = [&](float from, float to) {
        const float a = from * z / kFocal, b = to * z / kFocal;
        return std::vector<Vect4>{{a, -e, z, 0}, {b, -e, z, 0}, {b, e, z, 0}, {a, e, z, 0}};
    };
    {
        // Two quads sharing the edge x = 0, which runs through the sample (0, 0) of row y = 0.
        Tile tile(8, 8, -4, -4);
        Converter c(tile);
        Batch batch;
        batch.add(quad(-3.5f, 0), true);
        batch.add(quad(0, 3.5f), true);
        FaceBatch faces = batch.make(true);
        c.scan.select(faces);
        EXPECT_EQ(c.scan.selection().size(), 4 + 4);
        ASSERT_TRUE(c.scan.pushBunch());
        EXPECT_EQ(c.scan.bunch(0).size(), 8);
        // In a bunch too a face's box is met edges included: (0, 0), on both faces' box
        // borders, is selected in each of its two records, and each record is copied once.
        c.scan.select(faces);
        EXPECT_EQ(c.scan.bunch(1).size(), 8);
    }
    {
        // Overlapping quads: samples -1, 0 and 1 are selected by both at the tree level.
        Tile tile(8, 8, -4, -4);
        Converter c(tile);
        Batch batch;
        batch.add(quad(-3.5f, 1.5f), true);
        batch.add(quad(-1.5f, 3.5f), true);
        FaceBatch faces = batch.make(true);
        c.scan.select(faces);
        EXPECT_EQ(c.scan.selection().size(), 5 + 5);
        ASSERT_TRUE(c.scan.pushBunch());
        c.scan.select(faces);
        EXPECT_EQ(c.scan.bunch(1).size(), 10);
    }
}

// Selects the samples behind a front-facing window from (x0, y0) to (x1, y1) on the picture.
void selectWindow(Converter& c, float x0, float y0, float x1, float y1)
{
    Batch window;
    const float z = 30;
    window.add({{x0 * z / kFocal, y0 * z / kFocal, z, 0},
                {x1 * z / kFocal, y0 * z / kFocal, z, 0},
                {x1 * z / kFocal, y1 * z / kFocal, z, 0},
                {x0 * z / kFocal, y1 * z / kFocal, z, 0}},
               true);
    c.scan.select(window.make(true));
}

TEST(ScanConv, ABunchSelectedFromABunchHoldsEachRecordOnceInIncreasingY)
{
    FloatModeGuard mode(kRenderFloatMode);
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        Tile tile(12, 12, -6, -6, -0.01f);
        Converter c(tile);
        selectWindow(c, -5.5f, -5.5f, 5.5f, 5.5f);
        ASSERT_TRUE(c.scan.pushBunch());
        Batch batch;
        addRandomFaces(batch, random, 6);
        c.scan.select(batch.make(false));
        const BunchDwgArea& above = c.scan.bunch(0);
        const BunchDwgArea& below = c.scan.bunch(1);
        if (below.size() == 0)
            continue;
        ASSERT_TRUE(c.scan.pushBunch());
        std::vector<std::pair<MZBLeaf*, int32_t>> seen;
        for (const BunchSample* record = below.start; record != below.cursor; ++record) {
            if (record != below.start) {
                EXPECT_LE(record[-1].point[1], record->point[1]);
            }
            seen.emplace_back(record->leaf, record->index);
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
        EXPECT_LE(below.size(), above.size());
    }
}

TEST(BunchDwgArea, TakingASelectionOrdersItByYAndKeepsTheSelectionOrderOfEqualY)
{
    struct Case {
        const char* name;
        std::function<float(std::mt19937&)> y;
    };
    const std::vector<Case> cases = {
        {"pixel rows", [](std::mt19937& r) { return float(std::uniform_int_distribution<int>(100, 112)(r)) + 0.5f; }},
        {"sub-pixel", [](std::mt19937& r) { return uniform(r, 3.0f, 3.001f); }},
        {"both signs and zeros", [](std::mt19937& r) {
             const float values[] = {-0.0f, 0.0f, -1e6f, 1e6f, -2.5f, 2.5f, 1e-30f, -1e-30f};
             return values[std::uniform_int_distribution<int>(0, 7)(r)];
         }},
        {"wide", [](std::mt19937& r) { return uniform(r, -1e30f, 1e30f); }},
        {"all equal", [](std::mt19937&) { return 7.0f; }},
    };
    Tile tile(16, 16, 0, 0);
    std::vector<BunchSample> records(kBunchCapacity);
    float box[4];
    BunchDwgArea bunch;
    bunch.start = bunch.cursor = records.data();
    bunch.end = bunch.start + (kBunchCapacity - 1);
    bunch.box = box;
    std::vector<SampleRef> refs(kSelectionCapacity);
    std::mt19937 random(5);
    for (const Case& c : cases) {
        for (int n : {1, 2, 17, 150}) {
            for (MZBLeaf* leaf : tile.leaves)
                for (int32_t i = 0; i < leaf->count; ++i)
                    leaf->y[i] = c.y(random);
            for (int i = 0; i < n; ++i) {   // random samples, some taken twice
                MZBLeaf* leaf = tile.leaves[random() % tile.leaves.size()];
                refs[i] = SampleRef{leaf, int32_t(random() % leaf->count)};
            }
            SelectionBuffer selection{refs.data() + n, refs.data(), refs.data() + kSelectionCapacity - 1};
            std::vector<SampleRef> expected(refs.begin(), refs.begin() + n);
            std::stable_sort(expected.begin(), expected.end(), [](const SampleRef& a, const SampleRef& b) {
                return a.leaf->y[a.index] < b.leaf->y[b.index];
            });
            bunch.takeSelection(selection);
            ASSERT_EQ(bunch.size(), n) << c.name;
            for (int i = 0; i < n; ++i) {
                const BunchSample& record = bunch.start[i];
                ASSERT_EQ(record.leaf, expected[i].leaf) << c.name << " n " << n << " at " << i;
                ASSERT_EQ(record.index, expected[i].index) << c.name << " n " << n << " at " << i;
                EXPECT_EQ(record.point[1], expected[i].leaf->y[expected[i].index]);
                EXPECT_EQ(record.depth, record.leaf->depth + record.index);
            }
        }
    }
}

TEST(ScanConv, BunchDrawingWritesTheLeavesWhichReportTheirBoundsAfterThePop)
{
    FloatModeGuard mode(kRenderFloatMode);
    std::mt19937 random(5);
    for (int round = 0; round < 20; ++round) {
        Tile tile(24, 24, -12, -12, -0.01f);
        Converter c(tile);
        // A box front face selects a window of samples; the faces drawn into the bunch must
        // change exactly what the one-by-one test changes within it.
        const float wx0 = uniform(random, -10, 0), wy0 = uniform(random, -10, 0);
        const float wx1 = wx0 + uniform(random, 3, 11), wy1 = wy0 + uniform(random, 3, 11);
        selectWindow(c, wx0, wy0, wx1, wy1);
        ASSERT_TRUE(c.scan.pushBunch());
        ASSERT_EQ(c.scan.level(), 1);
        std::vector<std::pair<MZBLeaf*, int32_t>> inBunch;
        BunchDwgArea& bunch = c.scan.bunch(0);
        for (BunchSample* record = bunch.start; record != bunch.cursor; ++record)
            inBunch.emplace_back(record->leaf, record->index);
        std::vector<Sample> expected;
        for (auto [leaf, i] : inBunch)
            expected.push_back({leaf->x[i], leaf->y[i], leaf->depth[i], -1});

        Batch batch;
        addRandomFaces(batch, random, 12);
        FaceBatch faces = batch.make(false);
        referenceDraw(expected, faces, FaceSides::AsBatch);
        SampledFace* current = newSampledFace(tile.records);
        int32_t seen = 0, opaque = 0;
        SampleRecords records{&current, &seen, &tile.records, &opaque};
        c.scan.currentArea().sampleFaces(faces, records);
        c.scan.popBunch();
        for (std::size_t s = 0; s < inBunch.size(); ++s) {
            auto [leaf, i] = inBunch[s];
            EXPECT_EQ(leaf->depth[i], expected[s].depth);
            EXPECT_EQ(faceOf(leaf->faces[i], batch), expected[s].face);
        }
        expectBoundsHold(tile.root);
    }
}

// A square whose sides fall on sample rows and columns: the samples on its sides belong to it
// whatever the tile, the nodes and the bunch they are drawn in (its box is met edges included,
// as its edges are), so that renders with any number of workers agree.
TEST(ScanConv, SamplesOnAFacesBoxGetItInTheTreeAndInABunchAlike)
{
    FloatModeGuard mode(kRenderFloatMode);
    Batch square;
    // (-0.5, 0.5) at depth 10 projects to (-5, 5).
    square.add({{-0.5f, -0.5f, 10, 0}, {0.5f, -0.5f, 10, 0}, {0.5f, 0.5f, 10, 0}, {-0.5f, 0.5f, 10, 0}}, true);
    FaceBatch faces = square.make(true);
    auto onSquare = [](float x, float y) { return x >= -5 && x <= 5 && y >= -5 && y <= 5; };
    for (int origin = -16; origin <= -5; ++origin)
        for (int16_t side : {int16_t(12), int16_t(17), int16_t(24)}) {
            SCOPED_TRACE("origin " + std::to_string(origin) + ", side " + std::to_string(side));
            // The tree.
            Tile tile(side, side, float(origin), float(origin + 1));
            Drawing drawing(tile);
            drawing.area.sampleFaces(faces, drawing.records);
            tile.forEachSample([&](MZBLeaf& leaf, int32_t i) {
                EXPECT_EQ(leaf.faces[i] != nullptr, onSquare(leaf.x[i], leaf.y[i])) << leaf.x[i] << "," << leaf.y[i];
            });
            // A bunch of the samples around the square.
            Tile other(side, side, float(origin), float(origin + 1));
            Converter c(other);
            selectWindow(c, -7.5f, -7.5f, 7.5f, 7.5f);
            if (!c.scan.pushBunch())
                continue;
            SampledFace* current = newSampledFace(other.records);
            int32_t seen = 0, opaque = 0;
            SampleRecords records{&current, &seen, &other.records, &opaque};
            c.scan.currentArea().sampleFaces(faces, records);
            const BunchDwgArea& bunch = c.scan.bunch(0);
            for (const BunchSample* record = bunch.start; record != bunch.cursor; ++record) {
                const float x = record->point[0], y = record->point[1];
                EXPECT_EQ(record->leaf->faces[record->index] != nullptr, onSquare(x, y)) << "bunch " << x << "," << y;
            }
            c.scan.popBunch();
        }
}

TEST(ScanConv, WithRemovalARemovedSampleIsNeverSelectedAgain)
{
    Tile tile(8, 8, -4, -4, -0.01f);
    Converter c(tile, true);
    Batch box;
    box.add({{-1, -1, 10, 0}, {1, -1, 10, 0}, {1, 1, 10, 0}, {-1, 1, 10, 0}}, true);
    FaceBatch boxFaces = box.make(true);
    c.scan.select(boxFaces);
    ASSERT_TRUE(c.scan.pushBunch());
    const int selected = c.scan.bunch(0).size();
    Batch hider;
    hider.add({{-0.1f, -0.1f, 5, 0}, {0.1f, -0.1f, 5, 0}, {0.1f, 0.1f, 5, 0}, {-0.1f, 0.1f, 5, 0}}, true);
    c.scan.currentArea().removeFaces(hider.make(true));
    c.scan.select(boxFaces);
    EXPECT_LT(c.scan.bunch(1).size(), selected);
    EXPECT_GT(c.scan.bunch(1).size(), 0);
    c.scan.popBunch();
    // The removed samples are gone from their leaves once the bunch is popped.
    int samples = 0;
    tile.forEachSample([&](MZBLeaf& leaf, int32_t i) {
        ++samples;
        EXPECT_NE(leaf.depth[i], kRemovedDepth);
    });
    EXPECT_EQ(samples, 64 - (selected - c.scan.bunch(1).size()));
}

TEST(FaceSamplers, TheSelectorStopsBeforeAppendingALeafThatDoesNotFit)
{
    Tile tile(8, 8, 0, 0, -1);
    SampleRef refs[kSelectionCapacity];
    SelectionBuffer buffer{refs + 100, refs, refs + kSelectionCapacity - 1};
    MZBLeaf* touchedLeaves[kSelectionCapacity];
    TouchedLeaves touched{0, touchedLeaves};
    FaceSmpSelector selector;
    selector.buffer = &buffer;
    selector.touched = &touched;
    selector.sampleCovered(*tile.leaves[0]);
    EXPECT_TRUE(selector.stopped);
    EXPECT_EQ(buffer.cursor, refs + 100);
    EXPECT_EQ(touched.count, 0);
    selector.stopped = false;
    buffer.cursor = refs + kSelectionCapacity - 64;
    selector.sampleCovered(*tile.leaves[0]);
    EXPECT_FALSE(selector.stopped);
    EXPECT_EQ(buffer.size(), kSelectionCapacity);
    EXPECT_EQ(touched.count, 1);
}

} // namespace
} // namespace vn::e3d
