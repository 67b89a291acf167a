#include "engine3d/BuiltinShapes.h"

#include "engine3d/EngineContext.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/Universe.h"

#include "engine3d/Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vn::e3d {
namespace {

constexpr float kTwoPi = 6.2831855f;

Shape* shapeNamed(Universe& universe, const char* name)
{
    return static_cast<Shape*>(universe.shapes->findByName(name, true));
}

int faceCountWith(const Shape& shape, int vertices)
{
    int n = 0;
    for (ShapeFace* face = shape.firstFace; face; face = face->next)
        n += face->count == vertices ? 1 : 0;
    return n;
}

TEST(BuiltinShapes, TheBuiltInUniverseHoldsTheStandardShapes)
{
    initBuiltinShapes(theApplication());
    Universe& u = *builtinUniverse();
    struct Expected {
        const char* name;
        int vertices, faces, edges;
    };
    // ASPHERE, renamed BASIC_SPHERE1: 36 rings of 20 vertices; 19 quadrilaterals per slice; 19
    // profile edges per ring and 20 edges between each pair of rings.
    for (const Expected& e : {Expected{"REF", 15, 11, 11}, Expected{"CUBE", 8, 6, 12}, Expected{"SPOT", 12, 6, 6},
                              Expected{"OBS", 9, 8, 8}, Expected{"SEGM", 2, 1, 1},
                              Expected{"BASIC_SPHERE1", 720, 684, 36 * 19 + 36 * 20},
                              Expected{"BASIC_CUBE1", 8, 6, 12}}) {
        Shape* shape = shapeNamed(u, e.name);
        ASSERT_NE(shape, nullptr) << e.name;
        EXPECT_EQ(shape->countVertices(), e.vertices) << e.name;
        EXPECT_EQ(shape->faceCount(), e.faces) << e.name;
        EXPECT_EQ(shape->edgeCount(), e.edges) << e.name;
        EXPECT_TRUE(shape->normalsValid) << e.name;
    }
    EXPECT_EQ(u.shapes->count(), 7);
    EXPECT_EQ(faceCountWith(*shapeNamed(u, "BASIC_SPHERE1"), 4), 684);
    EXPECT_TRUE(shapeNamed(u, "BASIC_SPHERE1")->checkNeighbourhood());
    EXPECT_NE(builtinCompanionUniverse(), nullptr);
    EXPECT_EQ(builtinCompanionUniverse()->objects->count(), 0);
}

TEST(BuiltinShapes, MainObjectsShowScalableObjectsShowingBasicObjects)
{
    initBuiltinShapes(theApplication());
    Universe& u = *builtinUniverse();
    for (std::string kind : {"SPHERE", "CUBE"}) {
        auto* main = static_cast<objet*>(u.findObject(("MAIN_" + kind).c_str()));
        auto* scalable = static_cast<objet*>(u.findObject(("SCALABLE_" + kind).c_str()));
        auto* basic = static_cast<objet*>(u.findObject(("BASIC_" + kind).c_str()));
        ASSERT_TRUE(main && scalable && basic) << kind;
        EXPECT_EQ(main->firstPart()->shownObject, scalable);
        EXPECT_EQ(scalable->firstPart()->shownObject, basic);
        EXPECT_STREQ(basic->shape->getName(), ("BASIC_" + kind + "1").c_str());
        EXPECT_EQ(main->shape, nullptr);
    }
    auto* main = static_cast<objet*>(u.findObject("MAIN_SPHERE"));
    EXPECT_NEAR(main->boundingRadius(), std::sqrt(3.0f), 0.01f);
    EXPECT_EQ(main->polygonCount(), 684);

    Material* stone = u.newMaterial("STONE", nullptr);
    EXPECT_EQ(configureDefaultObject(2, stone, 0.25f), main);
    EXPECT_NEAR(main->boundingRadius(), 2 * std::sqrt(3.0f), 0.02f);
    SO* dressed = main->firstPart();
    ASSERT_NE(dressed->materialInfo.get(), nullptr);
    EXPECT_EQ(dressed->materialInfo->material, stone);
    EXPECT_EQ(dressed->materialInfo->matScale, 0.25f);
}

TEST(BuiltinShapes, TheHalfCircleClosesOnTheAxis)
{
    Profile profile;
    ASSERT_TRUE(halfCircleProfile(1, 18, &profile));
    ASSERT_EQ(profile.count, 20);
    EXPECT_EQ(profile.points[0].r, 0);
    EXPECT_NEAR(profile.points[0].z, -0.9961947f, 1e-6f);
    EXPECT_EQ(profile.points[19].r, 0);
    EXPECT_NEAR(profile.points[19].z, 0.9961947f, 1e-6f);
    EXPECT_NEAR(profile.points[1].r, std::sin(3.1415927f / 36), 1e-6f);
    EXPECT_TRUE(halfCircleProfile(1, kMaxProfilePoints - 2, &profile));
    EXPECT_EQ(profile.count, kMaxProfilePoints);
    EXPECT_FALSE(halfCircleProfile(1, kMaxProfilePoints - 1, &profile));
    EXPECT_EQ(profile.count, 0);
}

TEST(BuiltinShapes, TheSphereHasTwoVerticesAtOnePlaceOnEachPoleFace)
{
    Universe universe;
    Profile profile;
    halfCircleProfile(1, 18, &profile);
    Shape* sphere = nullptr;
    ASSERT_EQ(revolveProfile(&universe, &profile, 36, kTwoPi, true, 1.5707964f, &sphere), 0);
    int poleFaces = 0;
    for (ShapeFace* face = sphere->firstFace; face; face = face->next) {
        int samePlace = 0;
        for (int i = 0; i < face->count; ++i) {
            const ShapeVertex* a = face->items[i];
            const ShapeVertex* b = face->items[(i + 1) % face->count];
            samePlace += a != b && a->x == b->x && a->y == b->y && a->z == b->z ? 1 : 0;
        }
        poleFaces += samePlace == 1 ? 1 : 0;
    }
    EXPECT_EQ(poleFaces, 2 * 36);
    sphere->computeBounds();
    EXPECT_NEAR(sphere->bounds.min.z, -0.9961947f, 1e-6f);   // centred on z = 0
    EXPECT_NEAR(sphere->bounds.max.z, 0.9961947f, 1e-6f);
}

TEST(BuiltinShapes, SweepsCloseWithinOneThousandthOfAFullTurn)
{
    Profile profile;
    halfCircleProfile(1, 4, &profile);   // 6 points
    struct Case {
        float sweep;
        int vertices;
    };
    for (Case c : {Case{6.2825f, 8 * 6}, Case{7, 8 * 6}, Case{3.1415927f, 9 * 6}}) {
        Universe universe;
        Shape* shape = nullptr;
        ASSERT_EQ(revolveProfile(&universe, &profile, 8, c.sweep, true, 1, &shape), 0);
        EXPECT_EQ(shape->countVertices(), c.vertices) << c.sweep;
    }
}

TEST(BuiltinShapes, TooFewSlicesAreRefused)
{
    testing::FatalLogCapture log;
    Profile profile;
    halfCircleProfile(1, 4, &profile);
    Universe universe;
    Shape* shape = reinterpret_cast<Shape*>(1);
    EXPECT_EQ(revolveProfile(&universe, &profile, 2, kTwoPi, true, 1, &shape), -1);
    EXPECT_EQ(shape, nullptr);
    EXPECT_EQ(revolveProfile(&universe, &profile, 0, kTwoPi, true, 1, &shape), -1);
    EXPECT_EQ(universe.shapes->count(), 0);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0], "Genvol, Revolution: trop peu de tranches");
    EXPECT_EQ(revolveProfile(&universe, &profile, 3, kTwoPi, true, 1, &shape), 0);
    EXPECT_NE(shape, nullptr);
}

