// The two lighting set-ups of a universe and its rendering configurations. WorkLighting
// (ambient, saturation and directional work sources) lights the quick work view; RealLighting
// (ambient level and colour, saturation, fog) the realistic renderer. Both are Refreshers
// chained to their universe, so a change of either moves the universe's stamp. A
// RenderingConfig is a named snapshot of the work lighting that can be applied again.
#pragma once

#include "engine3d/UniNode.h"
#include "engine3d/VectMath.h"

#include <cstdio>

namespace vn::e3d {

class TovColor;
class Universe;

class Lighting : public Refresher {
public:
    // Set and notify on change; a saturation of 0 or less becomes kMinSaturation.
    void setAmbient(float value);
    void setSaturation(float value);

    static constexpr float kMinSaturation = 1e-6f;

    float backgroundColor[3] = {0, 0, 0};   // the background / work-lighting colour
    int32_t reserved = 0;
    float ambient = 1;
    float saturation = 5;
};

// A work light: where it stands, its direction towards the scene and its distance.
class source : public Node {
public:
    // direction = -position scaled so that its largest component is 1 (kept at the origin),
    // times 0.9 when dim; distance = |position|.
    void update(bool dim);

    Vect4 position;
    Vect4 direction;
    float distance = 0;
};

class WorkLighting : public Lighting {
public:
    NodeList sources;
};

class RealLighting : public Lighting {
public:
    void setAmbientColor(TovColor* color);
    void setFogColor(TovColor* color);
    void setFogActivity(uint8_t on);
    void setSaturatedFogDist(float distance);
    // Each of the two colours that is old becomes replacement.
    void replaceColor(TovColor* old, TovColor* replacement);
    // The "RealisticLighting:" block; 0, or 40 when a line cannot be written.
    int write(std::FILE* file) const;

    TovColor* ambientColor = nullptr;
    TovColor* fogColor = nullptr;
    uint8_t fogActivity = 0;
    float saturatedFogDist = 1000;
};

class ParallelLightSource : public Node {
public:
    float position[3] = {0, 0, 0};
    int32_t reserved = 0;
};

class RenderingConfig : public UniNode {
public:
    explicit RenderingConfig(UniNodeList* owner) : UniNode(owner) {}

    void setRenderingMode(int mode);
    // Copies the work lighting's ambient, saturation and source positions; no notification.
    void takeWorkLighting(const WorkLighting& lighting);
    // Replaces the work lighting's sources and levels with this configuration's (the default
    // work source when it has none) and notifies the lighting.
    void applyTo(WorkLighting& lighting, Universe& universe) const;

    int renderingMode = 0;
    NodeList sources;   // ParallelLightSource
    float ambient = 0;
    float saturation = 1;
};

} // namespace vn::e3d
