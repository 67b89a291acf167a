// Projection parmizers map the points of a surface to picture coordinates (u, v) for the
// picture textures of materials, and turn their coordinates into display texts and back. Seven
// stateless kinds ("ParaX", "ParaY", "ParaZ" planar; "PerpX", "PerpY", "PerpZ" cylindrical;
// "Spherical") live in one registry object, ProjParmizers, held by the engine context and
// filled by its first lookup. TileDims is the integer tile pair of a material.
#pragma once

#include "core/Named.h"

#include <cstdint>
#include <memory>

namespace vn::e3d {

class ProjectionParmizer {
public:
    virtual ~ProjectionParmizer() = default;
    virtual void getName(Str& out) const = 0;
    // u and v of `count` points (16-byte aligned arrays padded to four).
    virtual void project(const float* xs, const float* ys, const float* zs, float* us, float* vs, int count) const = 0;
    virtual void uToText(float value, float factor, char* buffer) const = 0;
    virtual void vToText(float value, float factor, char* buffer) const = 0;
    virtual float textToU(const char* text, float factor) const = 0;
    virtual float textToV(const char* text, float factor) const = 0;
};

class NamedProjParmizer : public NamedObj {
    VN_ABSTRACT_OBJ(NamedProjParmizer)
    explicit NamedProjParmizer(ProjectionParmizer* owned) : parmizer(owned) {}
    void getName(Str& out) const override { parmizer->getName(out); }

    const std::unique_ptr<ProjectionParmizer> parmizer;
};

class ProjParmizers : public virtual Obj {
    VN_OBJ(ProjParmizers)
    VN_LINKS(NamedProjParmizer, projParmizers);

    // The parmizer of that name (ASCII case ignored, as the universe file reader upper-cases
    // names), or the first ("ParaX").
    ProjectionParmizer* lookup(const char* name);
    void populate();
    // The registry's elements in order.
    Ref<NamedObjSequence> names();
    Ref<NamedObj> findNamed(const ProjectionParmizer* parmizer);

private:
    bool m_populated = false;
};

// The tile pair of a material's picture, each in 1..10000.
struct TileDims {
    int16_t width = 1;
    int16_t height = 1;

    void reset() { width = height = 1; }
    // x clamped to [1, 10000], + 0.5, truncated; true when the stored value changed.
    bool setWidth(float x);
    bool setHeight(float x);
    void copyFrom(const TileDims& other);
    bool operator==(const TileDims&) const = default;
};

// The acos approximation of the projections (error below 7e-5 radian).
float approxAcos(float a);

} // namespace vn::e3d
