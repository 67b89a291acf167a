// Shading of rendered pictures: small scenes drawn tile by tile through the visibility solver,
// then shaded with the work-lighting or the realistic model, checked pixel by pixel against the
// lighting formulas.
#include "engine3d/render/shading/LightingShaders.h"

#include "core/ColorTables.h"
#include "engine3d/BuiltinShapes.h"
#include "engine3d/DPicture.h"
#include "engine3d/EngineContext.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"
#include "engine3d/TruePicture.h"
#include "engine3d/Universe.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/shading/LightingBunch.h"
#include "engine3d/render/shading/LightSources.h"
#include "engine3d/render/visibility/VisiSolver.h"
#include "engine3d/UniverseFileSupport.h"
#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr float kPi = 3.14159265f;

struct Rgb {
    int red, green, blue;
};

// A scene of flat squares (two-sided, in the plane z = 0, half-size 1) seen by a camera at the
// world's (0, 0, -100) looking along +z: world (x, y, z) is camera (x, y, z + 100).
struct Scene {
    Scene()
    {
        Shape* shape = universe.newShape("SQUARE", false);
        ShapeFace* face = shape->addFace();
        for (auto [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            face->addVertex(shape->addVertex(float(x), float(y), 0));
        shape->twoSidedFaces = true;
        prepareShape(*shape, false);
        square = universe.newObject("SQUAREOBJ", false);
        square->setShape(shape);
        root = universe.newObject("ROOT", false);
        camera = kIdentityTransform;
        camera.t = {0, 0, 100, 0};
    }

    SO* add(const Vect3& position, float scale, Material* material = nullptr, TovColor* colour = nullptr,
            const Vect3& attitude = {})
    {
        SO* part = root->createPlacedSO(position, attitude, {1, 1, 1}, scale, square);
        if (material)
            part->setMaterial(material);
        part->setColor(colour);
        return part;
    }

    TovColor* colour(float red, float green, float blue)
    {
        TovColor* c = universe.newColor(("C" + std::to_string(colours++)).c_str(), nullptr);
        c->setColor({red, green, blue});
        return c;
    }

    Universe universe;
    objet* square;
    objet* root;
    Transform3 camera;
    float focal = 60;
    int colours = 0;
};

// What a render shades with: work lights (camera space) or the realistic lighting and lamps.
struct Lights {
    bool realistic = false;
    std::vector<Vect4> work;
    float ambient = 0;
    float saturation = 1;
    float background[3] = {0, 0, 0};
    float scale = 200;
    bool smoothing = true;
    SO* highlight = nullptr;
    RealLighting real;
    std::vector<LampRecord> lamps;

    // The new lamp (valid until the next one is added).
    LampRecord* lamp(const Vect3& position, float range, float a0, float a1, float a2, const Vect3& colour)
    {
        LampRecord entry;
        entry.position = {position.x, position.y, position.z, 0};
        entry.colour = {colour.x, colour.y, colour.z, 0};
        entry.range = range;
        entry.attenuation2 = a2;
        entry.attenuation1 = a1;
        entry.attenuation0 = a0;
        entry.frame.t = entry.position;
        lamps.push_back(entry);
        return &lamps.back();
    }
};

class Picture {
public:
    Picture() : m_picture(Dims{kWidth, kHeight}) {}
    Rgb at(int x, int y)
    {
        const uint8_t* p = m_picture.getPixelAddress(Point16{int16_t(x), int16_t(y)});
        return {p[2], p[1], p[0]};
    }
    WinPicture24& picture() { return m_picture; }

private:
    WinPicture24 m_picture;
};

// The picture of the scene, cut into columns x rows tiles.
std::unique_ptr<Picture> render(Scene& scene, Lights& lights, int columns = 2, int rows = 2)
{
    auto out = std::make_unique<Picture>();
    FloatModeGuard mode(kRenderFloatMode);
    OneShotPool& pool = oneShotPool(0);
    std::unique_ptr<FSamplerStuff> stuff(FSamplerStuff::create(pool));
    // Work lights as unit directions and intensities, each value in four lanes.
    std::vector<float> directions, intensities;
    for (const Vect4& v : lights.work) {
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        const float inverse = length > 0 ? 1 / length : 0.0f;
        for (float component : {v.x * inverse, v.y * inverse, v.z * inverse})
            directions.insert(directions.end(), 4, component);
        intensities.insert(intensities.end(), 4, length);
    }
    const WorkLights sources{int32_t(lights.work.size()), directions.data(), intensities.data(), lights.ambient,
                             lights.saturation};
    Transform3 cameraToObject;
    Transform3::inverse(scene.camera, &cameraToObject);
    const ViewRecord view{scene.focal, -scene.focal, 0};
    for (int ty = 0; ty < rows; ++ty)
        for (int tx = 0; tx < columns; ++tx) {
            const int x0 = kWidth * tx / columns, y0 = kHeight * ty / rows;
            const int16_t width = int16_t(kWidth * (tx + 1) / columns - x0);
            const int16_t height = int16_t(kHeight * (ty + 1) / rows - y0);
            OneShotHeap nodes(pool, "pic render tree 1"), arrays(pool, "pic render tree 2");
            OneShotHeap records(pool, "render attribs");
            const float origin[2] = {float(x0) - kWidth * 0.5f, float(y0) - kHeight * 0.5f};
            PixelTreeBuilder builder(nodes, arrays, &out->picture(), int16_t(x0), int16_t(y0), width, height,
                                     -scene.focal / kNoFarLimit);
            MZBNode* tree = builder.build(origin);
            const float window[4] = {origin[0] - 0.5f, origin[1] - 0.5f, origin[0] - 0.5f + width,
                                     origin[1] - 0.5f + height};
            VisiSolverOptions options;
            options.smoothing = lights.smoothing;
            options.transparency = true;
            options.materialColour = !lights.realistic;
            std::unique_ptr<VisiSolver> solver(createVisiSolver(pool, tree, records, scene.root, lights.highlight, view,
                                                                scene.camera, 0.01f, options, window, *stuff, nullptr));
            solver->nearestDepth();
            if (lights.realistic)
                shadeRealistic(pool, tree, lights.real, lights.lamps.data(), int32_t(lights.lamps.size()),
                               lights.background, view, scene.camera, cameraToObject, lights.scale, *stuff,
                               scene.root, false);
            else
                shadeWithWorkLights(pool, tree, sources, lights.background, view, cameraToObject, lights.scale,
                                    false);
        }
    return out;
}

// The camera-space point of the plane z = depth seen by pixel (x, y).
Vect4 pointAt(const Scene& scene, int x, int y, float depth)
{
    const float sx = float(x) - kWidth * 0.5f, sy = float(y) - kHeight * 0.5f;
    return {sx * depth / scene.focal, sy * depth / scene.focal, depth, 0};
}

int lit(const Rgb& rgb) { return rgb.red; }

int channel(float v, float scale) { return int(std::floor(std::min(std::max(v, 0.0f) * scale, 255.99f))); }

void expectNear(const Rgb& got, const Rgb& want, int tolerance, const char* what)
{
    EXPECT_NEAR(got.red, want.red, tolerance) << what;
    EXPECT_NEAR(got.green, want.green, tolerance) << what;
    EXPECT_NEAR(got.blue, want.blue, tolerance) << what;
}

// ---- work lighting ------------------------------------------------------------------------

TEST(WorkShading, AFaceTurnedToTheWorkLightIsBrighterThanOneTurnedAway)
{
    Scene scene;
    TovColor* colour = scene.colour(0.8f, 0.6f, 0.4f);
    // Two squares turned 45 degrees about the vertical axis, one each way.
    SO* left = scene.add({-20, 0, 0}, 10, nullptr, colour, {0, kPi / 4, 0});
    SO* right = scene.add({20, 0, 0}, 10, nullptr, colour, {0, -kPi / 4, 0});
    Lights lights;
    const float s = std::sqrt(0.5f);
    lights.work = {{s * 2, 0, -s * 2, 0}};   // towards the right and the camera, intensity 2
    lights.ambient = 0.25f;
    lights.scale = 100;
    auto picture = render(scene, lights);
    // Each square's normal turned towards the camera, and the expected bytes at its centre.
    auto expected = [&](SO* part) {
        const Vect4 n = part->upToDatePlacement().r.apply({0, 0, 1, 0});
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const float cosine = (n.x * s + n.z * -s) / length * (n.z > 0 ? -1.0f : 1.0f);
        const float level = 0.25f + std::max(2 * cosine, 0.0f);
        return Rgb{channel(0.8f * level, 100), channel(0.6f * level, 100), channel(0.4f * level, 100)};
    };
    const int y = kHeight / 2;
    const int leftX = kWidth / 2 + int(std::lround(-20 * scene.focal / 100)),
              rightX = kWidth / 2 + int(std::lround(20 * scene.focal / 100));
    const Rgb l = picture->at(leftX, y), r = picture->at(rightX, y);
    expectNear(l, expected(left), 1, "left");
    expectNear(r, expected(right), 1, "right");
    // The brighter one is the square whose front faces the light.
    const Rgb lit = expected(left).red > expected(right).red ? l : r;
    const Rgb dim = expected(left).red > expected(right).red ? r : l;
    EXPECT_GT(lit.red, dim.red + 50);
    EXPECT_EQ(dim.red, channel(0.8f * 0.25f, 100));   // turned away: ambient only
}

TEST(WorkShading, UncoveredPixelsTakeTheBackgroundAndColoursSaturateAt255)
{
    Scene scene;
    scene.add({0, 0, 0}, 10, nullptr, scene.colour(1, 0.5f, 0.25f));
    Lights lights;
    lights.work = {{0, 0, -3, 0}};
    lights.ambient = 0;
    lights.background[0] = 0.1f;
    lights.background[1] = 0.2f;
    lights.background[2] = 3.0f;
    lights.scale = 100;
    auto picture = render(scene, lights);
    expectNear(picture->at(0, 0), {10, 20, 255}, 0, "background");
    // 3 x (1, 0.5, 0.25) x 100: red passes 255.99 and is written 255, never wrapped.
    expectNear(picture->at(kWidth / 2, kHeight / 2), {255, 150, 75}, 1, "face");
}

TEST(WorkShading, SpecularHighlightAddsWhiteLightWhereTheMirrorDirectionMeetsTheEye)
{
    Scene scene;
    Material* shiny = scene.universe.newMaterial("SHINY", nullptr);
    shiny->setSpecularReflectance(1);
    shiny->diffuseReflectance = 0;
    scene.add({0, 0, 0}, 40, shiny, scene.colour(1, 0, 0));
    Lights lights;
    lights.work = {{0, 0, -1, 0}};
    lights.ambient = 0;
    lights.scale = 200;
    auto picture = render(scene, lights);
    // At the centre N, E and the light coincide: the lobe is 1 and the light white (SpecuFaceColor
    // 0); far from it the lobe falls.
    expectNear(picture->at(kWidth / 2, kHeight / 2), {200, 200, 200}, 2, "centre");
    EXPECT_LT(picture->at(kWidth / 2 + 20, kHeight / 2).green, 190);
}

TEST(WorkShading, AHighlightedPartIsBrighterByHalfAndLiftedTowardsWhite)
{
    Scene scene;
    SO* part = scene.add({0, 0, 0}, 20, nullptr, scene.colour(1, 0, 0));
    Lights lights;
    lights.work = {{0, 0, -1, 0}};
    lights.ambient = 0;
    lights.scale = 255;
    expectNear(render(scene, lights)->at(kWidth / 2, kHeight / 2), {255, 0, 0}, 0, "plain");
    lights.highlight = part;
    // Red 1.5 saturates; green and blue lifted to 0.25 x 255.99 / 255.
    expectNear(render(scene, lights)->at(kWidth / 2, kHeight / 2), {255, 63, 63}, 0, "highlighted");
}

TEST(WorkShading, SmoothShadingInterpolatesTheNormalsOfACoarseSphere)
{
    Scene scene;
    Profile profile;
    ASSERT_TRUE(halfCircleProfile(1, 6, &profile));
    Shape* ball = nullptr;
    ASSERT_EQ(revolveProfile(&scene.universe, &profile, 10, 2 * kPi, true, 1.5f, &ball), 0);
    objet* sphere = scene.universe.newObject("BALL", false);
    sphere->setShape(ball);
    scene.root->createPlacedSO({0, 0, 0}, {}, {1, 1, 1}, 30, sphere)->setColor(scene.colour(1, 1, 1));
    Lights lights;
    lights.work = {{0.5f, 0.5f, -1, 0}};
    lights.ambient = 0;
    // Along the middle row: the flat faces give a few plateaus, the interpolated normals a ramp.
    auto steps = [&](bool smoothing) {
        lights.smoothing = smoothing;
        auto picture = render(scene, lights);
        int changes = 0, largest = 0;
        for (int x = kWidth / 2 - 14; x < kWidth / 2 + 14; ++x) {
            const int step = std::abs(picture->at(x + 1, kHeight / 2).red - picture->at(x, kHeight / 2).red);
            changes += step != 0;
            largest = std::max(largest, step);
        }
        return std::pair{changes, largest};
    };
    const auto [flatChanges, flatLargest] = steps(false);
    const auto [smoothChanges, smoothLargest] = steps(true);
    EXPECT_GT(smoothChanges, 2 * flatChanges);
    EXPECT_LT(smoothLargest, flatLargest);
}

// ---- transparent layers -------------------------------------------------------------------

TEST(WorkShading, TransparentLayersAreCompositedOverTheOpaqueColour)
{
    Scene scene;
    scene.add({0, 0, 20}, 30, nullptr, scene.colour(1, 1, 1));
    Material* glass = scene.universe.newMaterial("GLASS", nullptr);
    glass->setTransparency(0.5f);
    glass->setTranspaEdgesFactor(1);
    scene.add({0, 0, 0}, 10, glass, scene.colour(0.5f, 0.2f, 0));
    Lights lights;
    lights.work = {{0, 0, -1, 0}};
    lights.ambient = 0;
    lights.scale = 200;
    auto picture = render(scene, lights);
    const Rgb opaque{200, 200, 200};
    expectNear(picture->at(kWidth / 2 + 12, kHeight / 2), opaque, 1, "beside the glass");
    // Layer colour bytes (100, 40, 0); transmission t x albedo = 0.5 x (0.5, 0.2, 0) as bytes.
    const int layer[3] = {channel(0.5f, 200), channel(0.2f, 200), 0};
    const int transmission[3] = {int(0.25f * 255.99f), int(0.1f * 255.99f), 0};
    const int back[3] = {opaque.red, opaque.green, opaque.blue};
    int want[3];
    for (int c = 0; c < 3; ++c) {
        const float g = byteToUnit[back[c]] * byteToUnit[transmission[c]] + byteToUnit[layer[c]];
        want[c] = int(std::min(g * 255.99f, 255.99f));
    }
    expectNear(picture->at(kWidth / 2, kHeight / 2), {want[0], want[1], want[2]}, 1, "through the glass");
}

TEST(WorkShading, APixelBehindNineLayersKeepsTheEightNearest)
{
    Scene scene;
    TovColor* white = scene.colour(1, 1, 1);
    scene.add({0, 0, 40}, 30, nullptr, white);
    // Ink: barely transparent and unlit, it blackens what lies behind it when composited.
    Material* ink = scene.universe.newMaterial("INK", nullptr);
    ink->setTransparency(0.001f);
    ink->diffuseReflectance = 0;
    scene.add({0, 0, 20}, 20, ink, white);
    Lights lights;
    lights.work = {{0, 0, -1, 0}};
    lights.ambient = 0;
    lights.scale = 200;
    expectNear(render(scene, lights)->at(kWidth / 2, kHeight / 2), {0, 0, 0}, 0, "behind the ink");
    // Eight clear layers (full transmission, no colour of their own) in front of the ink: the
    // ink is the ninth and farthest, so it is dropped and the white face shows unchanged.
    Material* clear = scene.universe.newMaterial("CLEAR", nullptr);
    clear->setTransparency(1);
    clear->setTranspaEdgesFactor(1);
    clear->diffuseReflectance = 0;
    for (int k = 0; k < 8; ++k)
        scene.add({0, 0, float(k)}, 20, clear, white);
    expectNear(render(scene, lights)->at(kWidth / 2, kHeight / 2), {200, 200, 200}, 0, "behind nine layers");
}

// ---- realistic lighting ------------------------------------------------------------------

void makeRealistic(Scene& scene, Lights& lights, float ambient)
{
    lights.realistic = true;
    lights.real.ambient = ambient;
    lights.real.saturation = 1;
    lights.real.ambientColor = scene.colour(1, 1, 1);
    lights.scale = 200;
}

TEST(RealisticShading, ABlockerDarkensTheFloorOnlyWhenItsLampCastsShadows)
{
    Scene scene;
    TovColor* white = scene.colour(1, 1, 1);
    scene.add({0, 0, 0}, 40, nullptr, white);      // the floor, 100 in front of the camera
    scene.add({15, 0, -25}, 5, nullptr, white);    // the blocker, between the lamp and the floor
    auto picture = [&](bool shadows) {
        Lights lights;
        makeRealistic(scene, lights, 0.1f);
        lights.lamp({30, 0, -50}, 1000, 1, 0, 0, {1, 1, 1})->shadow = shadows ? 1 : 0;
        return render(scene, lights);
    };
    auto lit = picture(false), shadowed = picture(true);
    // The blocker's shadow covers the floor's x in [-10, 10], pixels within 6 of the centre; the
    // blocker itself is seen 8 to 16 pixels right of the centre.
    const int y = kHeight / 2;
    for (int dx : {-3, 0, 3}) {
        const Rgb open = lit->at(kWidth / 2 + dx, y), dark = shadowed->at(kWidth / 2 + dx, y);
        EXPECT_GT(open.red, 120) << dx;
        expectNear(dark, {20, 20, 20}, 1, "in the shadow: ambient only");
    }
    for (int dx : {-20, -12, 20}) {
        const Rgb open = lit->at(kWidth / 2 + dx, y), other = shadowed->at(kWidth / 2 + dx, y);
        expectNear(other, open, 1, "outside the shadow");
    }
    // The floor's diffuse term from a lamp with constant attenuation: 0.1 + N . l.
    const Vect4 p = pointAt(scene, kWidth / 2 - 20, y, 100);
    const float lx = 30 - p.x, ly = -p.y, lz = 50 - p.z;
    const float cosine = -lz / std::sqrt(lx * lx + ly * ly + lz * lz);
    const int want = channel(0.1f + cosine, 200);
    expectNear(lit->at(kWidth / 2 - 20, y), {want, want, want}, 1, "lit floor");
}

TEST(RealisticShading, LightThroughATransparentFaceIsFilteredByItsColour)
{
    Scene scene;
    scene.add({0, 0, 0}, 40, nullptr, scene.colour(1, 1, 1));
    Material* glass = scene.universe.newMaterial("GLASS", nullptr);
    glass->setTransparency(0.5f);
    glass->setTranspaEdgesFactor(1);
    scene.add({15, 0, -25}, 5, glass, scene.colour(1, 0.2f, 0.2f));   // where the blocker stood
    Lights lights;
    makeRealistic(scene, lights, 0.1f);
    lights.lamp({30, 0, -50}, 1000, 1, 0, 0, {1, 1, 1})->shadow = 1;
    auto picture = render(scene, lights);
    // The floor's centre gets the lamp through the glass: 0.5 x its colour x N . l.
    const float cosine = 50 / std::sqrt(30.0f * 30 + 50 * 50);
    const Rgb want{channel(0.1f + cosine * 0.5f, 200), channel(0.1f + cosine * 0.1f, 200),
                   channel(0.1f + cosine * 0.1f, 200)};
    expectNear(picture->at(kWidth / 2, kHeight / 2), want, 2, "through the glass");
}

TEST(RealisticShading, ALampObjectDoesNotShadowItsOwnLight)
{
    Scene scene;
    scene.add({0, 0, 0}, 40, nullptr, scene.colour(1, 1, 1));
    Lights lights;
    makeRealistic(scene, lights, 0.1f);
    lights.lamp({30, 0, -50}, 1000, 1, 0, 0, {1, 1, 1})->shadow = 1;
    auto open = render(scene, lights);
    // The lamp's own object, a square around the light that hides the floor from it.
    objet* lamp = scene.universe.newObject("LAMP", false);
    lamp->setShape(scene.square->shape);
    lamp->lightRef.light = scene.universe.newLightSource(false);
    scene.root->createPlacedSO({30, 0, -45}, {}, {1, 1, 1}, 20, lamp);
    auto withLamp = render(scene, lights);
    expectNear(withLamp->at(kWidth / 2, kHeight / 2), open->at(kWidth / 2, kHeight / 2), 0, "lamp object");
    EXPECT_GT(withLamp->at(kWidth / 2, kHeight / 2).red, 100);
    // Without its light the same square is an ordinary blocker.
    lamp->lightRef.light = nullptr;
    expectNear(render(scene, lights)->at(kWidth / 2, kHeight / 2), {20, 20, 20}, 1, "plain square");
}

TEST(RealisticShading, ASpotLightFallsLinearlyToNothingAtHalfItsAperture)
{
    Scene scene;
    scene.focal = 30;
    scene.add({0, 0, 0}, 60, nullptr, scene.colour(1, 1, 1));
    Lights lights;
        makeRealistic(scene, lights, 0);
    LampRecord* spot = lights.lamp({0, 0, -100}, 1000, 1, 0, 0, {1, 1, 1});
    spot->spot = 1;
    spot->aperture = kPi / 3;
    auto picture = render(scene, lights);
    const int y = kHeight / 2;
    for (int dx = 0; dx < kWidth / 2; dx += 3) {
        // The sample's angle from the beam; the cone factor 1 - angle / 30 degrees, times N . l.
        const Vect4 p = pointAt(scene, kWidth / 2 + dx, y, 100);
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        const float cosine = p.z / length;
        const float cone = std::max(1 - std::acos(cosine) / (kPi / 6), 0.0f);
        const int want = channel(cone * cosine, 200);
        EXPECT_NEAR(lit(picture->at(kWidth / 2 + dx, y)), want, 2) << dx;
    }
    EXPECT_EQ(picture->at(kWidth - 1, y).red, 0);   // beyond 30 degrees: nothing
}

TEST(RealisticShading, FogBlendsTowardsItsColourWithDistance)
{
    Scene scene;
    scene.add({0, 0, 0}, 40, nullptr, scene.colour(1, 1, 1));
    Lights lights;
        makeRealistic(scene, lights, 1);
    lights.real.fogColor = scene.colour(0.2f, 0.4f, 0.6f);
    lights.real.fogActivity = 0;
    lights.real.saturatedFogDist = 200;
    auto clear = render(scene, lights);
    expectNear(clear->at(kWidth / 2, kHeight / 2), {200, 200, 200}, 1, "fog off");
    lights.real.fogActivity = 1;
    auto foggy = render(scene, lights);
    // At distance 100 of a saturated distance 200: halfway to the fog colour.
    expectNear(foggy->at(kWidth / 2, kHeight / 2), {channel(0.6f, 200), channel(0.7f, 200), channel(0.8f, 200)}, 2,
               "halfway");
    // Farther off the axis the fog is thicker.
    EXPECT_LT(foggy->at(kWidth / 2 + 25, kHeight / 2).red, foggy->at(kWidth / 2, kHeight / 2).red);
    lights.real.saturatedFogDist = 1;
    expectNear(render(scene, lights)->at(kWidth / 2, kHeight / 2), {40, 80, 120}, 1, "saturated");
}

TEST(RealisticShading, PicturesDoNotDependOnTheTileGrid)
{
    // Shadowed and unshadowed point and spot lamps whose ranges end inside the picture, a shiny
    // and a transparent square, fog: a sample's light must not depend on the samples it is
    // bunched with, which follow the tiles.
    Scene scene;
    Material* shiny = scene.universe.newMaterial("SHINY", nullptr);
    shiny->setSpecularReflectance(0.7f);
    shiny->specuFaceColor = 0.3f;
    Material* glass = scene.universe.newMaterial("GLASS", nullptr);
    glass->setTransparency(0.6f);
    // (No face edge falls exactly on a sample: the hidden-surface ties there are the solver's.)
    scene.add({0, 0, 0}, 39.3f, shiny, scene.colour(0.9f, 0.8f, 0.7f));
    scene.add({-8, 4, -20}, 9, glass, scene.colour(0.2f, 0.9f, 0.4f));
    scene.add({12, -6, -30}, 6, nullptr, scene.colour(1, 1, 1));
    Lights lights;
    makeRealistic(scene, lights, 0.05f);
    lights.real.fogActivity = 1;
    lights.real.saturatedFogDist = 400;
    lights.lamp({25, 10, -60}, 110, 0, 1, 0.5f, {0.8f, 0.7f, 0.6f})->shadow = 1;
    lights.lamp({-30, -10, -40}, 95, 0.02f, 1, 0, {0.3f, 0.3f, 0.5f});
    LampRecord* spot = lights.lamp({0, 0, -90}, 200, 0, 1, 0, {0.6f, 0.6f, 0.6f});
    spot->spot = 1;
    spot->shadow = 1;
    spot->aperture = kPi / 4;
    auto reference = render(scene, lights, 1, 1);
    for (auto [columns, rows] : {std::pair{2, 2}, {5, 3}, {7, 6}}) {
        auto other = render(scene, lights, columns, rows);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb a = reference->at(x, y), b = other->at(x, y);
                differing += a.red != b.red || a.green != b.green || a.blue != b.blue;
            }
        EXPECT_EQ(differing, 0) << columns << " x " << rows;
    }
}

// ---- textures -----------------------------------------------------------------------------

TEST(TextureShading, ASolidTextureColoursTheFaceByItsValueAtEachPoint)
{
    Scene scene;
    SolidTexture* stripes = scene.universe.newSolidTexture("STRIPES", nullptr);
    ASSERT_TRUE(stripes->addComponentByNames("WaveSTC", "ParaX", "Square", nullptr, 1, 0, {1, 1, 1}, 2, 0));
    Material* striped = scene.universe.newMaterial("STRIPED", nullptr);
    striped->setTexture(stripes);
    scene.add({0, 0, 0}, 30, striped, nullptr);
    Lights lights;
    lights.work = {{0, 0, -1, 0}};
    lights.ambient = 0;
    auto picture = render(scene, lights);
    // Texture space is the square's own: camera x over its scale.
    int matches = 0, samples = 0, dark = 0, bright = 0;
    for (int x = kWidth / 2 - 16; x < kWidth / 2 + 16; ++x) {
        const Vect4 p = pointAt(scene, x, kHeight / 2, 100);
        alignas(16) float xs[4] = {p.x / 30, 0, 0, 0}, ys[4] = {p.y / 30, 0, 0, 0}, zs[4] = {0, 0, 0, 0};
        alignas(16) float value[4] = {0, 0, 0, 0};
        stripes->evaluate(xs, ys, zs, 4, value);
        const int want = channel(std::clamp(value[0], 0.0f, 1.0f), 200);
        const Rgb got = picture->at(x, kHeight / 2);
        ++samples;
        matches += std::abs(got.green - want) <= 1 ? 1 : 0;
        dark += got.green < 50 ? 1 : 0;
        bright += got.green > 150 ? 1 : 0;
        EXPECT_EQ(got.red, got.blue);
    }
    EXPECT_GE(matches, samples - 2);   // stripe edges may fall either way
    EXPECT_GT(dark, 4);
    EXPECT_GT(bright, 4);
}

// A material showing an 8 x 8 picture: the upper four rows red, the lower four blue.
Material* pictureMaterial(Scene& scene, float picScale, bool replicated)
{
    DPicture* node = scene.universe.newPicture("TWOTONE", nullptr);
    auto* pixels = new TruePicture(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = pixels->row(y) + 3 * x;
            p[0] = y < 4 ? 0 : 255;
            p[1] = 0;
            p[2] = y < 4 ? 255 : 0;
        }
    node->picture.reset(pixels);
    Material* material = scene.universe.newMaterial("PICTURED", nullptr);
    material->setPicture(node);
    material->setProjection(theApplication()->projParmizers().supplierOrThrow()->lookup("ParaZ"));
    material->setPicScaleX(picScale);
    material->setPicScaleY(picScale);
    material->setPicInterpolation(false);
    material->setPicReplication(replicated);
    material->prepare();
    return material;
}

TEST(TextureShading, APictureShowsWhereItIsProjectedAndWhiteAroundIt)
{
    Scene scene;
    // "ParaZ" gives v = -x: picture rows run against the square's x. PicScales 0.125 puts the
    // 8 rows on x in [-0.5, 0.5] of the square's own [-1, 1].
    scene.add({0, 0, 0}, 30, pictureMaterial(scene, 0.125f, false), nullptr);
    Lights lights;
    lights.work = {{0, 0, -1, 0}};
    lights.ambient = 0;
    auto picture = render(scene, lights);
    const int y = kHeight / 2;
    auto localX = [&](int x) { return pointAt(scene, x, y, 100).x / 30; };
    int red = 0, blue = 0, white = 0;
    for (int x = kWidth / 2 - 17; x <= kWidth / 2 + 17; ++x) {
        const float u = localX(x);
        if (std::fabs(std::fabs(u) - 0.5f) < 0.04f || std::fabs(u) < 0.04f)
            continue;   // at a border
        const Rgb got = picture->at(x, y);
        if (std::fabs(u) > 0.5f) {
            expectNear(got, {200, 200, 200}, 1, "outside the picture");
            ++white;
        } else if (u > 0) {   // rows 0..3: red
            expectNear(got, {200, 0, 0}, 1, "upper rows");
            ++red;
        } else {
            expectNear(got, {0, 0, 200}, 1, "lower rows");
            ++blue;
        }
    }
    EXPECT_GT(red, 3);
    EXPECT_GT(blue, 3);
    EXPECT_GT(white, 3);
}

TEST(TextureShading, AReplicatedPictureRepeatsOverTheFace)
{
    Scene scene;
    scene.add({0, 0, 0}, 30, pictureMaterial(scene, 0.125f, true), nullptr);
    Lights lights;
    lights.work = {{0, 0, -1, 0}};
    lights.ambient = 0;
    auto picture = render(scene, lights);
    int white = 0, red = 0, blue = 0;
    for (int x = kWidth / 2 - 17; x <= kWidth / 2 + 17; ++x) {
        const Rgb got = picture->at(x, kHeight / 2);
        white += got.green > 100 ? 1 : 0;
        red += got.red > 150 && got.blue < 50 ? 1 : 0;
        blue += got.blue > 150 && got.red < 50 ? 1 : 0;
    }
    EXPECT_EQ(white, 0);
    EXPECT_GT(red, 8);
    EXPECT_GT(blue, 8);
}

// ---- the bunch of samples -----------------------------------------------------------------

TEST(LightingBunchTest, TransmissionFallsAtGrazingAnglesAndFogClearsIt)
{
    FloatModeGuard mode(kRenderFloatMode);
    Universe universe;
    Material* glass = universe.newMaterial("GLASS", nullptr);
    glass->setTransparency(0.8f);
    glass->setTranspaEdgesFactor(0.25f);
    TovColor* colour = universe.newColor("TINT", nullptr);
    colour->setColor({1, 0.5f, 0.25f});
    ObjectRecord record;
    record.shading.material = glass;
    record.colour = colour;
    // Both faces cross the view ray (0, 0, f) at depth 100: one faces the eye, one is nearly edge-on.
    const float grazingX = 0.999f, grazingZ = -std::sqrt(1 - grazingX * grazingX);
    SampledFace facing, grazing;
    const float facingPlane[4] = {0, 0, -1, 100}, grazingPlane[4] = {grazingX, 0, grazingZ, -grazingZ * 100};
    std::copy(facingPlane, facingPlane + 4, facing.plane);
    std::copy(grazingPlane, grazingPlane + 4, grazing.plane);
    SampleChunk chunk;
    uint8_t pixels[2][3] = {}, transmission[2 * 3] = {};
    chunk.count = 2;
    chunk.faces[0] = &facing;
    chunk.faces[1] = &grazing;
    for (int i = 0; i < 2; ++i) {
        chunk.x[i] = chunk.y[i] = 0;
        chunk.outputs[i] = pixels[i];
    }
    chunk.transmission = transmission;
    OneShotHeap arena(oneShotPool(0), "test bunch");
    LightingBunch bunch(arena, kChunkCapacity);
    auto transmitted = [&](float fogFactor) {
        bunch.fill(chunk, record, kIdentityTransform, ViewRecord{100, -100, 0}, 1, fogFactor, true, false, true,
                   nullptr);
        EXPECT_TRUE(bunch.transparent);
        return std::vector<int>(transmission, transmission + 6);
    };
    // Head-on: Transparency x albedo; grazing: falls towards (1 - attenuation) x Transparency.
    const float h = 1 - (1 + grazingZ) * (1 + grazingZ);
    const float t = 0.2f + 0.6f * h;
    const std::vector<int> clear = transmitted(0);
    const float albedo[3] = {0.25f, 0.5f, 1};   // blue, green, red
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(clear[std::size_t(c)], int(0.8f * albedo[c] * 255.99f), 1) << c;
        EXPECT_NEAR(clear[std::size_t(3 + c)], int(t * albedo[c] * 255.99f), 1) << c;
    }
    EXPECT_NEAR(bunch.distance[0], 100, 0.1);
    // Fog saturated at the samples' distance: the layers let everything through.
    for (int byte : transmitted(1))
        EXPECT_EQ(byte, 255);
    // Below 1e-12 the fog factor is ignored.
    EXPECT_EQ(transmitted(1e-13f), clear);
}

