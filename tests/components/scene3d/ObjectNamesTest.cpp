// The object selector and the object name, alone and chained.
#include "Scene3dTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace scene3d_test;

class ObjectSelector : public ::testing::Test {
protected:
    void SetUp() override
    {
        selector = network.add("TovekObjSel");
        out = network.watch(selector, "obj");
    }
    void name(const char* text) { network.inject(selector, "objName", generic_test::text(text)); }
    void model(const Ref<Token>& token) { network.inject(selector, "model", token); }
    e3d::objet* last() { return objectIn(out->last()); }

    RoomScene scene;
    GenericNetwork network;
    Ref<Processor> selector;
    Ref<TokenProbe> out;
};

TEST_F(ObjectSelector, ANameBeforeAnyUniverseThenTheUniverse)
{
    name("cube");
    ASSERT_EQ(out->count(), 1u);
    EXPECT_STREQ(out->last()->getType()->name(), "ObjectTk") << "an object token without object, not a NullObj";
    EXPECT_EQ(last(), nullptr);
    model(universeToken(scene.universe));
    ASSERT_EQ(out->count(), 2u);
    EXPECT_EQ(last(), scene.cube) << "letter case ignored";
}

TEST_F(ObjectSelector, EveryTokenEmitsAlsoTheSameNameAgain)
{
    model(universeToken(scene.universe));
    name("Lamp");
    name("Lamp");
    ASSERT_EQ(out->count(), 3u);
    EXPECT_EQ(objectIn(out->at(1)), scene.lamp);
    EXPECT_EQ(objectIn(out->at(2)), scene.lamp);
    EXPECT_NE(out->at(1), out->at(2));
}

TEST_F(ObjectSelector, MissingNamesAndMissingUniversesGiveNoObject)
{
    model(universeToken(scene.universe));
    for (const char* missing : {"", "CUBES", "CUB"}) {
        name(missing);
        EXPECT_EQ(last(), nullptr) << missing;
    }
    name("CUBE");
    EXPECT_EQ(last(), scene.cube);
    model(makeObj<NullUni>());
    EXPECT_EQ(last(), nullptr);
}

TEST_F(ObjectSelector, ItsObjectGoesWithItsUniverse)
{
    model(universeToken(scene.universe));
    name("ROOM");
    Ref<Token> kept(out->last());
    ASSERT_EQ(objectIn(kept.get()), scene.room);
    model(makeObj<NullUni>());   // the room's universe token is released and deleted
    out->tokens.clear();
    EXPECT_EQ(objectIn(kept.get()), nullptr);
}

TEST(ObjectName, EmitsTheNameOfEachObjectAndNothingWithoutOne)
{
    RoomScene scene;
    Ref<UniTk> universe = universeToken(scene.universe);
    GenericNetwork network;
    Ref<Processor> naming = network.add("TovekObjName");
    Ref<TokenProbe> out = network.watch(naming, "objName");
    network.link();
    EXPECT_EQ(out->count(), 0u) << "the default NullObj names nothing";
    network.inject(naming, "obj", makeObj<ObjectTk>(scene.cube, universe));
    network.inject(naming, "obj", makeObj<ObjectTk>(scene.cube, universe));
    network.inject(naming, "obj", makeObj<ObjectTk>(nullptr, universe));
    EXPECT_EQ(valueTexts(*out), (std::vector<std::string>{"CUBE", "CUBE"}));
}

TEST(ObjectName, FedByASelector)
{
    RoomScene scene;
    GenericNetwork network;
    Ref<Processor> selector = network.add("TovekObjSel");
    Ref<Processor> naming = network.add("TovekObjName");
    network.connect(selector, "obj", naming, "obj");
    Ref<TokenProbe> out = network.watch(naming, "objName");
    network.inject(selector, "model", universeToken(scene.universe));
    network.inject(selector, "objName", text("tile"));
    network.inject(selector, "objName", text("nothing"));
    EXPECT_EQ(valueTexts(*out), std::vector<std::string>{"TILE"});
}

} // namespace
