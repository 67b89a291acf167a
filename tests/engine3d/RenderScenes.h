// The renderer's built-in scenes, shared by the picture tests and the renderer benchmark: one
// sphere; 25 spheres in a grid; 400 spheres (273,600 faces); a revolved 498-point profile x 360
// slices; a 20 x 20 x 20 lattice of cubes; the 25 spheres with 2 spot and 2 point lamps casting
// shadows, fog and transparent materials. Each comes with an observer that sees all of it, and
// the scene set-up of a rendering mode is made as the 3D view makes it.
#pragma once

#include "engine3d/BuiltinShapes.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/Shape.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/render/shading/LampEntries.h"
#include "engine3d/TableShapes.h"
#include "engine3d/render/ViewState.h"

#include <cmath>
#include <memory>

namespace vn::e3d::scenes {

enum Scene { OneSphere, Spheres25, Spheres400, Turned, Cubes, LitSpheres, kSceneCount };
inline const char* const kSceneNames[kSceneCount] = {"sphere", "25 spheres", "400 spheres", "turned profile",
                                                     "8000 cubes", "lamps, fog, glass"};

enum Mode { Solid = 1, Realistic = 2, RealisticSpots = 3 };

struct RenderScene {
    Universe universe;
    objet* shown = nullptr;
    ViewState view;
};

inline Shape* sphereShape(Universe& u)
{
    Profile profile;
    halfCircleProfile(1, 18, &profile);
    Shape* sphere = nullptr;
    revolveProfile(&u, &profile, 36, 6.2831853f, true, 1.5707964f, &sphere);
    prepareShape(*sphere, true);
    return sphere;
}

inline TovColor* colour(Universe& u, const char* name, float r, float g, float b)
{
    TovColor* c = u.newColor(name, nullptr);
    c->setColor({r, g, b});
    return c;
}

// n x n spheres of radius 1, 3 apart in the x-y plane, coloured in turn.
inline void sphereGrid(RenderScene& s, int n, bool glass)
{
    Universe& u = s.universe;
    objet* sphere = createNamedObject(&u, "SPHERE", sphereShape(u));
    TovColor* colours[3] = {colour(u, "RED", 0.9f, 0.2f, 0.2f), colour(u, "GREEN", 0.2f, 0.8f, 0.3f),
                            colour(u, "BLUE", 0.3f, 0.4f, 0.9f)};
    Material* clear = nullptr;
    if (glass) {
        clear = u.newMaterial("GLASS", nullptr);
        clear->setTransparency(0.6f);
    }
    const float middle = float(n - 1) * 1.5f;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            SO* part = s.shown->createPlacedSO({3.0f * float(i) - middle, 3.0f * float(j) - middle, 0}, {0, 0, 0},
                                               {1, 1, 1}, 1, sphere);
            part->setColor(colours[(i + j) % 3]);
            if (clear && (i * n + j) % 4 == 1)
                part->setMaterial(clear);
        }
}

// A lamp object placed at the point.
inline void addLamp(RenderScene& s, const char* name, bool spot, const Vect3& at)
{
    Universe& u = s.universe;
    LightSource* light = u.newLightSource(spot);
    light->setShadowsCasting(1);
    light->softRatio = 0.25f;
    objet* lamp = createNamedObject(&u, name, nullptr);
    lamp->lightRef.setLight(light);
    lamp->lightRef.setIntensity(0.8f);
    s.shown->createPlacedSO(at, {0, 0, 0}, {1, 1, 1}, 1, lamp);
}

// The scene and an observer that sees all of it from above at an angle.
inline std::unique_ptr<RenderScene> makeScene(Scene kind)
{
    auto scene = std::make_unique<RenderScene>();
    RenderScene& s = *scene;
    Universe& u = s.universe;
    u.ensureWorkSource();
    s.shown = u.newObject("SCENE", false);
    float distance = 5;
    switch (kind) {
    case OneSphere:
        s.shown->createSO(createNamedObject(&u, "ASPHERE", sphereShape(u)));
        break;
    case Spheres25:
        sphereGrid(s, 5, false);
        distance = 22;
        break;
    case Spheres400:
        sphereGrid(s, 20, false);
        distance = 75;
        break;
    case Turned: {
        Profile profile;
        for (int i = 0; i < 498; ++i) {
            const float t = float(i) / 497;
            profile.append(1 + 0.3f * std::sin(t * 40), 4 * t - 2);
        }
        Shape* turned = nullptr;
        revolveProfile(&u, &profile, 360, 6.2831853f, true, 0.5f, &turned);
        prepareShape(*turned, true);
        s.shown->createSO(createNamedObject(&u, "TURNED", turned));
        distance = 10;
        break;
    }
    case Cubes: {
        objet* cube = createNamedObject(&u, "CUBE", makeUnitBox(u));
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                for (int k = 0; k < 20; ++k)
                    s.shown->createPlacedSO({3.0f * float(i) - 28.5f, 3.0f * float(j) - 28.5f, 3.0f * float(k) - 28.5f},
                                            {0, 0, 0}, {1, 1, 1}, 0.5f, cube);
        distance = 110;
        break;
    }
    default:
        sphereGrid(s, 5, true);
        addLamp(s, "SPOT1", true, {-6, -6, 8});
        addLamp(s, "SPOT2", true, {6, -6, 8});
        addLamp(s, "POINT1", false, {0, 8, 6});
        addLamp(s, "POINT2", false, {0, 0, 12});
        u.realLighting.setFogActivity(1);
        u.realLighting.setSaturatedFogDist(80);
        distance = 22;
        break;
    }
    const Vect3 at{distance * 0.3f, -distance * 0.7f, distance * 0.65f};
    const float length = std::sqrt(at.x * at.x + at.y * at.y + at.z * at.z);
    s.view.setShownObject(s.shown);
    s.view.setObserverPosition(at);
    s.view.setObserverAttitude(attitudeFromDirection({-at.x / length, -at.y / length, -at.z / length}));
    s.view.setFocalDistance(600);
    s.view.setClipDistance(0.01f);
    return scene;
}

// The set-up of a rendering mode, as the 3D view prepares it before a render (brightness 1).
inline std::unique_ptr<SceneSetup> makeSetup(RenderScene& s, Mode mode)
{
    auto setup = std::make_unique<SceneSetup>(s.shown, nullptr);
    setup->setComplexityFrom(s.shown->polygonCount());
    setup->solid = mode == Solid ? 1 : 0;
    if (mode != RealisticSpots)
        setup->workLighting = &s.universe.workLighting;
    copyLighting(mode == RealisticSpots, s.universe, 1, &setup->lighting);
    if (mode == RealisticSpots)
        collectWithIdentity(s.view, setup->lampEntries);
    return setup;
}

// The colour scale the view renders with: 255.99 over the set-up's saturation.
inline float colourScaleOf(const SceneSetup& setup) { return 255.99f / setup.lighting.saturation; }

} // namespace vn::e3d::scenes
