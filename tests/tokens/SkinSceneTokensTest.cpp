// Skin tokens and the tokens of 3D values.
#include "core/ObjectFile.h"
#include "core/Type.h"
#include "tokens/SceneTokens.h"
#include "tokens/SkinTokens.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using namespace vn;

namespace {

TEST(SkinTokensTest, DefaultSkinHoldsEightNewParts)
{
    Ref<SkinDefaultTk> skin = makeObj<SkinDefaultTk>();
    std::set<Obj*> parts{dynamic_cast<Obj*>(skin->getButtonStyle().get()), dynamic_cast<Obj*>(skin->getLabelStyle().get()),
                         dynamic_cast<Obj*>(skin->getEditStyle().get()), dynamic_cast<Obj*>(skin->getDisplayStyle().get()),
                         dynamic_cast<Obj*>(skin->getListBoxStyle().get()), dynamic_cast<Obj*>(skin->getSliderStyle().get()),
                         dynamic_cast<Obj*>(skin->getTabStripStyle().get()), dynamic_cast<Obj*>(skin->getBackColor().get())};
    EXPECT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts.count(nullptr), 0u);
    float rgb[3];
    skin->getBackColor()->getRGB(rgb);
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rgb[1], 0.99f);
    EXPECT_FLOAT_EQ(rgb[2], 0.94f);
    EXPECT_EQ(skin->getText(), "Default Skin");
}

TEST(SkinTokensTest, ByTypeNameEmptyAndAfterLoadingFilled)
{
    Ref<SkinTk> empty = refCast<SkinTk>(createObjOfType("SkinTk"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->getButtonStyle());
    EXPECT_FALSE(empty->getBackColor());
    EXPECT_FALSE(createObjOfType("SkinToken"));

    // A stored skin naming only two parts loads with six new defaults.
    Ref<ButtonStyleTk> button = makeObj<ButtonStyleTk>(Ref<IFontDef>(), Col24(1, 2, 3));
    Ref<SkinTk> partial = makeObj<SkinTk>(Ref<IButtonStyle>(button.get()), Ref<ILabelStyle>(), Ref<IEditStyle>(),
                                          Ref<IEditStyle>(), Ref<IListBoxStyle>(), Ref<ISliderStyle>(),
                                          Ref<ITabStripStyle>(), Ref<IColor>(makeObj<ColorTk>(0.0f, 1.0f, 0.0f).get()));
    EXPECT_FALSE(partial->getLabelStyle());   // made by code: empty links stay
    std::ostringstream out;
    saveObj(partial, out);
    std::istringstream in(out.str());
    Ref<SkinTk> loaded = refCast<SkinTk>(loadObj(in));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->getButtonStyle());
    EXPECT_EQ(loaded->getButtonStyle()->getForeCol(), Col24(1, 2, 3));
    EXPECT_TRUE(loaded->getLabelStyle());
    EXPECT_TRUE(loaded->getTabStripStyle());
    EXPECT_NE(dynamic_cast<Obj*>(loaded->getEditStyle().get()), dynamic_cast<Obj*>(loaded->getDisplayStyle().get()));
    float rgb[3];
    loaded->getBackColor()->getRGB(rgb);
    EXPECT_EQ(rgb[1], 1.0f);
}

TEST(SceneTokensTest, CreatableRecords)
{
    for (const char* name : {"UniTk", "ObjectTk", "PanPicTk", "PanPicToken", "DirCubeRef"})
        EXPECT_FALSE(createObjOfType(name)) << name;
    for (const char* name : {"AttitudeTk", "AttitudeVarTk", "NullUni", "NullObj", "NullPanPic"})
        EXPECT_TRUE(createObjOfType(name)) << name;
    EXPECT_EQ(refCast<UniverseToken>(createObjOfType("NullUni"))->getUniverse(), nullptr);
    EXPECT_EQ(refCast<ObjectToken>(createObjOfType("NullObj"))->getObject(), nullptr);
    EXPECT_FALSE(refCast<PanPicToken>(createObjOfType("NullPanPic"))->getDirCubeRef());
}

TEST(SceneTokensTest, AttitudeTexts)
{
    Ref<AttitudeVarTk> attitude = makeObj<AttitudeVarTk>();
    struct Case {
        const char* text;
        Vect3 value;
    } cases[] = {{"1,2,3", {1, 2, 3}}, {"1;2;3", {1, 2, 3}}, {"1 2 3", {1, 2, 3}}, {"none", {0, 0, 0}}, {"1e2,-5", {100, -5, 0}}};
    for (const Case& each : cases) {
        EXPECT_TRUE(attitude->setText(each.text));
        EXPECT_EQ(attitude->getAttitude(), each.value) << each.text;
    }
    EXPECT_EQ(makeObj<AttitudeTk>(Vect3{0.5f, -1.0f, 2.0f})->getText(), "0.5,-1,2");
}

struct CountedCube : DirCube {
    explicit CountedCube(int& deletions) : m_deletions(deletions) {}
    ~CountedCube() override { ++m_deletions; }
    float projectionFactor() const override { return 1; }
    void drawView(const float*, float, int, Picture24&) override {}
    int& m_deletions;
};

// The tokens that own universes are tested with the 3D processors.
TEST(SceneTokensTest, SharedPanoramicStores)
{
    int cubes = 0;
    Ref<DirCubeRef> store = makeObj<DirCubeRef>(new CountedCube(cubes));
    Ref<PanPicTk> first = makeObj<PanPicTk>(store);
    Ref<PanPicTk> second = makeObj<PanPicTk>(store);
    store.release();
    EXPECT_EQ(first->getDirCubeRef().get(), second->getDirCubeRef().get());
    first.release();
    EXPECT_EQ(cubes, 0);
    second.release();
    EXPECT_EQ(cubes, 1);
}

} // namespace
