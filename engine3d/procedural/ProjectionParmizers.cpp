#include "engine3d/procedural/ProjectionParmizers.h"

#include "engine3d/EngineText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace vn::e3d {

namespace {

constexpr float kPi = 3.1415927f;
const float kInverseTwoPi = 1.0f / (2 * 3.1415927f);

// The angle of (a, b) from +a towards +b as a fraction of a turn in [0, 1).
float turn(float a, float b)
{
    float c = a / std::sqrt(a * a + b * b);
    c = std::isnan(c) ? -1 : std::clamp(c, -1.0f, 1.0f);
    float fraction = approxAcos(c) * kInverseTwoPi;
    return b >= 0 ? fraction : 1 - fraction;
}

void scaleText(float value, char* buffer) { formatScale(value, buffer); }

float textScale(const char* text)
{
    float ratio = 0;
    parseScale(text, &ratio);
    return ratio;
}

void angleText(float value, float factor, char* buffer) { formatAngle(value * factor, buffer, 3); }

float textAngle(const char* text, float factor)
{
    float radians = 0;
    parseAngle(text, &radians);
    return radians / factor;
}

// Planar kinds: both coordinates as scale texts.
class ParaProjectionParmizer : public ProjectionParmizer {
public:
    void uToText(float value, float, char* buffer) const override { scaleText(value, buffer); }
    void vToText(float value, float, char* buffer) const override { scaleText(value, buffer); }
    float textToU(const char* text, float) const override { return textScale(text); }
    float textToV(const char* text, float) const override { return textScale(text); }
};

// Cylindrical kinds: u as an angle text, v as a scale text.
class PerpProjectionParmizer : public ProjectionParmizer {
public:
    void uToText(float value, float factor, char* buffer) const override { angleText(value, factor, buffer); }
    void vToText(float value, float, char* buffer) const override { scaleText(value, buffer); }
    float textToU(const char* text, float factor) const override { return textAngle(text, factor); }
    float textToV(const char* text, float) const override { return textScale(text); }
};

// One kind: its name and its (u, v) of a point.
template <class Base, class Map>
class Parmizer : public Base {
public:
    Parmizer(const char* name, Map map) : m_name(name), m_map(map) {}
    void getName(Str& out) const override { out = Str(m_name); }
    void project(const float* xs, const float* ys, const float* zs, float* us, float* vs, int count) const override
    {
        for (int i = 0; i < (count + 3) / 4 * 4; ++i)
            m_map(xs[i], ys[i], zs[i], us[i], vs[i]);
    }

private:
    const char* m_name;
    Map m_map;
};

class SphericalProjectionParmizer : public ProjectionParmizer {
public:
    void getName(Str& out) const override { out = Str("Spherical"); }
    void project(const float* xs, const float* ys, const float* zs, float* us, float* vs, int count) const override
    {
        for (int i = 0; i < (count + 3) / 4 * 4; ++i) {
            float x = xs[i], y = ys[i], z = zs[i];
            float r = std::sqrt(x * x + y * y + z * z);
            float zn = z / r;
            vs[i] = -approxAcos(std::clamp(zn, -1.0f, 1.0f)) * kInverseTwoPi;
            float c = (-y / r) / std::sqrt(1 - zn * zn);
            c = std::isnan(c) ? -1 : std::clamp(c, -1.0f, 1.0f);
            float fraction = approxAcos(c) * kInverseTwoPi;
            us[i] = x >= 0 ? fraction : 1 - fraction;
        }
    }
    void uToText(float value, float factor, char* buffer) const override { angleText(value, factor, buffer); }
    void vToText(float value, float factor, char* buffer) const override { angleText(value, factor, buffer); }
    float textToU(const char* text, float factor) const override { return textAngle(text, factor); }
    float textToV(const char* text, float factor) const override { return textAngle(text, factor); }
};

template <class Base, class Map>
ProjectionParmizer* make(const char* name, Map map)
{
    return new Parmizer<Base, Map>(name, map);
}

} // namespace

float approxAcos(float a)
{
    if (a < 0)
        return kPi - approxAcos(-a);
    return std::sqrt(1 - a) * (((-0.0187293f * a + 0.0742610f) * a - 0.2121144f) * a + 1.5707288f);
}

void ProjParmizers::populate()
{
    using Para = ParaProjectionParmizer;
    using Perp = PerpProjectionParmizer;
    ProjectionParmizer* kinds[] = {
        make<Para>("ParaX", [](float, float y, float z, float& u, float& v) { u = y, v = z; }),
        make<Para>("ParaY", [](float x, float, float z, float& u, float& v) { u = -x, v = z; }),
        make<Para>("ParaZ", [](float x, float y, float, float& u, float& v) { u = y, v = -x; }),
        make<Perp>("PerpX", [](float x, float y, float z, float& u, float& v) { u = turn(y, z), v = x; }),
        make<Perp>("PerpY", [](float x, float y, float z, float& u, float& v) { u = turn(-x, z), v = y; }),
        make<Perp>("PerpZ", [](float x, float y, float z, float& u, float& v) { u = turn(x, y), v = z; }),
        new SphericalProjectionParmizer(),
    };
    for (ProjectionParmizer* kind : kinds)
        projParmizers.append(makeObj<NamedProjParmizer>(kind));
    m_populated = true;
}

ProjectionParmizer* ProjParmizers::lookup(const char* name)
{
    if (!m_populated)
        populate();
    for (NamedProjParmizer* entry : projParmizers) {
        Str entryName;
        entry->getName(entryName);
        if (name && strcasecmp(entryName.c_str(), name) == 0)
            return entry->parmizer.get();
    }
    return projParmizers.first().supplierOrThrow()->parmizer.get();
}

Ref<NamedObjSequence> ProjParmizers::names()
{
    if (!m_populated)
        populate();
    Ref<NamedObjSequence> sequence = makeObj<NamedObjSequence>();
    for (NamedProjParmizer* entry : projParmizers)
        sequence->elts.append(entry);
    return sequence;
}

Ref<NamedObj> ProjParmizers::findNamed(const ProjectionParmizer* parmizer)
{
    for (NamedProjParmizer* entry : projParmizers)
        if (entry->parmizer.get() == parmizer)
            return Ref<NamedObj>(entry);
    return Ref<NamedObj>();
}

namespace {

int16_t tileValue(float x) { return int16_t(std::clamp(x, 1.0f, 10000.0f) + 0.5f); }

} // namespace

bool TileDims::setWidth(float x)
{
    int16_t value = tileValue(x);
    bool changed = value != width;
    width = value;
    return changed;
}

bool TileDims::setHeight(float x)
{
    int16_t value = tileValue(x);
    bool changed = value != height;
    height = value;
    return changed;
}

void TileDims::copyFrom(const TileDims& other)
{
    width = tileValue(other.width);
    height = tileValue(other.height);
}

} // namespace vn::e3d
