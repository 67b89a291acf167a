#include "engine3d/SceneObject.h"

#include "engine3d/EngineText.h"
#include "engine3d/Hooks.h"
#include "engine3d/Limits.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/ScenePart.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/TableShapes.h"

#include "engine3d/Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

constexpr float kPi = 3.1415927f;

const Vect4 kCube[8] = {{1, -1, 1, 0},  {-1, -1, 1, 0},  {-1, 1, 1, 0},  {1, 1, 1, 0},
                        {1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, 1, -1, 0}, {1, 1, -1, 0}};
const int16_t kCubeFaces[] = {1, 4, 3, 2, -1, 1, 5, 8, 4, -1, 4, 8, 7, 3, -1,
                              2, 3, 7, 6, -1, 1, 2, 6, 5, -1, 6, 7, 8, 5, -1, -2};

// A universe with a cube object "BOX" (6 faces, corners at +-1).
struct CubeWorld {
    CubeWorld()
    {
        cube = shapeFromTables(universe, kCube, 8, kCubeFaces, "CUBE");
        box = universe.newObject("BOX", false);
        box->setShape(cube);
    }
    objet* compound(const char* name) { return universe.newObject(name, false); }

    Universe universe;
    Shape* cube;
    objet* box;
};

TEST(Object, ConnectingAPartToItsOwnerOrAboveIsRefusedWith70)
{
    CubeWorld w;
    objet* a = w.compound("A");
    objet* b = w.compound("B");
    ASSERT_NE(a->createSO(b), nullptr);
    SO* loop = b->createSO(nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->connectObj(b), 70);   // itself
    EXPECT_EQ(loop->connectObj(a), 70);   // A contains B
    EXPECT_EQ(loop->shownObject, nullptr);
    EXPECT_EQ(b->createSO(a), nullptr);   // the new part is deleted again
    EXPECT_EQ(b->parts.count(), 1);
    EXPECT_EQ(loop->connectObj(w.box), 0);
    EXPECT_EQ(loop->connectObj(w.box), 0);   // already shown
    EXPECT_EQ(w.box->firstInstance, loop);
}

TEST(Object, PolygonCountsCountAnObjectShownTwiceTwice)
{
    CubeWorld w;
    objet* pair = w.compound("PAIR");
    pair->createSO(w.box);
    pair->createSO(w.box);
    objet* top = w.compound("TOP");
    top->createSO(pair);
    top->createSO(w.box);
    EXPECT_EQ(w.box->polygonCount(), 6);
    EXPECT_EQ(pair->polygonCount(), 12);
    EXPECT_EQ(top->polygonCount(), 18);
    // Cached per universe stamp: a change anywhere is seen.
    pair->createSO(w.box);
    EXPECT_EQ(top->polygonCount(), 24);
    EXPECT_EQ(top->depth(), 0);
    EXPECT_EQ(pair->depth(), 1);
    EXPECT_EQ(w.box->depth(), 2);
}

TEST(Object, BoxesAndRadiiComeFromThePlacedParts)
{
    CubeWorld w;
    objet* empty = w.compound("EMPTY");
    EXPECT_EQ(empty->boundingRadius(), 0);
    EXPECT_TRUE(empty->bounds.valid);

    EXPECT_FLOAT_EQ(w.box->boundingRadius(), std::sqrt(3.0f));
    objet* row = w.compound("ROW");
    row->createPlacedSO({10, 0, 0}, {}, {1, 1, 1}, 1, w.box);
    row->createPlacedSO({-4, 0, 0}, {}, {1, 2, 1}, 0.5f, w.box);
    row->computeBounds();
    EXPECT_FLOAT_EQ(row->bounds.min.x, -4.5f);
    EXPECT_FLOAT_EQ(row->bounds.max.x, 11);
    EXPECT_FLOAT_EQ(row->bounds.min.y, -1);
    EXPECT_FLOAT_EQ(row->bounds.max.z, 1);
    EXPECT_FLOAT_EQ(row->boundingRadius(), std::sqrt(11.0f * 11 + 1 + 1));
    // Moving a part drops the box of every object above.
    objet* top = w.compound("TOP");
    top->createSO(row);
    EXPECT_FLOAT_EQ(top->boundingRadius(), row->boundingRadius());
    static_cast<SO*>(row->parts.first())->setPosition({20, 0, 0});
    EXPECT_FALSE(top->computed);
    EXPECT_FLOAT_EQ(top->boundingRadius(), std::sqrt(21.0f * 21 + 1 + 1));
}

