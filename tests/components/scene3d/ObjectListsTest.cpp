// Object lists on the room scene (read from its file and built in code): the top-level, basic
// and all lists with the lamp locked and unlocked, the parents and children of objects, and the
// filters on their own.
#include "Scene3dTestSupport.h"

#include "components/scene3d/ObjectLists.h"
#include "components/scene3d/UniverseFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace scene3d_test;
using Names = std::vector<std::string>;

class UniverseObjectList : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = network.add("TovekObjList");
        out = network.watch(list, "objNames");
    }
    // The names emitted by a signal at that input.
    Names request(const char* input)
    {
        network.inject(list, input, signal());
        return namesOf(out->last());
    }

    GenericNetwork network;
    Ref<Processor> list;
    Ref<TokenProbe> out;
};

TEST_F(UniverseObjectList, TheRoomFileWithItsLampLocked)
{
    Ref<UniTk> room = universeToken(readUniverseFile(Str(fixturePath("room.uni").c_str())));
    ASSERT_TRUE(room->getUniverse());
    network.inject(list, "model", room);
    ASSERT_EQ(out->count(), 1u) << "a model lists the top-level objects at once";
    EXPECT_EQ(namesOf(out->last()), (Names{"ROOM", "CUBE"}));
    EXPECT_EQ(request("main"), (Names{"ROOM", "CUBE"}));
    // BULB lies only inside the locked LAMP; TILE also lies in the unlocked ROOM.
    EXPECT_EQ(request("basic"), (Names{"TILE", "LAMP", "CUBE"}));
    EXPECT_EQ(request("all"), (Names{"TILE", "LAMP", "ROOM", "CUBE"}));
    EXPECT_EQ(out->count(), 4u);
}

TEST_F(UniverseObjectList, TheSameSceneWithItsLampUnlocked)
{
    RoomScene scene;
    scene.lamp->setLocking(false);
    network.inject(list, "model", universeToken(scene.universe));
    EXPECT_EQ(request("main"), (Names{"ROOM", "CUBE"}));
    EXPECT_EQ(request("basic"), (Names{"TILE", "BULB", "CUBE"}));
    EXPECT_EQ(request("all"), (Names{"TILE", "BULB", "LAMP", "ROOM", "CUBE"}));
}

TEST_F(UniverseObjectList, WithoutAUniverseEveryRequestEmitsOneEmptySequence)
{
    for (const char* input : {"main", "basic", "all"})
        EXPECT_EQ(request(input), Names{}) << input;
    network.inject(list, "model", makeObj<NullUni>());
    EXPECT_EQ(request("all"), Names{});
    EXPECT_EQ(out->count(), 5u);
}

TEST_F(UniverseObjectList, TheSameModelAgainListsAgain)
{
    Ref<UniTk> room = universeToken(RoomScene().universe);
    network.inject(list, "model", room);
    network.inject(list, "model", room);
    ASSERT_EQ(out->count(), 2u);
    EXPECT_NE(out->at(0), out->at(1));
    EXPECT_EQ(namesOf(out->at(1)), (Names{"ROOM", "CUBE"}));
}

TEST(ObjectFilters, EachFilterOnTheRoom)
{
    RoomScene scene;
    Ref<UniTk> keep = universeToken(scene.universe);
    Ref<IObjFilter> main = makeObj<MainObjFilter>();
    Ref<IObjFilter> basic = makeObj<BasicObjFilter>();
    Ref<IObjFilter> all = makeObj<AllObjFilter>();
    struct Case {
        e3d::objet* object;
        bool main, basic;
    } cases[] = {{scene.tile, false, true}, {scene.bulb, false, true}, {scene.lamp, false, true},
                 {scene.room, true, false}, {scene.cube, true, true}};
    for (const Case& each : cases) {
        EXPECT_EQ(main->accepts(each.object), each.main) << each.object->getName();
        EXPECT_EQ(basic->accepts(each.object), each.basic) << each.object->getName();
        EXPECT_TRUE(all->accepts(each.object)) << each.object->getName();
    }
    for (const char* name : {"MainObjFilter", "BasicObjFilter", "AllObjFilter"}) {
        ASSERT_NE(findType(name), nullptr) << name;
        EXPECT_FALSE(createObjOfType(name)) << name;
    }
}

// --- parents and children ----------------------------------------------------------------------

class ParentsAndChildren : public ::testing::Test {
protected:
    void SetUp() override
    {
        relatives = network.add("TovekObjList2");
        out = network.watch(relatives, "objNames");
        universe = universeToken(scene.universe);
    }
    Names request(e3d::objet* object, const char* input)
    {
        network.inject(relatives, "obj", makeObj<ObjectTk>(object, universe));
        network.inject(relatives, input, signal());
        return namesOf(out->last());
    }

    RoomScene scene;
    Ref<UniTk> universe;
    GenericNetwork network;
    Ref<Processor> relatives;
    Ref<TokenProbe> out;
};

TEST_F(ParentsAndChildren, ParentsMostRecentlyPlacedFirstAndEachOnce)
{
    EXPECT_EQ(request(scene.tile, "super"), (Names{"ROOM", "LAMP"}));
    EXPECT_EQ(request(scene.lamp, "super"), Names{"ROOM"});
    EXPECT_EQ(request(scene.room, "super"), Names{}) << "a top-level object";
    // BULB's only parent is the locked LAMP, which lies in ROOM: named.
    EXPECT_EQ(request(scene.bulb, "super"), Names{"LAMP"});
}

TEST_F(ParentsAndChildren, ChildrenInPartOrderEachOnceWithoutTheHiddenOnes)
{
    EXPECT_EQ(request(scene.room, "sub"), (Names{"TILE", "LAMP"}));
    // BULB lies only inside the locked LAMP; TILE also in ROOM.
    EXPECT_EQ(request(scene.lamp, "sub"), Names{"TILE"});
    EXPECT_EQ(request(scene.cube, "sub"), Names{}) << "an object without parts";
    scene.lamp->setLocking(false);
    EXPECT_EQ(request(scene.lamp, "sub"), (Names{"BULB", "TILE"}));
}

TEST_F(ParentsAndChildren, OnlySignalsEmitAndWithoutAnObjectTheSequenceIsEmpty)
{
    network.inject(relatives, "super", signal());
    network.inject(relatives, "sub", signal());
    EXPECT_EQ(namesOf(out->at(0)), Names{});
    EXPECT_EQ(namesOf(out->at(1)), Names{});
    network.inject(relatives, "obj", makeObj<ObjectTk>(scene.room, universe));
    EXPECT_EQ(out->count(), 2u) << "an object token alone emits nothing";
    network.inject(relatives, "obj", makeObj<NullObj>());
    network.inject(relatives, "sub", signal());
    EXPECT_EQ(namesOf(out->last()), Names{});
    EXPECT_EQ(out->count(), 3u);
}

TEST_F(ParentsAndChildren, APartThatPlacesNothingIsPassedOver)
{
    scene.cube->createSO(nullptr);
    scene.cube->createSO(scene.tile);
    EXPECT_EQ(request(scene.cube, "sub"), Names{"TILE"});
}

TEST_F(ParentsAndChildren, AKeptObjectWhoseUniverseWentIsNoObject)
{
    network.inject(relatives, "obj", makeObj<ObjectTk>(scene.room, universe));
    universe = nullptr;   // the last reference: the universe is deleted
    network.inject(relatives, "sub", signal());
    EXPECT_EQ(namesOf(out->last()), Names{});
}

} // namespace
