#include "engine3d/ColorMap.h"
#include "engine3d/EngineContext.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/procedural/FallOffFunctions.h"
#include "engine3d/procedural/SolidTextureComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vn::e3d {
namespace {

constexpr float kPi = 3.1415927f;

// One clamping setter: what it is given and what it stores.
struct ClampRow {
    const char* what;
    std::function<void(float)> set;
    std::function<float()> get;
    float given;
    float stored;
};

void checkRows(const std::vector<ClampRow>& rows)
{
    for (const ClampRow& row : rows) {
        row.set(row.given);
        EXPECT_FLOAT_EQ(row.get(), row.stored) << row.what << " given " << row.given;
    }
}

TEST(SceneNodes, MaterialSettersClamp)
{
    Universe universe;
    Material* m = universe.newMaterial("M", nullptr);
    EXPECT_NEAR(m->roughness, kPi / 8, 1e-6);
    EXPECT_NEAR(m->highlightSharpness, std::sqrt(std::log(2.0f)) / (kPi / 8), 1e-5);
    EXPECT_EQ(m->picTilesDims, (TileDims{1, 1}));
    EXPECT_EQ(m->picturePixelSize[0], -1);
    EXPECT_TRUE(m->picInterpolation);
    checkRows({
        {"tilt", [m](float v) { m->setTiltAngle(v); }, [m] { return m->tiltAngle; }, 7, 6.2831855f},
        {"scale", [m](float v) { m->setScale(v); }, [m] { return m->scale; }, 0, 1e-10f},
        {"tiles x", [m](float v) { m->setPicTilesX(v); }, [m] { return float(m->picTilesDims.width); }, 0.4f, 1},
        {"tiles x", [m](float v) { m->setPicTilesX(v); }, [m] { return float(m->picTilesDims.width); }, 2.5f, 3},
        {"tiles y", [m](float v) { m->setPicTilesY(v); }, [m] { return float(m->picTilesDims.height); }, 20000, 10000},
        {"bumpiness", [m](float v) { m->setBumpiness(v); }, [m] { return m->bumpiness; }, 2, 1},
        {"pic scale", [m](float v) { m->setPicScaleX(v); }, [m] { return m->picScales[0]; }, 0, 1e-6f},
        {"turbulence ratio", [m](float v) { m->setPicTurbulenceRatio(v); }, [m] { return m->picTurbulenceRatio; }, 1e5f, 10000},
        {"turbulence freq", [m](float v) { m->setPicTurbulenceFrequencyZ(v); }, [m] { return m->picTurbulenceFrequencies[2]; }, 0, 0.001f},
        {"offset", [m](float v) { m->setOffsetRatio(v); }, [m] { return m->offsetRatio; }, -1, 0},
        {"specular", [m](float v) { m->setSpecularReflectance(v); }, [m] { return m->specularReflectance; }, 1.5f, 1},
        {"transparency", [m](float v) { m->setTransparency(v); }, [m] { return m->transparency; }, -0.5f, 0},
        {"edges", [m](float v) { m->setTranspaEdgesFactor(v); }, [m] { return m->transpaEdgesFactor; }, 3, 1},
        {"roughness 0", [m](float v) { m->setRoughness(v); }, [m] { return m->highlightSharpness; }, 0, 1e20f},
        {"roughness 1.57", [m](float v) { m->setRoughness(v); }, [m] { return m->highlightSharpness; }, 1.57f, 1e-20f},
    });
    int32_t stamp = m->stamp;
    m->setRoughness(1.57f);   // notifies even when unchanged
    EXPECT_NE(m->stamp, stamp);
}

TEST(SceneNodes, LightSettersClampAndTheConeFallsOff)
{
    Universe universe;
    LightSource* spot = universe.newNamedLightSource("SPOT", nullptr);
    spot->setSpot(1);
    checkRows({
        {"aperture", [spot](float v) { spot->setAperture(v); }, [spot] { return spot->fallOffFunction.aperture; }, 0.1f, kPi / 8},
        {"aperture", [spot](float v) { spot->setAperture(v); }, [spot] { return spot->fallOffFunction.aperture; }, 4, kPi},
        {"exponent", [spot](float v) { spot->setFallOffExponent(v); }, [spot] { return spot->fallOffFunction.fallOffExponent; }, 10, 4},
        {"exponent", [spot](float v) { spot->setFallOffExponent(v); }, [spot] { return spot->fallOffFunction.fallOffExponent; }, 0, 0.1f},
    });
    LightSourceRef ref;
    ref.setIntensity(-3);
    EXPECT_EQ(ref.lightIntensity, 0);
    ref.setIntensity(2e9f);
    EXPECT_EQ(ref.lightIntensity, 1e9f);

    spot->setAperture(kPi / 2);
    spot->setFallOffExponent(1);
    spot->setFallOffByName("Triangle");
    auto valueAt = [&](float degrees) { return spot->fallOffFunction.value(std::cos(degrees * kPi / 180) * 1e20f); };
    EXPECT_EQ(valueAt(50), 0);                     // outside the 45-degree half opening
    EXPECT_NEAR(valueAt(0), 1, 1e-5);
    EXPECT_NEAR(valueAt(22.5f), 0.5f, 1e-3);

    Universe other;
    LightSource* copy = spot->copyInto(other);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->fallOffFunction.aperture, spot->fallOffFunction.aperture);
    EXPECT_EQ(copy->fallOffFunction.fallOff, spot->fallOffFunction.fallOff);
    for (int i = 0; i < 4096; i += 97)
        EXPECT_EQ(copy->fallOffFunction.table[i], spot->fallOffFunction.table[i]) << i;
}

