#include "engine3d/AlignedMemory.h"
#include "engine3d/VectMath.h"

#include "Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vn::e3d {
namespace {

constexpr float kPi = 3.14159265f;

Vect4 v4(float x, float y, float z) { return {x, y, z, 0}; }

void expectNear(const Vect4& a, const Vect4& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(VectMath, RotationsTurnTheAxesTheRightWay)
{
    struct Row {
        uint8_t axis;
        Vect4 from, to;
    };
    const Row rows[] = {
        {2, v4(1, 0, 0), v4(0, 1, 0)},
        {0, v4(0, 1, 0), v4(0, 0, 1)},
        {1, v4(0, 0, 1), v4(1, 0, 0)},
    };
    for (const Row& row : rows) {
        Matrix3 m;
        InitRotMat(kPi / 2, row.axis, &m);
        expectNear(m.apply(row.from), row.to);
        EXPECT_TRUE(m.isDirect());
    }
}

TEST(VectMath, AnInvalidAxisLogsAndLeavesTheMatrix)
{
    testing::FatalLogCapture log;
    Matrix3 m = kIdentityMatrix;
    m.m[0][1] = 7;
    InitRotMat(1, 3, &m);
    EXPECT_EQ(m.m[0][1], 7);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"VectMath, InitRotMat: axe invalide"});
}

TEST(VectMath, AttitudeMatrixIsRzRyNegRx)
{
    Vect3 attitude{0.3f, -0.7f, 1.1f};
    Matrix3 rz, ry, rx;
    InitRotMat(attitude.x, 2, &rz);
    InitRotMat(-attitude.y, 1, &ry);
    InitRotMat(attitude.z, 0, &rx);
    EXPECT_TRUE(objectAttitudeMatrix(attitude).nearlyEquals(rz.times(ry).times(rx), 1e-5f));
}

TEST(VectMath, ComposeAppliesFirstThenSecondAndInverseUndoesIt)
{
    Transform3 first = kIdentityTransform, then = kIdentityTransform, both, back;
    InitRotMat(0.5f, 2, &first.r);
    first.t = v4(1, 2, 3);
    InitRotMat(-1.2f, 0, &then.r);
    then.t = v4(-4, 0, 9);
    both.compose(first, then);
    Vect4 p = v4(0.25f, -3, 8);
    expectNear(both.apply(p), then.apply(first.apply(p)));
    Transform3::inverse(both, &back);
    expectNear(back.apply(both.apply(p)), p);

    Transform3 moved;
    moved.composeTranslation(first, then);
    EXPECT_TRUE(moved.r.nearlyEquals(then.r, 1e-7f));
    expectNear(moved.t, then.apply(first.t));
}

TEST(VectMath, InverseOfASingularRotationKeepsTheAdjugateUndivided)
{
    Transform3 a = kIdentityTransform, out;
    a.r.m[2][2] = 0;   // determinant 0
    a.t = v4(1, 1, 1);
    Transform3::inverse(a, &out);
    EXPECT_FALSE(a.r.isDirect());
    // The adjugate of diag(1, 1, 0) is diag(0, 0, 1).
    EXPECT_EQ(out.r.m[0][0], 0);
    EXPECT_EQ(out.r.m[2][2], 1);
    expectNear(out.t, v4(0, 0, -1));
}

TEST(VectMath, CofactorsCarryTheirSign)
{
    Matrix3 m;
    const float values[3][3] = {{2, 0, 1}, {1, 3, 0}, {0, 1, 4}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.m[r][c] = values[r][c];
    Matrix3 positive, negative;
    m.cofactors(true, &positive);
    m.cofactors(false, &negative);
    EXPECT_EQ(positive.m[0][1], -4);   // -(1 x 4 - 0 x 0)
    EXPECT_EQ(positive.m[1][2], -2);   // -(2 x 1 - 0 x 0)
    EXPECT_EQ(negative.m[0][1], 4);
    EXPECT_EQ(m.determinant(), 2 * 12 + 1 * 1);
}

TEST(VectMath, BoxesMergeAddPointsAndSplit)
{
    BoundingBox invalid, box;
    box.min = v4(0, 0, 0);
    box.max = v4(1, 1, 1);
    box.valid = 1;
    BoundingBox merged = box;
    merged.merge(invalid);
    EXPECT_EQ(merged.max.x, 1);
    invalid.merge(box);
    EXPECT_EQ(invalid.valid, 1);
    BoundingBox other;
    other.min = v4(-2, 0.5f, 0);
    other.max = v4(0, 3, 0.5f);
    other.valid = 1;
    merged.merge(other);
    expectNear(merged.min, v4(-2, 0, 0));
    expectNear(merged.max, v4(1, 3, 1));

    struct SplitRow {
        Vect4 max;
        int axis;
    };
    const SplitRow rows[] = {{v4(1, 1, 1), 0}, {v4(1, 2, 2), 1}, {v4(1, 2, 3), 2}};
    for (const SplitRow& row : rows) {
        BoundingBox b;
        b.min = v4(0, 0, 0);
        b.max = row.max;
        b.valid = 1;
        BoundingBox upper, lower;
        b.splitLongestAxis(&upper, &lower);
        const float upperMin[3] = {upper.min.x, upper.min.y, upper.min.z};
        const float lowerMax[3] = {lower.max.x, lower.max.y, lower.max.z};
        const float full[3] = {row.max.x, row.max.y, row.max.z};
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(upperMin[axis], axis == row.axis ? full[axis] / 2 : 0) << axis;
            EXPECT_EQ(lowerMax[axis], axis == row.axis ? full[axis] / 2 : full[axis]) << axis;
        }
    }

    // The box of a rotated box, through its corners.
    Transform3 turn = kIdentityTransform;
    InitRotMat(kPi / 2, 2, &turn.r);
    Vect4 corners[8];
    other.corners(turn, corners);
    BoundingBox turned;
    turned.addPoints(corners);
    expectNear(turned.min, v4(-3, -2, 0));
    expectNear(turned.max, v4(-0.5f, 0, 0.5f));
    EXPECT_NEAR(other.originRadius(), std::sqrt(4 + 9 + 0.25f), 1e-5);
}

