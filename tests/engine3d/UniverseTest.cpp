#include "engine3d/Universe.h"

#include "engine3d/ColorMap.h"
#include "engine3d/EngineContext.h"
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/NoiseGenerator.h"
#include "engine3d/SceneObjectBase.h"
#include "engine3d/SolidTexture.h"
#include "engine3d/TovColor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

// An object with one coloured part, a material and a light, and a log of what was asked.
class TestObject : public SceneObjectBase {
public:
    explicit TestObject(UniNodeList* owner) : SceneObjectBase(owner) {}
    bool usesColor(const TovColor* c) override { return c && c == color; }
    void replaceColor(TovColor* old, TovColor* replacement) override
    {
        if (color == old)
            color = replacement;
    }
    bool usesMaterial(const Material* m) override { return m && m == material; }
    void notifyMaterialUse(const Material* m, int32_t stamp) override
    {
        if (m == material)
            notifyWith(stamp);
    }
    void replaceMaterial(Material* old, Material* replacement) override
    {
        if (material == old)
            material = replacement;
    }
    bool usesLight(const LightSource* l) override { return l && l == light; }
    void replaceLight(LightSource* old, LightSource* replacement) override
    {
        if (light == old)
            light = replacement;
    }

    TovColor* color = nullptr;
    Material* material = nullptr;
    LightSource* light = nullptr;
};

TestObject* newObject(Universe& universe, const char* name, bool byNumber = false)
{
    return static_cast<TestObject*>(universe.addObject(std::make_unique<TestObject>(universe.objects.get()), name, byNumber));
}

TEST(Universe, ANewUniverseHoldsOnlyItsBuiltInColourAndMaterial)
{
    Universe universe;
    ASSERT_EQ(universe.palette->count(), 1);
    EXPECT_STREQ(universe.defaultColor->getName(), "*DEFAULTCOL");
    EXPECT_EQ(universe.defaultColor->color(), (Vect3{1, 1, 1}));
    ASSERT_EQ(universe.materials->count(), 1);
    EXPECT_STREQ(universe.defaultMaterial->getName(), "*DEFAULTMAT");
    for (UniNodeList* list : {universe.colorMaps.get(), universe.noiseGenerators.get(), universe.solidTextures.get(),
                              universe.pictures.get(), universe.shapes.get(), universe.lightSources.get(),
                              universe.objects.get(), universe.renderingConfigs.get()})
        EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(universe.settings.nrOfFrames, 0);
    EXPECT_TRUE(sharedPerlinNoise().isReady());
    EXPECT_EQ(universe.palette->countUserNodes(), 0);
}