TEST(SceneNodes, NoiseGeneratorAndTextureSettersClamp)
{
    Universe universe;
    NoiseGenerator* g = universe.newNoiseGenerator("N", nullptr);
    auto count = [g] { return float(g->harmonics.count); };
    checkRows({
        {"harmonics", [g](float v) { g->setNrOfHarmonics(v); }, count, 2.5f, 3},
        {"harmonics", [g](float v) { g->setNrOfHarmonics(v); }, count, 2.49f, 2},
        {"harmonics", [g](float v) { g->setNrOfHarmonics(v); }, count, -7, 1},
        {"harmonics", [g](float v) { g->setNrOfHarmonics(v); }, count, 42, 10},
        {"factor", [g](float v) { g->setHFreqFact(v); }, [g] { return g->harmonics.frequencyRatio; }, 0.5f, 1},
        {"decay", [g](float v) { g->setHDecay(v); }, [g] { return g->harmonics.amplitudeRatio; }, 5, 1},
        {"fm frequency", [g](float v) { g->setFMFrequency(v); }, [g] { return g->modulation.frequency; }, 0, 0.001f},
        {"fm ratio", [g](float v) { g->setFMRangeRatio(v); }, [g] { return g->modulation.ratio; }, 0, 1},
    });
    int32_t stamp = g->stamp;
    g->setNrOfHarmonics(10);
    EXPECT_EQ(g->stamp, stamp);
    g->setHFreqFact(1);   // notifies without an equality test
    EXPECT_NE(g->stamp, stamp);
    g->setFMRangeRatio(1.0005f);
    EXPECT_FALSE(g->modulation.active);
    g->setFMRangeRatio(1.001f);
    EXPECT_TRUE(g->modulation.active);

    SolidTexture* t = universe.newSolidTexture("T", nullptr);
    EXPECT_EQ(t->normaliser, 1);
    t->setGammaFactor(0);
    EXPECT_FLOAT_EQ(t->gammaFactor, 0.01f);
    t->setGammaFactor(2);
    EXPECT_FLOAT_EQ(t->gammaScale, 2);
    t->setGammaFactor(0.5f);
    EXPECT_NEAR(t->gammaScale, 0.7071f, 1e-4);
    SolidTextureComponent* c = t->addComponent("wavestc", nullptr, nullptr, nullptr, 1, 1, Vect3{1, 1, 1});
    auto* wave = static_cast<WaveSTC*>(c);
    checkRows({
        {"amplitude", [c](float v) { c->setAmplitude(v); }, [c] { return c->amplitude; }, 1.5f, 1},
        {"ratio", [wave](float v) { wave->setTurbulenceRatio(v); }, [wave] { return wave->turbulenceRatio; }, -1, 0},
        {"freq x", [wave](float v) { wave->setTurbulenceFrequencyX(v); }, [wave] { return wave->turbulenceFrequencies.x; }, 0, 0.001f},
        {"freq y", [wave](float v) { wave->setTurbulenceFrequencyY(v); }, [wave] { return wave->turbulenceFrequencies.y; }, 5000, 1000},
    });
    t->addComponent("WAVESTC", nullptr, nullptr, nullptr, 0.75f, 1, Vect3{1, 1, 1});
    c->setAmplitude(0.25f);
    EXPECT_FLOAT_EQ(t->normaliser, 1.0f);
    stamp = t->stamp;
    c->setAmplitude(0.25f);
    EXPECT_EQ(t->stamp, stamp);
}