// The largest stretch of a matrix: the scale of a turned scaling, whichever side the turn is on,
// and the largest singular value of a shear; a ball moved by a transform keeps holding it.
TEST(VectMath, LargestStretchIsTheLargestSingularValue)
{
    Matrix3 turn;
    InitRotMat(0.7f, 2, &turn);
    Matrix3 scaling;
    scaling.m[0][0] = 3;
    scaling.m[1][1] = -5;
    scaling.m[2][2] = 2;
    EXPECT_NEAR(largestStretch(turn), 1, 1e-6);
    EXPECT_NEAR(largestStretch(turn.times(scaling)), 5, 1e-5);
    EXPECT_NEAR(largestStretch(scaling.times(turn)), 5, 1e-5);
    Matrix3 shear = kIdentityMatrix;
    shear.m[0][1] = 1;   // singular values of [[1, 1], [0, 1]]: the golden ratio and its inverse
    EXPECT_NEAR(largestStretch(shear), (1 + std::sqrt(5.0f)) / 2, 1e-5);
    EXPECT_EQ(largestStretch(Matrix3{}), 0);

    Transform3 move;
    move.r = turn.times(scaling);
    move.t = {1, 2, 3, 0};
    const BoundingSphere ball = BoundingSphere{{1, 0, 0}, 2}.movedBy(move);
    const Vect4 centre = move.apply({1, 0, 0, 0});
    EXPECT_FLOAT_EQ(ball.centre.x, centre.x);
    EXPECT_FLOAT_EQ(ball.centre.z, centre.z);
    EXPECT_NEAR(ball.radius, 10, 1e-4);
    EXPECT_TRUE(BoundingSphere{}.movedBy(move).isEmpty());
}

TEST(VectMath, BatchTransformRunsOverAlignedArrays)
{
    Transform3 tr = kIdentityTransform;
    InitRotMat(0.8f, 1, &tr.r);
    tr.t = v4(1, -2, 3);
    const int count = 7;
    AlignedFloats xs(count), ys(count), zs(count), ox(count), oy(count), oz(count);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(xs.data()) % 16, 0u);
    for (int i = 0; i < count; ++i) {
        xs[i] = float(i);
        ys[i] = float(2 * i - 3);
        zs[i] = float(i * i) * 0.5f;
    }
    tr.applyToArrays(xs.data(), ys.data(), zs.data(), count, ox.data(), oy.data(), oz.data());
    for (int i = 0; i < count; ++i)
        expectNear(v4(ox[i], oy[i], oz[i]), tr.apply(v4(xs[i], ys[i], zs[i])));
}

TEST(VectMath, WindowsRectanglesAndVect3Helpers)
{
    const int16_t size[2] = {640, 480};
    Window2 w = Window2::centeredOn(size);
    EXPECT_EQ(w.xmin, -320);
    EXPECT_EQ(w.ymax, 240);
    w.shrink(10);
    EXPECT_EQ(w.xmin, -310);
    EXPECT_EQ(w.xmax, 310);
    IntRect rect{10, 19, 5, 9, 1};
    int16_t out[4];
    rect.toOriginAndSize(out);
    EXPECT_EQ(out[2], 10);
    EXPECT_EQ(out[3], 5);
    rect.valid = 0;
    rect.toOriginAndSize(out);
    EXPECT_EQ(out[2], 0);

    Vect3 v{2, -4, 1};
    normalizeByMax(v);
    EXPECT_TRUE(nearlyEquals(v, Vect3{0.5f, -1, 0.25f}, 1e-6f));
    Vect3 zero{};
    normalizeByMax(zero);
    EXPECT_EQ(zero, Vect3{});

    char text[64];
    formatVect3(text, Vect3{0.5f, -1, 2});
    EXPECT_STREQ(text, "0.5,-1,2");
    Vect3 parsed;
    parseVect3(&parsed, "1,2,3");
    EXPECT_EQ(parsed, (Vect3{1, 2, 3}));
    parseVect3(&parsed, "4");
    EXPECT_EQ(parsed, (Vect3{4, 0, 0}));
    EXPECT_NEAR(kUnitDiagonal.x, 0.57735f, 1e-5);
}

} // namespace
} // namespace vn::e3d