TEST(Universe, LookupsUpperCaseTheQueryCutAt199Characters)
{
    Universe universe;
    EXPECT_EQ(universe.findColor("*defaultcol"), universe.defaultColor);
    TovColor* lower = universe.newColor("Red", nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(universe.findColor("Red"), nullptr);
    std::string long199(199, 'N');
    ASSERT_NE(universe.newNoiseGenerator(long199.c_str(), nullptr), nullptr);
    std::string query = std::string(199, 'n') + std::string(51, 'x');
    EXPECT_NE(universe.findNoiseGenerator(query.c_str()), nullptr);
    EXPECT_EQ(universe.newColor(std::string(200, 'A').c_str(), nullptr), nullptr);
}

TEST(Universe, NamedCreationsRefuseTakenNamesAndNumberedOnesNumber)
{
    Universe universe;
    ASSERT_NE(universe.newNoiseGenerator("TURB", nullptr), nullptr);
    int32_t stamp = universe.stamp;
    EXPECT_EQ(universe.newNoiseGenerator("TURB", nullptr), nullptr);
    EXPECT_EQ(universe.stamp, stamp);
    EXPECT_EQ(universe.noiseGenerators->count(), 1);

    RenderingConfig* first = universe.newRenderingConfig("RenderCfg");
    RenderingConfig* second = universe.newRenderingConfig("RenderCfg");
    EXPECT_STREQ(first->getName(), "RenderCfg1");
    EXPECT_STREQ(second->getName(), "RenderCfg2");
    EXPECT_EQ(universe.stamp, stamp);   // configurations do not notify

    EXPECT_STREQ(newObject(universe, "BOX")->getName(), "BOX");
    EXPECT_STREQ(newObject(universe, "BOX")->getName(), "BOX1");
    EXPECT_STREQ(newObject(universe, "BOX", true)->getName(), "BOX2");
    EXPECT_GT(universe.stamp, stamp);

    LightSource* lamp = universe.newLightSource(true);
    EXPECT_EQ(lamp->spot, 1);
    EXPECT_EQ(lamp->getName(), nullptr);
}

TEST(Universe, InUseChecksAndReplacementFollowTheUsers)
{
    Universe universe;
    TovColor* red = universe.newColor("RED", nullptr);
    TovColor* blue = universe.newColor("BLUE", nullptr);
    ColorMap* map = universe.newColorMap("MAP", nullptr);
    Material* steel = universe.newMaterial("STEEL", nullptr);
    TestObject* box = newObject(universe, "BOX");

    EXPECT_FALSE(red->isInUse());
    universe.realLighting.setFogColor(red);
    EXPECT_TRUE(red->isInUse());
    universe.realLighting.setFogColor(nullptr);
    map->addStrip(new ColorStrip(map, 0, 1, red, nullptr));
    EXPECT_TRUE(red->isInUse());
    box->color = red;
    steel->setWorkRenderCol(red);

    red->replaceBy(blue);
    EXPECT_TRUE(map->usesColour(blue));
    EXPECT_FALSE(map->usesColour(red));
    EXPECT_EQ(box->color, blue);
    EXPECT_EQ(steel->workRenderCol, red);   // materials keep theirs
    EXPECT_TRUE(red->isInUse());

    box->material = steel;
    EXPECT_TRUE(steel->isInUse());
    steel->replaceBy(universe.defaultMaterial);
    EXPECT_EQ(box->material, universe.defaultMaterial);
    steel->replaceBy(red);   // not a material: users lose it
    EXPECT_EQ(universe.firstUnusedObject(), box);

    LightSource* lamp = universe.newNamedLightSource("LAMP", nullptr);
    box->light = lamp;
    EXPECT_TRUE(lamp->isInUse());
    lamp->replaceBy(red);
    EXPECT_EQ(box->light, nullptr);
}

TEST(Universe, ChangesMoveTheUniverseStamp)
{
    Universe universe;
    int32_t stamp = universe.stamp;
    universe.realLighting.setAmbient(0.5f);
    EXPECT_GT(universe.stamp, stamp);
    stamp = universe.stamp;
    universe.workLighting.setSaturation(0);
    EXPECT_EQ(universe.workLighting.saturation, Lighting::kMinSaturation);
    EXPECT_GT(universe.stamp, stamp);
    stamp = universe.stamp;
    universe.newColor("GREEN", nullptr);
    EXPECT_GT(universe.stamp, stamp);
}

TEST(Universe, MergingRenamesClashesAndDropsTheSourceDefaults)
{
    Universe target, source;
    target.newColor("RED", nullptr);
    source.newColor("RED", nullptr);
    ColorMap* map = source.newColorMap("MAP", nullptr);
    map->setMainColor(source.defaultColor);
    ASSERT_TRUE(target.mergeFrom(source, false));
    EXPECT_EQ(source.palette->count(), 0);
    EXPECT_NE(target.findColor("RED1"), nullptr);
    EXPECT_EQ(target.findColor("RED1")->universe(), &target);
    // The source's default colour gave way to the target's: its user switched, it was removed.
    EXPECT_EQ(target.findColorMap("MAP")->mainColor, target.defaultColor);
    EXPECT_EQ(target.palette->count(), 3);
    EXPECT_EQ(target.materials->count(), 1);
}

TEST(Universe, MergingByNamePairsAndResolvePairsSwitchesUsers)
{
    Universe target, source;
    TovColor* steelTarget = target.newColor("STEEL", nullptr);
    TovColor* steelSource = source.newColor("STEEL", nullptr);
    ColorMap* map = source.newColorMap("MAP", nullptr);
    map->addStrip(new ColorStrip(map, 0, 1, steelSource, nullptr));
    ASSERT_TRUE(target.mergeFrom(source, true));
    EXPECT_STREQ(steelSource->getName(), "STEEL1");
    EXPECT_EQ(steelSource->partner, steelTarget);
    int32_t stamp = target.stamp;
    target.resolveAllPairs();
    EXPECT_EQ(target.findColor("STEEL1"), nullptr);
    EXPECT_TRUE(target.findColorMap("MAP")->usesColour(steelTarget));
    EXPECT_GT(target.stamp, stamp);
}

TEST(Universe, CopiesIntoAnotherUniverseBringWhatTheyUse)
{
    Universe from, to;
    NoiseGenerator* turbulence = from.newNoiseGenerator("TURB", nullptr);
    turbulence->setNrOfHarmonics(4);
    SolidTexture* marble = from.newSolidTexture("MARBLE", nullptr);
    marble->addComponentByNames("WaveSTC", "ParaX", "Sinus", turbulence, 1, 2, Vect3{1, 1, 1}, 1, 0);
    Material* stone = from.newMaterial("STONE", nullptr);
    stone->setTexture(marble);

    Material* copy = stone->copyInto(to);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->texture, nullptr);
    EXPECT_EQ(copy->texture->universe(), &to);
    NoiseGenerator* copied = to.findNoiseGenerator("TURB");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->harmonics.count, 4);
    EXPECT_TRUE(copied->isInUse());
    EXPECT_EQ(stone->copyInto(to), copy);   // a second copy finds the first
}

