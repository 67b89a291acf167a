// Clipping: planes through three points and polygon clipping by one plane, the two view volumes
// with their masks, polygon and segment clipping, and the convex clip polyhedron cut plane by
// plane (closed by its cap, vertices exported and raised to the near distance).
#include "engine3d/render/visibility/ClipPlane.h"
#include "engine3d/render/visibility/ClipPolyhedron.h"
#include "engine3d/render/visibility/ViewVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace vn::e3d {
namespace {

Vect4 p4(float x, float y, float z) { return {x, y, z, 0}; }

ClipPolygon polygonOf(std::initializer_list<Vect4> points)
{
    ClipPolygon polygon;
    for (const Vect4& point : points)
        polygon.points[polygon.count++] = point;
    return polygon;
}

// z > 1.
const ClipPlane kBeyondOne{0, 0, 1, -1};

TEST(ClipPlane, ThroughThreePointsTheCounterClockwiseSideIsInside)
{
    ClipPlane plane = ClipPlane::fromPoints(p4(0, 0, 2), p4(1, 0, 2), p4(0, 1, 2));
    EXPECT_FLOAT_EQ(plane.nz, 1);
    EXPECT_FLOAT_EQ(plane.d, -2);
    EXPECT_TRUE(plane.isInside(p4(0, 0, 3)));
    EXPECT_FALSE(plane.isInside(p4(5, 5, 2))) << "on the plane is outside";
    ClipPlane degenerate = ClipPlane::fromPoints(p4(1, 2, 3), p4(1, 2, 3), p4(1, 2, 3));
    EXPECT_EQ(degenerate.nx, 0);
    EXPECT_EQ(degenerate.ny, 0);
    EXPECT_EQ(degenerate.nz, 0);
    EXPECT_EQ(degenerate.d, 0);
    const float xs[] = {1, 2}, ys[] = {0, 0}, zs[] = {0, 4};
    EXPECT_FALSE(degenerate.anyInside(xs, ys, zs, 2));
    EXPECT_TRUE(kBeyondOne.anyInside(xs, ys, zs, 2));
    EXPECT_FALSE(kBeyondOne.anyInside(xs, ys, zs, 1));
    EXPECT_FALSE(kBeyondOne.anyInside(xs, ys, zs, 0));
}

TEST(ClipPlane, PolygonClippingByOnePlane)
{
    uint8_t flags[kMaxClipVertices];
    ClipResult result;
    // Wholly inside: not clipped, out untouched.
    ClipPolygon inside = polygonOf({p4(0, 0, 2), p4(1, 0, 2), p4(0, 1, 3)});
    ClipPolygon out;
    out.count = 99;
    EXPECT_TRUE(kBeyondOne.clipPolygon(inside, out, flags, result));
    EXPECT_EQ(result.clipped, 0);
    EXPECT_EQ(out.count, 99);
    // Wholly outside.
    ClipPolygon outside = polygonOf({p4(0, 0, 0), p4(1, 0, 0), p4(0, 1, 1)});
    EXPECT_FALSE(kBeyondOne.clipPolygon(outside, out, flags, result));
    EXPECT_EQ(result.clipped, 1);
    EXPECT_EQ(out.count, 0);
    // A square with two vertices outside keeps two vertices and gains two edge points.
    ClipPolygon square = polygonOf({p4(0, 0, 0), p4(1, 0, 0), p4(1, 0, 2), p4(0, 0, 2)});
    EXPECT_TRUE(kBeyondOne.clipPolygon(square, out, flags, result));
    ASSERT_EQ(out.count, 4);
    const Vect4 expected[] = {p4(1, 0, 1), p4(1, 0, 2), p4(0, 0, 2), p4(0, 0, 1)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out.points[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(out.points[i].z, expected[i].z) << i;
    }
    // A vertex on the plane is outside; the edge from it to an inside vertex gives the vertex.
    ClipPolygon touching = polygonOf({p4(0, 0, 1), p4(1, 0, 2), p4(0, 1, 2)});
    EXPECT_TRUE(kBeyondOne.clipPolygon(touching, out, flags, result));
    EXPECT_EQ(result.clipped, 1);
    EXPECT_EQ(flags[0], 0);
    ASSERT_EQ(out.count, 4);
    for (int i : {0, 3}) {
        EXPECT_FLOAT_EQ(out.points[i].x, 0) << i;
        EXPECT_FLOAT_EQ(out.points[i].z, 1) << i;
    }
    EXPECT_FLOAT_EQ(out.points[1].x, 1);
}

TEST(ViewVolume, ThePyramidOfTheEdgeCase)
{
    TruncatedPyramidViewVolume volume(p4(0, 0, 0), {-1, 1, -1, 1}, 1, 0.5f);
    EXPECT_EQ(volume.allPlanes(), 31);
    EXPECT_EQ(volume.outsideMask(p4(0, 0, 2), 31), 0);
    EXPECT_EQ(volume.outsideMask(p4(0, 0, 0.25f), 31), 1);
    EXPECT_EQ(volume.outsideMask(p4(3, 0, 2), 31), 1 << 4);
    EXPECT_EQ(volume.outsideMask(p4(-3, 0, 2), 31), 1 << 2);
    EXPECT_EQ(volume.outsideMask(p4(0, 3, 2), 31), 1 << 1);
    EXPECT_EQ(volume.outsideMask(p4(0, -3, 2), 31), 1 << 3);
    EXPECT_EQ(volume.outsideMask(p4(0, 0, 0.25f), 0), 0) << "an empty mask tests nothing";
    // The point on the side x = z is outside.
    EXPECT_EQ(volume.outsideMask(p4(2, 0, 2), 31), 1 << 4);
}

TEST(ViewVolume, TheBoxHasSidesParallelToDepth)
{
    BoxViewVolume volume({-2, 2, -1, 1}, 0.5f);
    EXPECT_EQ(volume.outsideMask(p4(1.9f, 0.9f, 1e6f), 31), 0);
    EXPECT_EQ(volume.outsideMask(p4(0, 0, 0.4f), 31), 1);
    EXPECT_EQ(volume.outsideMask(p4(0, 1.5f, 5), 31), 1 << 1);
    EXPECT_EQ(volume.outsideMask(p4(-2.5f, 0, 5), 31), 1 << 2);
    EXPECT_EQ(volume.outsideMask(p4(0, -1.5f, 5), 31), 1 << 3);
    EXPECT_EQ(volume.outsideMask(p4(2.5f, 0, 5), 31), 1 << 4);
    std::ostringstream text;
    volume.describe(text, 31);
    EXPECT_EQ(text.str(), "not implemented yet !");
    std::ostringstream words;
    TruncatedPyramidViewVolume({}, {-1, 1, -1, 1}, 1, 1).describe(words, 0b100101);
    EXPECT_EQ(words.str(), "front top right ");
}

TEST(ViewVolume, MasksNarrowAndReject)
{
    TruncatedPyramidViewVolume volume(p4(0, 0, 0), {-1, 1, -1, 1}, 1, 0.5f);
    // Two points, both beyond the near plane, one past the right side.
    alignas(16) float xs[4] = {0, 3}, ys[4] = {0, 0}, zs[4] = {2, 2};
    int mask = 31;
    volume.narrowMask(xs, ys, zs, 2, mask);
    EXPECT_EQ(mask, 1 << 4);
    EXPECT_FALSE(volume.rejects(xs, ys, zs, 2, 31));
    alignas(16) float farRight[4] = {3, 4};
    EXPECT_TRUE(volume.rejects(farRight, ys, zs, 2, 31));
    EXPECT_FALSE(volume.rejects(farRight, ys, zs, 2, 0b01111)) << "the right side is not in the mask";
    EXPECT_FALSE(volume.rejects(farRight, ys, zs, 0, 31));
}

TEST(ViewVolume, PolygonsAndSegmentsAreClippedByTheMaskedPlanes)
{
    TruncatedPyramidViewVolume volume(p4(0, 0, 0), {-1, 1, -1, 1}, 1, 0.5f);
    bool clipped = true;
    ClipPolygon inside = polygonOf({p4(0, 0, 2), p4(0.5f, 0, 2), p4(0, 0.5f, 2)});
    EXPECT_TRUE(volume.clipPolygon(inside, 31, clipped));
    EXPECT_FALSE(clipped);
    EXPECT_EQ(inside.count, 3);
    // A triangle across the right side and the near plane: every kept point inside or on them.
    ClipPolygon across = polygonOf({p4(0, 0, 0.1f), p4(4, 0, 2), p4(0, 1, 2)});
    EXPECT_TRUE(volume.clipPolygon(across, 31, clipped));
    EXPECT_TRUE(clipped);
    EXPECT_GE(across.count, 4);
    for (int i = 0; i < across.count; ++i) {
        EXPECT_GE(across.points[i].z, 0.5f - 1e-5f);
        EXPECT_LE(across.points[i].x, across.points[i].z + 1e-5f);
    }
    ClipPolygon behind = polygonOf({p4(0, 0, -1), p4(1, 0, -1), p4(0, 1, -1)});
    EXPECT_FALSE(volume.clipPolygon(behind, 31, clipped));
    ClipPolygon unmasked = polygonOf({p4(0, 0, -1), p4(1, 0, -1), p4(0, 1, -1)});
    EXPECT_TRUE(volume.clipPolygon(unmasked, 0, clipped));
    EXPECT_FALSE(clipped);

    ClipSegment segment{p4(0, 0, 0.25f), p4(0, 0, 2)};
    EXPECT_TRUE(volume.clipSegment(segment, 31));
    EXPECT_FLOAT_EQ(segment.from.z, 0.5f);
    EXPECT_FLOAT_EQ(segment.to.z, 2);
    ClipSegment across2{p4(0, 0, 2), p4(4, 0, 2)};
    EXPECT_TRUE(volume.clipSegment(across2, 31));
    EXPECT_FLOAT_EQ(across2.to.x, 2);
    ClipSegment outside{p4(3, 0, 2), p4(4, 0, 2)};
    EXPECT_FALSE(volume.clipSegment(outside, 31));
    EXPECT_TRUE(volume.clipSegment(outside, 0b01111));
}

// The box [-1, 1]^3 as eight vertices and six outward-facing quadrilaterals.
class BoxPolyhedron : public ::testing::Test {
protected:
    void SetUp() override
    {
        poly.init(heap);
        CPVertex* v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = poly.addVertex(p4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& face : faces) {
            CPVertex* corners[4] = {v[face[0]], v[face[1]], v[face[2]], v[face[3]]};
            ASSERT_TRUE(poly.addFace(corners, 4, false));
        }
    }
    // Every edge has a left and a right face and every face boundary is a closed cycle.
    void expectClosed()
    {
        for (CPEdge* edge : NodesOf<CPEdge>(poly.edges)) {
            EXPECT_NE(edge->leftFace, nullptr);
            EXPECT_NE(edge->rightFace, nullptr);
        }
        for (CPFace* face : NodesOf<CPFace>(poly.faces)) {
            CPEdgeRef* first = face->firstRef();
            ASSERT_NE(first, nullptr);
            for (CPEdgeRef* ref = first; ref; ref = face->refAfter(ref)) {
                CPEdgeRef* next = face->refAfter(ref) ? face->refAfter(ref) : first;
                EXPECT_EQ(ref->edge->endSeenFrom(face), next->edge->startSeenFrom(face));
            }
        }
    }

    HeapAllocator heap{false};
    ClipPolyhedron poly;
};

TEST_F(BoxPolyhedron, FacesShareTheirEdges)
{
    EXPECT_EQ(poly.vertexCount(), 8);
    EXPECT_EQ(poly.edgeCount(), 12);
    EXPECT_EQ(poly.faceCount(), 6);
    expectClosed();
}

TEST_F(BoxPolyhedron, APlaneKeepingEverythingAddsNothing)
{
    EXPECT_TRUE(poly.clipByPlane({0, 0, 1, 5}));
    EXPECT_EQ(poly.vertexCount(), 8);
    EXPECT_EQ(poly.edgeCount(), 12);
    EXPECT_EQ(poly.faceCount(), 6);
    expectClosed();
}

TEST_F(BoxPolyhedron, ACutThroughTheMiddleMakesAClosedCap)
{
    EXPECT_TRUE(poly.clipByPlane({0, 0, 1, 0}));   // keeps z > 0
    EXPECT_EQ(poly.vertexCount(), 8);
    EXPECT_EQ(poly.edgeCount(), 12);
    EXPECT_EQ(poly.faceCount(), 6);
    expectClosed();
    PolyhedronPoints points;
    poly.exportVertices(points);
    ASSERT_EQ(points.count, 8);
    int onCut = 0;
    for (int i = 0; i < points.count; ++i) {
        EXPECT_GE(points.points[i].z, 0);
        onCut += points.points[i].z == 0;
    }
    EXPECT_EQ(onCut, 4);
    CPFace* cap = static_cast<CPFace*>(poly.faces.last());
    EXPECT_EQ(cap->boundary.count(), 4);
}

TEST_F(BoxPolyhedron, ACornerCutMakesATriangularCap)
{
    // Cutting off the corner (1, 1, 1): a triangle cap, three new vertices.
    EXPECT_TRUE(poly.clipByPlane({-1, -1, -1, 2.5f}));
    EXPECT_EQ(poly.vertexCount(), 10);
    EXPECT_EQ(poly.faceCount(), 7);
    EXPECT_EQ(poly.edgeCount(), 15);
    expectClosed();
}

TEST_F(BoxPolyhedron, VerticesOnThePlaneAreOutside)
{
    // x + y > 0 passes through four vertices: they go, cut points take their places, and the
    // box becomes a triangular prism.
    EXPECT_TRUE(poly.clipByPlane({1, 1, 0, 0}));
    EXPECT_EQ(poly.vertexCount(), 6);
    EXPECT_EQ(poly.edgeCount(), 9);
    EXPECT_EQ(poly.faceCount(), 5);
    expectClosed();
}

TEST_F(BoxPolyhedron, ClippingAwayEverythingLeavesNoVertex)
{
    EXPECT_FALSE(poly.clipByPlane({0, 0, 1, -1}));   // z > 1: the top face is on the plane
    EXPECT_EQ(poly.vertexCount(), 0);
}

TEST_F(BoxPolyhedron, ThePyramidClipsAndRaisesToTheNearDistance)
{
    TruncatedPyramidViewVolume volume(p4(0, 0, 0), {-1, 1, -1, 1}, 1, 0.5f);
    // The box [-1, 1]^3 straddles the eye; what is left lies in the pyramid beyond z = 0.5.
    EXPECT_TRUE(volume.clipPolyhedron(poly, volume.allPlanes()));
    PolyhedronPoints points;
    poly.exportVertices(points);
    ASSERT_GE(points.count, 4);
    for (int i = 0; i < points.count; ++i) {
        const Vect4& p = points.points[i];
        EXPECT_GE(p.z, 0.5f);
        EXPECT_LE(std::abs(p.x), p.z + 1e-5f);
        EXPECT_LE(std::abs(p.y), p.z + 1e-5f);
    }
    poly.raiseZ(-5);
    PolyhedronPoints same;
    poly.exportVertices(same);
    for (int i = 0; i < points.count; ++i)
        EXPECT_EQ(same.points[i].z, points.points[i].z);
    BoxPolyhedron::SetUp();
    TruncatedPyramidViewVolume behind(p4(0, 0, 0), {-1, 1, -1, 1}, 1, 5);
    EXPECT_FALSE(behind.clipPolyhedron(poly, 1));
}

TEST(ClipPolyhedron, AFailingAllocationMakesNoNode)
{
    HeapAllocator heap{false};
    ClipPolyhedron poly(heap);
    GlobalAllocator::failAfterForTest(0);
    CPVertex* vertex = poly.addVertex(p4(1, 2, 3));
    GlobalAllocator::failAfterForTest(-1);
    EXPECT_EQ(vertex, nullptr);
    EXPECT_EQ(poly.vertexCount(), 0);
}

} // namespace
} // namespace vn::e3d
