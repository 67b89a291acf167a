// The universe-file texts of light sources that are read by the nodes themselves: a light's
// body and an object's light clause. (LightSource::write is in LightSource.cpp.)
#include "engine3d/LightSource.h"

#include "engine3d/SceneObjectBase.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "engine3d/UniverseWriterText.h"

#include <algorithm>

namespace vn::e3d {

int LightSource::read(UniverseReader& reader)
{
    // The keywords may come in any order (the writer puts "Lighting: OFF" after the
    // attenuations), each at most once.
    enum Kind { Switch, Number, Name };
    struct Row {
        int16_t keyword;
        Kind kind;
        void (*apply)(LightSource& light, float value, const char* name);
    };
    static const Row rows[] = {
        {kw::Lighting, Switch, [](LightSource& l, float on, const char*) { l.setLighting(uint8_t(on)); }},
        {kw::Range, Number, [](LightSource& l, float v, const char*) { l.range = v; }},
        {kw::Attenuation0, Number, [](LightSource& l, float v, const char*) { l.attenuation0 = v; }},
        {kw::Attenuation1, Number, [](LightSource& l, float v, const char*) { l.attenuation1 = v; }},
        {kw::Attenuation2, Number, [](LightSource& l, float v, const char*) { l.attenuation2 = v; }},
        {kw::SoftRatio, Number, [](LightSource& l, float v, const char*) { l.softRatio = v; }},
        {kw::ShadowsCasting, Switch, [](LightSource& l, float on, const char*) { l.setShadowsCasting(uint8_t(on)); }},
        {kw::DecayExponent, Number, [](LightSource&, float, const char*) {}},
        {kw::Aperture, Number, [](LightSource& l, float v, const char*) { l.setAperture(v * 0.017453294f); }},
        {kw::FallOff, Name, [](LightSource& l, float, const char* n) { l.setFallOffByName(n); }},
        {kw::FallOffExponent, Number, [](LightSource& l, float v, const char*) { l.setFallOffExponent(v); }},
    };
    bool seen[std::size(rows)] = {};
    for (;;) {
        if (reader.accept(kw::End))
            return 0;
        bool matched = false;
        for (std::size_t i = 0; i < std::size(rows) && !matched; ++i) {
            if (seen[i] || !reader.accept(rows[i].keyword))
                continue;
            seen[i] = matched = true;
            float value = 0;
            const char* name = nullptr;
            switch (rows[i].kind) {
            case Switch: {
                // Neither "ON" nor "OFF" leaves the setting as it is.
                int on = reader.switchValue();
                if (on < 0)
                    continue;
                value = float(on);
                break;
            }
            case Number:
                if (!reader.real(value))
                    return -1;
                break;
            case Name:
                name = reader.name();
                if (!name)
                    return -1;
                break;
            }
            rows[i].apply(*this, value, name);
        }
        if (!matched)
            return -1;
    }
}

int LightSourceRef::read(UniverseReader& reader)
{
    if (!reader.accept(kw::LightSource))
        return 0;
    const char* lightName = reader.name();
    auto* found = static_cast<LightSource*>(lightName ? reader.findNode(*reader.universe().lightSources, lightName) : nullptr);
    float intensity = 0;
    if (!found || !reader.accept(kw::LightIntensity) || !reader.real(intensity))
        return -1;
    TovColor* color = nullptr;
    if (reader.accept(kw::LightColor)) {
        const char* colorName = reader.reference();
        color = colorName ? reader.findColor(colorName) : nullptr;
        if (!color)
            return -1;
    }
    light = found;
    lightIntensity = std::clamp(intensity, 0.0f, 1e9f);
    lightColor = color;
    return 0;
}

void LightSourceRef::write(std::FILE* file) const
{
    if (!light)
        return;
    UniverseTextOut out(file);
    out << "  LightSource: ";
    out.name(light->name.c_str()) << "\n  LightIntensity: " << numberText(lightIntensity) << "\n";
    Universe* universe = owner ? owner->universe() : nullptr;
    if (lightColor && !lightColor->isBuiltIn() && universe && lightColor->owner == universe->palette.get()) {
        out << "  LightColor: ";
        out.name(lightColor->name.c_str()) << "\n";
    }
}

} // namespace vn::e3d