// ---- hostile universes --------------------------------------------------------------------

const char* const kHostileUniverse = R"(
Palette:
  DARK -1,-2,0.5 ;
End
SolidTextures:
  STRIPES
    Components:
      WaveSTC
        Amplitude: 1
        Parameterizer: ParaX
        WaveForm: Square
        WaveFrequency: 1000
        WavePhase: 0
    End
End
Pictures:
  PIC
    FileName: <nowhere\missing.bmp>
End
Materials:
  HOSTILE
    DiffuseReflectance: -3
    SpecularReflectance: -1
    Roughness: 0
    SpecuFaceColor: -5
    Luminosity: -2
    Scale: 1e-30
    Texture: STRIPES
  PICTURED
    DiffuseReflectance: -1
    SpecularReflectance: 2
    Roughness: 100000
    SpecuFaceColor: 9
    Transparency: 0.5
    TranspaEdgesAttenuation: 4
    Scale: 1e-30
    Picture: PIC
    PicScales: 1e-30,1e30
    PicInterpolation: ON
    PicReplication: ON
    PicFlipFlap: OFF
    PicTilesDims: 100000,0
    PicShiftStep: 0
    PicShiftTurbulence: 0
    PicOrgTurbulence: 0,0
End
WorkLighting:
  Ambient: -4
  Sources:
    1e30,-1e30,1e30 ;
  End
  Saturation: 0