TEST(Universe, LanguagesAndMessages)
{
    Universe universe;
    TestObject* box = newObject(universe, "BOX");
    Ref<Language> french = makeObj<Language>(Str("French"));
    Ref<Language> otherFrench = makeObj<Language>(Str("French"));
    setText(*box->messages, french, "boite");
    setText(*box->messages, french, "caisse");
    setText(*box->messages, otherFrench, "autre");
    EXPECT_EQ(box->messages->count(), 2);
    EXPECT_STREQ(findText(*box->messages, french)->text.c_str(), "caisse");

    std::FILE* file = std::tmpfile();
    writeMessages(*box->messages, file);
    std::rewind(file);
    char buffer[256] = {};
    std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    EXPECT_STREQ(buffer, "  Messages:\n    French <caisse>\n    French <autre>\n  End\n");

    universe.removeTexts(french);
    EXPECT_EQ(box->messages->count(), 1);
    universe.removeTexts(french);
    EXPECT_EQ(box->messages->count(), 1);
}

TEST(EngineContext, BasePathAndDefaults)
{
    PseudoApp app;
    char buffer[256];
    EXPECT_EQ(app.getBasePath(buffer), 1);
    EXPECT_STREQ(buffer, "");
    const std::pair<const char*, const char*> rows[] = {{"c:\\data", "c:\\data\\"}, {"c:\\data\\", "c:\\data\\"}, {"", ""}};
    for (auto [in, out] : rows) {
        app.setBasePath(Str(in));
        app.getBasePath(buffer);
        EXPECT_STREQ(buffer, out);
    }
    EXPECT_EQ(app.getPicturesFolder(buffer), 5);
    Str languageName;
    app.getLanguage()->getName(languageName);
    EXPECT_STREQ(languageName.c_str(), "Pseudo");
}

} // namespace
} // namespace vn::e3d