// The extent is a ball about the middle of what the object shows: it follows parts placed away
// from the origin, scales with them, and does not grow however deep turned parts nest (where
// the box of turned boxes grows by sqrt 2 at each level turned 45 degrees).
TEST(Object, ExtentsAreBallsAboutWhatTheObjectShows)
{
    CubeWorld w;
    EXPECT_TRUE(w.compound("EMPTY")->extent().isEmpty());
    const BoundingSphere cube = w.box->extent();
    EXPECT_FLOAT_EQ(cube.centre.x, 0);
    EXPECT_FLOAT_EQ(cube.radius, std::sqrt(3.0f));

    objet* far = w.compound("FAR");
    far->createPlacedSO({2000, 0, 0}, {}, {1, 1, 1}, 50, w.box);
    far->createSO(w.compound("NOTHING"));   // shows nothing: no part of the extent
    const BoundingSphere away = far->extent();
    EXPECT_FLOAT_EQ(away.centre.x, 2000);
    EXPECT_FLOAT_EQ(away.centre.y, 0);
    EXPECT_NEAR(away.radius, 50 * std::sqrt(3.0f), 1e-3);

    objet* pair = w.compound("PAIR");
    pair->createPlacedSO({-10, 0, 0}, {}, {1, 1, 1}, 1, w.box);
    pair->createPlacedSO({30, 4, 0}, {}, {2, 1, 1}, 1, w.box);   // stretched along x: 4 x 2 x 2
    // The corners drawn: x from -11 to 32, y from -1 to 5, z from -1 to 1; the ball about the
    // middle of their box reaches the farthest corner, (32, -1, +-1) or (-11, 5, +-1).
    const BoundingSphere both = pair->extent();
    EXPECT_NEAR(both.centre.x, 10.5f, 1e-4);
    EXPECT_NEAR(both.centre.y, 2, 1e-4);
    EXPECT_NEAR(both.centre.z, 0, 1e-5);
    EXPECT_NEAR(both.radius, std::sqrt(21.5f * 21.5f + 3 * 3 + 1), 1e-4);
    const float r = std::sqrt(3.0f);

    objet* inner = w.box;
    for (int level = 1; level <= 30; ++level) {
        objet* outer = w.compound(("TURNED" + std::to_string(level)).c_str());
        outer->createPlacedSO({}, {0.785398163f, 0, 0}, {1, 1, 1}, 1, inner);
        inner = outer;
    }
    EXPECT_NEAR(inner->extent().radius, std::sqrt(3.0f), 1e-4);
    EXPECT_NEAR(inner->extent().centre.x, 0, 1e-5);
    EXPECT_GT(inner->boundingRadius(), 1000) << "the box of boxes grows";
    // A change below is seen above.
    static_cast<SO*>(pair->parts.first())->setPosition({-20, 0, 0});
    EXPECT_NEAR(pair->extent().centre.x, (-21 + 32) / 2.0f, 1e-4);
    (void)r;
}

