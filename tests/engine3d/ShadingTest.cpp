// Shading of rendered pictures: small scenes drawn tile by tile through the visibility solver,
// then shaded with the work-lighting or the realistic model, checked pixel by pixel against the
// lighting formulas.
#include "engine3d/render/Shading.h"

#include "core/ColorTables.h"
#include "engine3d/DPicture.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"
#include "engine3d/TruePicture.h"
#include "engine3d/Universe.h"
#include "engine3d/render/DepthQuadtree.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/LightEntry.h"
#include "engine3d/render/LightSources.h"
#include "engine3d/render/VisiSolver.h"
#include "engine3d/render/WorkSources.h"
#include "engine3d/UniverseFileSupport.h"
#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <cmath>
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
    RealLighting real;
    NodeList lamps;

    SpotLight* lamp(const Vect3& position, float range, float a0, float a1, float a2, const Vect3& colour)
    {
        auto* entry = new SpotLight();
        entry->position = {position.x, position.y, position.z, 0};
        entry->colour = {colour.x, colour.y, colour.z, 0};
        entry->range = range;
        entry->attenuation[0] = a2;
        entry->attenuation[1] = a1;
        entry->attenuation[2] = a0;
        entry->frame.t = entry->position;
        lamps.append(entry);
        return entry;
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
    WorkSources sources;
    sources.init(lights.work.data(), int32_t(lights.work.size()), lights.ambient, lights.saturation);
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
            options.smoothing = true;
            options.transparency = true;
            options.materialColour = !lights.realistic;
            std::unique_ptr<VisiSolver> solver(createVisiSolver(pool, tree, records, scene.root, nullptr, view,
                                                                scene.camera, 0.01f, options, window, *stuff, nullptr));
            solver->nearestDepth();
            if (lights.realistic)
                runRealisticShading(pool, tree, lights.real, lights.lamps, lights.background, scene.focal,
                                    scene.camera, cameraToObject, lights.scale, *stuff, scene.root, false);
            else
                runWorkShading(pool, tree, sources, lights.background, scene.focal, cameraToObject, lights.scale,
                               false);
        }
    sources.release();
    return out;
}

// The camera-space point of the plane z = depth seen by pixel (x, y).
Vect4 pointAt(const Scene& scene, int x, int y, float depth)
{
    const float sx = float(x) - kWidth * 0.5f, sy = float(y) - kHeight * 0.5f;
    return {sx * depth / scene.focal, sy * depth / scene.focal, depth, 0};
}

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

} // namespace
} // namespace vn::e3d
