#include "engine3d/Node.h"

#include "engine3d/Limits.h"
#include "engine3d/Material.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"

#include "Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vn::e3d {
namespace {

Node* named(const char* name)
{
    auto* node = new Node();
    node->setName(name);
    return node;
}

std::vector<std::string> namesOf(const NodeList& list)
{
    std::vector<std::string> names;
    for (Node* node = list.first(); node; node = list.after(node))
        names.push_back(node->name ? node->getName() : "-");
    return names;
}

TEST(NodeList, EmptyListAnswers)
{
    NodeList list;
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.nextCircular(nullptr), nullptr);
    EXPECT_EQ(list.nodeAt(1), nullptr);
    EXPECT_FALSE(list.hasMoreThan(0));
    EXPECT_EQ(list.writeAll(nullptr, true), 0);
}

TEST(NodeList, PositionsCircularWalksAndLookups)
{
    NodeList list;
    Node* a = list.append(named("RED"));
    list.append(named("green"));
    Node* c = list.append(named("*BUILTIN"));
    EXPECT_EQ(NodeList::positionOf(c), 3);
    EXPECT_EQ(list.nodeAt(3), c);
    EXPECT_EQ(list.nodeAt(0), nullptr);
    EXPECT_EQ(list.nodeAt(-1), nullptr);
    EXPECT_EQ(list.nextCircular(c), a);
    EXPECT_TRUE(list.hasMoreThan(2));
    EXPECT_EQ(list.countUserNodes(), 2);
    EXPECT_EQ(list.findByName("red", false), a);
    EXPECT_EQ(list.findByName("red", true), nullptr);
    EXPECT_EQ(list.findByUpperName("red"), a);
    EXPECT_EQ(list.findByUpperName("green"), nullptr);   // stored in lower case
    EXPECT_EQ(list.findByName(nullptr, false), nullptr);

    NodeList single;
    Node* only = single.append(named("X"));
    EXPECT_EQ(single.nextCircular(only), only);
    delete list.nodeAt(2);   // deleting a linked node unlinks it
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"RED", "*BUILTIN"}));
    list.moveAfter(a, c);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"*BUILTIN", "RED"}));
}

TEST(NodeList, InsertByRankKeepsHigherRanksFirst)
{
    NodeList list;
    for (int rank : {2, 1, 0}) {
        Node* node = named(std::to_string(rank).c_str());
        node->marked = uint8_t(rank);
        list.append(node);
    }
    const std::pair<int, const char*> inserts[] = {{1, "new1"}, {3, "new3"}, {-1, "newm1"}};
    for (auto [rank, name] : inserts) {
        Node* node = named(name);
        node->marked = uint8_t(int8_t(rank));
        list.insertByRank(node);
    }
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"new3", "2", "new1", "1", "0", "newm1"}));
}

TEST(NodeList, NumberedAndFreeNames)
{
    NodeList list;
    for (const char* name : {"Box", "Box2", "Box7"})
        list.append(named(name));
    char out[kNameBufferSize];
    EXPECT_STREQ(list.nextNumberedName("Box", out), "Box8");
    EXPECT_STREQ(list.nextNumberedName("Box3", out), "Box8");
    EXPECT_STREQ(list.nextNumberedName("Cube", out), "Cube1");
    list.nextFreeNumberedName("Cube", out);
    EXPECT_STREQ(out, "Cube1");
    list.nextFreeNumberedName("Box1", out);
    EXPECT_STREQ(out, "Box3");
    EXPECT_TRUE(list.freeVariantName("Box2", out));
    EXPECT_STREQ(out, "Box1");
    EXPECT_FALSE(list.freeVariantName("Box5", out));
    EXPECT_STREQ(out, "Box5");

    std::string tooLong(200, 'A');
    Node node;
    EXPECT_FALSE(node.setName(tooLong.c_str()));
    EXPECT_EQ(node.getName(), nullptr);
    EXPECT_TRUE(node.setName(tooLong.substr(0, 199).c_str()));
}

struct Counting : Refresher {
    void refresh(int) override { ++calls; }
    int calls = 0;
};

TEST(Refresher, NotificationStopsAtAStampAlreadyCarriedSoCyclesEnd)
{
    Counting a, b;
    a.next = &b;
    b.next = &a;
    notifyChain(&a, 0);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(a.stamp, b.stamp);
    int32_t stamp = a.stamp;
    notifyChain(&b, stamp);
    EXPECT_EQ(b.calls, 1);
    EXPECT_GT(newStamp(), stamp);
}

TEST(UniNode, RenameSetterAndRemoval)
{
    Universe universe;
    TovColor* red = universe.newColor("RED", nullptr);
    EXPECT_EQ(red->rename(universe.palette.get(), "RED"), 20);
    EXPECT_EQ(red->rename(universe.palette.get(), "CRIMSON"), 0);

    Material* steel = universe.newMaterial("STEEL", nullptr);
    steel->setScale(2);
    int32_t stamp = steel->stamp;
    steel->setScale(2);   // the value it already holds: no stamp
    EXPECT_EQ(steel->stamp, stamp);

    steel->setWorkRenderCol(red);
    EXPECT_EQ(red->removeUnlessUsed(false), 10);
    EXPECT_EQ(universe.defaultColor->removeUnlessUsed(true), 10);
    steel->setWorkRenderCol(nullptr);
    int32_t before = universe.stamp;
    EXPECT_EQ(red->removeUnlessUsed(false), 0);
    EXPECT_GT(universe.stamp, before);
    EXPECT_EQ(universe.findColor("CRIMSON"), nullptr);
}

} // namespace
} // namespace vn::e3d