// The extent is that of what is drawn: a chain of parts each turned and moved frames its cubes
// as they stand, and what draws nothing is left out: a part flattened on two axes, a part at the
// smallest scale, a shape beyond the coordinates that can be drawn. A part flattened on one axis
// or mirrored is drawn, and counts.
TEST(Object, ExtentsHoldWhatIsDrawnAndLeaveOutWhatDrawsNothing)
{
    CubeWorld w;
    const Vect4 huge[8] = {{1e38f, -1e38f, 1e38f, 0}, {-1e38f, -1e38f, 1e38f, 0},  {-1e38f, 1e38f, 1e38f, 0},
                           {1e38f, 1e38f, 1e38f, 0},  {1e38f, -1e38f, -1e38f, 0}, {-1e38f, -1e38f, -1e38f, 0},
                           {-1e38f, 1e38f, -1e38f, 0}, {1e38f, 1e38f, -1e38f, 0}};
    objet* vast = w.compound("VAST");
    vast->setShape(shapeFromTables(w.universe, huge, 8, kCubeFaces, "HUGE"));
    EXPECT_TRUE(vast->extent().isEmpty());

    objet* scene = w.compound("SCENE");
    scene->createPlacedSO({}, {}, {1, 1, 1}, 1, w.box);
    scene->createPlacedSO({500, 0, 0}, {}, {0, 0, 1}, 1, w.box);
    scene->createPlacedSO({0, 500, 0}, {}, {1, 1, 1}, 1e-30f, w.box);
    scene->createPlacedSO({0, 0, 0}, {}, {1, 1, 1}, 1, vast);
    const BoundingSphere alone = scene->extent();
    EXPECT_NEAR(alone.centre.x, 0, 1e-6);
    EXPECT_NEAR(alone.centre.y, 0, 1e-6);
    EXPECT_NEAR(alone.radius, std::sqrt(3.0f), 1e-5);

    scene->createPlacedSO({10, 0, 0}, {}, {0, 1, 1}, 1, w.box);   // a square at x = 10
    scene->createPlacedSO({0, -10, 0}, {}, {1, -1, 1}, 1, w.box);  // a mirrored cube
    const BoundingSphere more = scene->extent();
    EXPECT_NEAR(more.centre.x, 4.5f, 1e-5);
    EXPECT_NEAR(more.centre.y, -5, 1e-5);
    EXPECT_NEAR(more.radius, std::sqrt(5.5f * 5.5f + 6 * 6 + 1), 1e-4);
}

// A chain whose parts are turned and moved at each level: the extent is that of its cubes'
// corners, wherever they stand, not a ball of balls that grows with each level.
TEST(Object, ExtentsOfAChainOfTurnedPartsHoldItsCorners)
{
    CubeWorld w;
    objet* inner = w.box;
    for (int level = 1; level <= 8; ++level) {
        objet* outer = w.compound(("L" + std::to_string(level)).c_str());
        outer->createPlacedSO({3, 1, 0.5f}, {30 * kPi / 180, 20 * kPi / 180, 10 * kPi / 180}, {1, 1, 1}, 1, inner);
        outer->createPlacedSO({-1, 0, 0}, {}, {1, 1, 1}, 0.5f, w.box);
        inner = outer;
    }
    // The corners of every cube, through the placements, in double precision.
    std::vector<std::array<double, 3>> corners;
    struct Frame {
        objet* object;
        double m[3][3];
        double t[3];
    };
    std::vector<Frame> frames{{inner, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}};
    while (!frames.empty()) {
        Frame f = frames.back();
        frames.pop_back();
        if (f.object->shape)
            for (const Vect4& c : kCube) {
                std::array<double, 3> p;
                for (int r = 0; r < 3; ++r)
                    p[r] = f.m[r][0] * c.x + f.m[r][1] * c.y + f.m[r][2] * c.z + f.t[r];
                corners.push_back(p);
            }
        for (SO* part : NodesOf<SO>(f.object->parts)) {
            const Transform3& pl = part->upToDatePlacement();
            Frame g{part->shownObject, {}, {}};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c)
                    g.m[r][c] = f.m[r][0] * pl.r.m[0][c] + f.m[r][1] * pl.r.m[1][c] + f.m[r][2] * pl.r.m[2][c];
                g.t[r] = f.m[r][0] * pl.t.x + f.m[r][1] * pl.t.y + f.m[r][2] * pl.t.z + f.t[r];
            }
            frames.push_back(g);
        }
    }
    ASSERT_EQ(corners.size(), 8u * 9);   // the whole cube at the chain's end and a half cube per level
    double low[3] = {1e30, 1e30, 1e30}, high[3] = {-1e30, -1e30, -1e30};
    for (const auto& p : corners)
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
    const BoundingSphere ball = inner->extent();
    const double centre[3] = {ball.centre.x, ball.centre.y, ball.centre.z};
    double farthest = 0;
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(centre[a], (low[a] + high[a]) / 2, 1e-4) << "axis " << a;
    for (const auto& p : corners)
        farthest = std::max(farthest, std::hypot(p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]));
    EXPECT_NEAR(ball.radius, farthest, 1e-4);
}