End
RealisticLighting:
  Ambient: -5
  AmbientColor: DARK
  Saturation: 0
  FogActivity: ON
  FogColor: DARK
  SaturatedFogDist: 0
End
OmniLight: LAMP
  Range: -10
  Attenuation0: -1
  Attenuation1: 1e30
  Attenuation2: -1e30
  ShadowsCasting: ON
End
Shape: SQ
  TwoSidedFaces
  Vertices:
    P1 : -1,-1,0 ;
    P2 : 1,-1,0 ;
    P3 : 1,1,0 ;
    P4 : -1,1,0 ;
  End
  Faces:
    P1 P2 P3 P4 ;
  End
End
Object: PANEL
  Shape: SQ
  SO:
  End
End
Object: SCENE
  Shape: BB
  SO:
    PANEL
    ( 0,0,0 )
    [ 0,0,0 ]
    < 1,1,1 >
    39.3
    Material: HOSTILE
      MatScale: 1e-30
      MatPosition: 1e30,-1e30,1e30
    Color: DARK ;
    PANEL
    ( 20,0,-10 )
    [ 0,0,0 ]
    < 1,1,1 >
    10
    Material: PICTURED
      MatScale: 1e-30
    Color: DARK ;
  End
End
)";

TEST(HostileShading, OutOfRangeMaterialsLightsAndTextureCoordinatesGiveFinitePixels)
{
    Scene scene;
    testing::ReadOutcome outcome = testing::readText(kHostileUniverse, scene.universe);
    ASSERT_EQ(outcome.result, 0) << "line " << outcome.line << " diagnostic " << outcome.diagnostic;
    scene.universe.prepareAfterRead();
    auto* shown = static_cast<objet*>(scene.universe.findObject("SCENE"));
    ASSERT_NE(shown, nullptr);
    scene.root = shown;
    // The texture picture cannot be loaded; give it pixels so that the lookups run.
    auto* pictured = static_cast<Material*>(scene.universe.materials->findByName("PICTURED", true));
    ASSERT_NE(pictured, nullptr);
    ASSERT_NE(pictured->picture, nullptr);
    pictured->picture->picture = std::make_unique<TruePicture>(3, 5);
    pictured->picture->loadPending = false;

    // The values shading uses are clamped.
    const auto* hostile = static_cast<Material*>(scene.universe.materials->findByName("HOSTILE", true));
    ASSERT_NE(hostile, nullptr);
    const ShadingMaterial values = ShadingMaterial::of(hostile);
    EXPECT_EQ(values.diffuse, 0);
    EXPECT_EQ(values.specuFaceColor, 0);
    EXPECT_EQ(values.luminosity, 0);
    EXPECT_LE(ShadingMaterial::of(pictured).specuFaceColor, 1);

    for (bool realistic : {false, true}) {
        Lights lights;
        if (realistic) {
            copyLighting(true, scene.universe, 1, &lights.real);
            lights.realistic = true;
            LightSource* lamp = static_cast<LightSource*>(scene.universe.lightSources->findByName("LAMP", true));
            ASSERT_NE(lamp, nullptr);
            for (bool shadow : {false, true}) {
                LampRecord* entry = lights.lamp({0, 0, -50}, lamp->range, lamp->attenuation0, lamp->attenuation1,
                                               lamp->attenuation2, {1e30f, -1e30f, 1});
                entry->shadow = shadow ? 1 : 0;
                entry->spot = shadow ? 0 : 1;
                entry->aperture = lamp->fallOffFunction.aperture;
            }
        } else {
            lights.work = {{1e30f, -1e30f, 1e30f, 0}, {0, 0, 0, 0}};
            lights.ambient = scene.universe.workLighting.ambient;
            lights.saturation = scene.universe.workLighting.saturation;
        }
        lights.scale = 255.99f / std::max(scene.universe.realLighting.saturation, 1e-6f);
        std::fill(lights.background, lights.background + 3, 1.0f);
        auto first = render(scene, lights);
        // The panel is drawn: nothing lights it, and in the realistic mode the fog (saturated
        // at distance 0) gives it the fog colour (-1, -2, 0.5), its negative channels as 0.
        expectNear(first->at(kWidth / 2, kHeight / 2), {0, 0, realistic ? 127 : 0}, 0, "panel");
        expectNear(first->at(0, 0), {255, 255, 255}, 0, "background");
        auto second = render(scene, lights, 3, 1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb a = first->at(x, y), b = second->at(x, y);
                ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue) << x << "," << y << " " << a.red << " " << b.red << " " << realistic;
            }
    }
}

