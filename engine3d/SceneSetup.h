// What the 3D view prepares for one render of its universe: the scene set-up record the renderer
// reads (the shown object, the part to highlight, the lighting scaled for the view, the lamp
// entries, the solid flag and the complexity class that picks the renderer's tile size), and
// the copy of the universe's lighting.
#pragma once

#include "engine3d/Lighting.h"
#include "engine3d/Node.h"

#include <cstdint>

namespace vn::e3d {

class SO;
class Universe;
class objet;

// The far distance of every render (ViewState::depthRange): there is no far limit.
inline constexpr float kNoFarLimit = 1e20f;

class SceneSetup {
public:
    SceneSetup(objet* shown, SO* isolated) : shownObject(shown), highlightPart(isolated) {}
    SceneSetup(const SceneSetup&) = delete;
    SceneSetup& operator=(const SceneSetup&) = delete;

    // 0 below 1,000 polygons, 1 below 20,000, 2 below 1e9, 3 beyond.
    void setComplexityFrom(double polygonCount);

    objet* shownObject;
    SO* highlightPart;
    RealLighting lighting;                 // filled by copyLighting for this render
    WorkLighting* workLighting = nullptr;  // the universe's, in the work-lighting modes
    NodeList lampEntries;
    const char* text = nullptr;
    uint8_t solid = 1;
    int complexity = 1;
};

// The universe's realistic lighting (realistic) or the common part of its work lighting into
// dest, then dest's saturation divided by scale clamped to [1e-6, 1e6].
void copyLighting(bool realistic, const Universe& universe, float scale, RealLighting* dest);

} // namespace vn::e3d