TEST(Object, NestingStopsAtTheDepthLimit)
{
    testing::FatalLogCapture log;
    CubeWorld w;
    std::vector<objet*> chain{w.box};
    for (int i = 1; i <= kMaxNestingDepth; ++i) {
        objet* next = w.compound(("LEVEL" + std::to_string(i)).c_str());
        ASSERT_NE(next->createSO(chain.back()), nullptr) << i;
        chain.push_back(next);
    }
    EXPECT_EQ(w.box->depth(), kMaxNestingDepth);
    objet* tooDeep = w.compound("TOODEEP");
    EXPECT_EQ(tooDeep->createSO(chain.back()), nullptr);
    // Above the chain as well as below it.
    objet* leaf = w.compound("LEAF");
    SO* below = w.box->createSO(nullptr);
    EXPECT_EQ(below->connectObj(leaf), 70);
    EXPECT_EQ(chain.back()->polygonCount(), 6);
    EXPECT_EQ(log.lines().back(), "SO::connectObj : objects nested too deep");
}

TEST(Object, SharedObjectsKeepQueriesLinear)
{
    // Each level shows the one below twice: 2^40 instances, but every object is worked out once.
    CubeWorld w;
    objet* below = w.box;
    for (int i = 0; i < 40; ++i) {
        objet* level = w.compound(("TWICE" + std::to_string(i)).c_str());
        level->createSO(below);
        level->createSO(below);
        below = level;
    }
    EXPECT_EQ(below->polygonCount(), 6.0 * double(1ull << 40));
    EXPECT_FALSE(below->isLit());
    EXPECT_FLOAT_EQ(below->boundingRadius(), std::sqrt(3.0f));
    EXPECT_FALSE(below->reaches(w.compound("ELSEWHERE")));
    EXPECT_TRUE(below->reaches(w.box));
}

TEST(Object, LightsAreCountedThroughTheParts)
{
    CubeWorld w;
    objet* lamp = w.compound("LAMP");
    lamp->lightRef.setLight(w.universe.newLightSource(true));
    objet* bulb = w.compound("BULB");
    bulb->lightRef.setLight(w.universe.newLightSource(false));
    objet* room = w.compound("ROOM");
    room->createSO(lamp);
    room->createSO(lamp);
    room->createSO(bulb);
    room->createSO(w.box);
    double omni = 0, spot = 0;
    room->countLights(omni, spot);
    EXPECT_EQ(omni, 1);
    EXPECT_EQ(spot, 2);
    EXPECT_TRUE(room->isLit());
    EXPECT_FALSE(w.box->isLit());
}

TEST(Object, SettersClampAndWrap)
{
    CubeWorld w;
    objet* holder = w.compound("HOLDER");
    SO* part = holder->createSO(w.box);
    part->setPosition({2e13f, -3e13f, 5});
    EXPECT_EQ(part->position.x, 1e13f);
    EXPECT_EQ(part->position.y, -1e13f);
    part->setAttitude({-kPi / 2, 2e6f, 0});
    EXPECT_FLOAT_EQ(part->attitude.x, 3 * kPi / 2);
    EXPECT_FLOAT_EQ(part->attitude.y, wrapAngle(1e6f));
    part->setScale(0);
    EXPECT_EQ(part->scale, 1e-9f);
    w.box->setLocking(true);
    EXPECT_EQ(w.box->locking, 0);   // an object with a shape cannot be locked
    holder->setLocking(true);
    EXPECT_EQ(holder->locking, 1);
}

} // namespace
} // namespace vn::e3d