TEST(HostileShading, ByteWritersClampNegativeAndNotANumberToZero)
{
    FloatModeGuard mode(kRenderFloatMode);
    OneShotHeap arena(oneShotPool(0), "test bunch");
    LightingBunch bunch(arena, 4);
    uint8_t pixels[4][3] = {};
    uint8_t* outputs[4] = {pixels[0], pixels[1], pixels[2], pixels[3]};
    bunch.outputs = outputs;
    bunch.count = 4;
    alignas(16) const float red[4] = {-1, std::nanf(""), 1e30f, 0.5f};
    alignas(16) const float green[4] = {0, 0, -1e30f, 1.0f};
    alignas(16) const float blue[4] = {0, 0, std::numeric_limits<float>::infinity(), 2.0f};
    bunch.writePlain(red, green, blue, 200, 255.99f);
    EXPECT_EQ(pixels[0][2], 0);
    EXPECT_EQ(pixels[1][2], 0);
    EXPECT_EQ(pixels[2][2], 255);
    EXPECT_EQ(pixels[2][1], 0);
    EXPECT_EQ(pixels[2][0], 255);
    EXPECT_EQ(pixels[3][2], 100);
    EXPECT_EQ(pixels[3][1], 200);
    EXPECT_EQ(pixels[3][0], 255);
}

} // namespace
} // namespace vn::e3d
