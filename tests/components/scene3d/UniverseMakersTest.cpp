// The default universe and the merging of universes through networks.
#include "Scene3dTestSupport.h"

#include "engine3d/Material.h"
#include "engine3d/TovColor.h"

#include <gtest/gtest.h>

namespace {

using namespace scene3d_test;

std::vector<std::string> objectNames(e3d::Universe& universe)
{
    std::vector<std::string> names;
    for (e3d::SceneObjectBase* object : e3d::NodesOf<e3d::SceneObjectBase>(*universe.objects))
        names.push_back(object->getName());
    return names;
}

TEST(TovekDefaultUni, EachSignalEmitsANewEmptyUniverse)
{
    GenericNetwork network;
    Ref<Processor> maker = network.add("TovekDefaultUni");
    Ref<TokenProbe> out = network.watch(maker, "model");
    network.link();
    EXPECT_EQ(out->count(), 0u) << "a signal input feeds nothing at link";
    network.inject(maker, "generate", signal());
    network.inject(maker, "generate", signal());
    ASSERT_EQ(out->count(), 2u);
    e3d::Universe* first = universeIn(out->at(0));
    e3d::Universe* second = universeIn(out->at(1));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    for (e3d::Universe* universe : {first, second}) {
        EXPECT_TRUE(universe->objects->isEmpty());
        EXPECT_STREQ(universe->defaultColor->getName(), "*DEFAULTCOL");
        EXPECT_STREQ(universe->defaultMaterial->getName(), "*DEFAULTMAT");
        EXPECT_EQ(static_cast<e3d::Refresher*>(universe)->next, static_cast<e3d::Refresher*>(&universeRefresher()));
    }
}

class MergeNetwork : public ::testing::Test {
protected:
    void SetUp() override
    {
        merger = network.add("TovekMergeUni");
        done = network.watch(merger, "done");
        network.link();
    }
    void model(const Ref<Token>& token) { network.inject(merger, "model", token); }
    void add(const Ref<Token>& token) { network.inject(merger, "add", token); }

    GenericNetwork network;
    Ref<Processor> merger;
    Ref<TokenProbe> done;
};

// A universe holding the objects of those names.
Ref<UniTk> universeWith(std::initializer_list<const char*> names)
{
    auto* universe = new e3d::Universe();
    for (const char* name : names)
        universe->newObject(name, false);
    return universeToken(universe);
}

TEST_F(MergeNetwork, AnAddedUniverseBeforeAnyModelIsDropped)
{
    Ref<UniTk> added = universeWith({"A"});
    add(added);
    EXPECT_EQ(done->count(), 0u);
    EXPECT_EQ(objectNames(*added->getUniverse()), std::vector<std::string>{"A"});
}

TEST_F(MergeNetwork, NodesMoveIntoTheModelUnderUniqueNamesAndDoneFiresOncePerAdd)
{
    RoomScene room;
    Ref<UniTk> target = universeToken(room.universe);
    model(target);
    const int32_t before = room.universe->stamp;
    Ref<UniTk> first = universeWith({"CUBE", "CHAIR"});
    add(first);
    EXPECT_EQ(done->count(), 1u);
    EXPECT_EQ(objectNames(*room.universe),
              (std::vector<std::string>{"TILE", "BULB", "LAMP", "ROOM", "CUBE", "CUBE1", "CHAIR"}));
    EXPECT_TRUE(first->getUniverse()->objects->isEmpty()) << "the source keeps only what did not move";
    EXPECT_GT(room.universe->stamp, before) << "the model is marked changed";

    Ref<UniTk> second = universeWith({"CUBE", "CHAIR"});
    add(second);
    EXPECT_EQ(done->count(), 2u);
    EXPECT_EQ(objectNames(*room.universe), (std::vector<std::string>{"TILE", "BULB", "LAMP", "ROOM", "CUBE", "CUBE1",
                                                                     "CHAIR", "CUBE2", "CHAIR1"}));
    EXPECT_STREQ(room.universe->defaultColor->getName(), "*DEFAULTCOL");
    EXPECT_EQ(second->getUniverse()->defaultColor, nullptr) << "the source's built-in entries are dropped";
}

TEST_F(MergeNetwork, ASecondModelReplacesTheFirstAndTheSameOneAgainChangesNothing)
{
    Ref<UniTk> a = universeWith({"A"});
    Ref<UniTk> b = universeWith({"B"});
    model(a);
    model(b);
    add(universeWith({"X"}));
    model(b);
    add(universeWith({"Y"}));
    EXPECT_EQ(objectNames(*a->getUniverse()), std::vector<std::string>{"A"});
    EXPECT_EQ(objectNames(*b->getUniverse()), (std::vector<std::string>{"B", "X", "Y"}));
    EXPECT_EQ(done->count(), 2u);
}

TEST_F(MergeNetwork, WithoutTwoDistinctUniversesNothingMovesButDoneFires)
{
    Ref<UniTk> a = universeWith({"A"});
    model(makeObj<NullUni>());
    add(universeWith({"X"}));
    model(a);
    add(makeObj<NullUni>());
    add(a);
    EXPECT_EQ(objectNames(*a->getUniverse()), std::vector<std::string>{"A"});
    EXPECT_EQ(done->count(), 3u);
}

} // namespace