TEST(ColorMaps, EvaluationBlendsWithASmoothStep)
{
    Universe universe;
    TovColor* black = universe.newColor("BLACK", nullptr);
    black->setColor(Vect3{0, 0, 0});
    TovColor* white = universe.newColor("WHITE", nullptr);
    TovColor* red = universe.newColor("RED", nullptr);
    red->setColor(Vect3{1, 0, 0});
    ColorMap* map = universe.newColorMap("MAP", nullptr);
    map->addStrip(new ColorStrip(map, 0, 0.5f, black, white));
    map->addStrip(new ColorStrip(map, 0.5f, 1, white, red));
    map->addStrip(new ColorStrip(map, 0.3f, 0.3f, red, black));
    alignas(16) float values[4] = {0.25f, 0.5f, 0.75f, 2}, r[4], g[4], b[4];
    map->evaluate(values, nullptr, r, g, b, 4);
    EXPECT_NEAR(r[0], 0.5f, 1e-6);
    EXPECT_NEAR(g[0], 0.5f, 1e-6);
    EXPECT_EQ(r[1], 1);
    EXPECT_EQ(g[1], 1);
    EXPECT_NEAR(g[2], 0.5f, 1e-6);
    EXPECT_NEAR(b[2], 0.5f, 1e-6);
    EXPECT_EQ(r[3], 1);   // outside every strip: the main colour (white)

    ColorMap* blank = universe.newColorMap("BLANK", nullptr);
    blank->addStrip(new ColorStrip(blank, 0, 1, nullptr, nullptr));
    alignas(16) float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    blank->evaluate(half, red, r, g, b, 4);
    EXPECT_EQ(g[0], 0);   // the surface's colour
    blank->evaluate(half, nullptr, r, g, b, 4);
    EXPECT_EQ(g[0], 1);   // the map's main colour
    blank->setMainColor(nullptr);
    EXPECT_EQ(blank->mainColor, universe.defaultColor);
}

TEST(ColorMaps, BoundSettersKeepTheStripsTiledAndRemovalMeetsInTheMiddle)
{
    Universe universe;
    ColorMap* map = universe.newColorMap("MAP", nullptr);
    auto* a = new ColorStrip(map, 0, 0.2f, nullptr, nullptr);
    auto* b = new ColorStrip(map, 0.2f, 0.6f, nullptr, nullptr);
    auto* c = new ColorStrip(map, 0.6f, 1, nullptr, nullptr);
    for (ColorStrip* strip : {a, b, c})
        map->addStrip(strip);
    a->setLow(-0.3f);
    EXPECT_EQ(a->low, 0);
    c->setHigh(2);
    EXPECT_EQ(c->high, 1);
    b->setHigh(0.7f);
    EXPECT_FLOAT_EQ(c->low, 0.7f);
    b->setHigh(0.6f);
    int32_t stamp = map->stamp;
    delete b;
    EXPECT_NE(map->stamp, stamp);
    EXPECT_FLOAT_EQ(a->high, 0.4f);
    EXPECT_FLOAT_EQ(c->low, 0.4f);
    EXPECT_EQ(map->strips.count(), 2);
    a->setHigh(0.1f);
    a->setLow(0.05f);
    c->setLow(0.02f);   // lowering the next strip's low pulls this strip's high down
    EXPECT_FLOAT_EQ(a->high, 0.02f);
    EXPECT_FLOAT_EQ(a->low, 0.02f);
    auto* flat = new ColorStrip(map, 0.5f, 0.5f, nullptr, nullptr);
    EXPECT_EQ(flat->inverseWidth, 0);
    delete flat;
}

TEST(FallOffFunctions, RegistryOrderValuesAndNames)
{
    FallOffFunctions* registry = theApplication()->fallOffFunctions().get();
    FallOffFct* gaussian = registry->lookup("Gaussian");
    EXPECT_EQ(registry->lookup("gaussian"), gaussian);   // names read from files are upper-cased
    EXPECT_EQ(registry->lookup(""), registry->lookup("Flat"));
    EXPECT_EQ(registry->lookup("Saw"), registry->lookup("Flat"));
    registry->lookup("Flat");
    EXPECT_EQ(registry->functions.size(), 4);
    const std::pair<const char*, std::pair<float, float>> rows[] = {
        {"Triangle", {0.25f, 0.75f}}, {"Cosine", {0.5f, 0.5f}}, {"Gaussian", {0.5f, 0.178f}}, {"Flat", {0.9f, 1}},
        {"Gaussian", {1, 0.001f}},
    };
    for (auto [name, point] : rows)
        EXPECT_NEAR(registry->lookup(name)->value(point.first), point.second, 1e-3) << name;
    const char* names[] = {"Flat", "Triangle", "Cosine", "Gaussian"};
    for (const char* name : names) {
        Str text;
        registry->lookup(name)->getName(text);
        EXPECT_STREQ(text.c_str(), name);
    }
    TriangleFct loose;
    Str text("x");
    loose.getName(text);
    EXPECT_STREQ(text.c_str(), "");
}

} // namespace
} // namespace vn::e3d