TEST(BuiltinShapes, WithoutSmoothingTheAxisPointsShareOneVertex)
{
    Profile profile;
    halfCircleProfile(1, 4, &profile);
    Universe universe;
    Shape* shape = nullptr;
    ASSERT_EQ(revolveProfile(&universe, &profile, 8, kTwoPi, false, 1, &shape), 0);
    EXPECT_EQ(shape->countVertices(), 8 * 4 + 2);
    EXPECT_EQ(faceCountWith(*shape, 3), 2 * 8);
    EXPECT_EQ(faceCountWith(*shape, 4), 3 * 8);
    EXPECT_FALSE(shape->checkNeighbourhood());
}

TEST(BuiltinShapes, SmoothPointsFollowTheCreaseAngle)
{
    ProfileRing ring;
    ring.count = 4;
    const float square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        ring.points[i] = {square[i][0], square[i][1]};
    markSmoothPoints(ring, 1.5f);   // just under a right angle
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ring.points[i].smooth, 0);
    markSmoothPoints(ring, 1.6f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ring.points[i].smooth, 1);
    EXPECT_EQ(ringNext(ring, 3), 0);
    EXPECT_EQ(ringPrevious(ring, 0), 3);
}

TEST(BuiltinShapes, ImporterSettingsClampTheSmoothingAngle)
{
    ImportSettings settings;
    EXPECT_TRUE(settings.twoSidedFaces);
    EXPECT_EQ(settings.smoothingAngle, 60);
    for (auto [given, kept] : {std::pair{-5.0f, 0.0f}, {200.0f, 180.0f}, {45.0f, 45.0f},
                               {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        settings.setSmoothingAngle(given);
        EXPECT_EQ(settings.smoothingAngle, kept) << given;
    }
}

} // namespace
} // namespace vn::e3d
