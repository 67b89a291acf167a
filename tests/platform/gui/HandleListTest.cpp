// The lists of window handles the window layer keeps (children in z-order, grid cells): the
// order stays whatever handles leave and come, and a handle leaving either end moves no other
// handle (a page torn down control by control, in the order the controls were made, once moved
// every handle left at each removal).
#include "platform/gui/HandleList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace plat::detail {
namespace {

constexpr uint32_t listSize = 40;

HandleList listOf(uint32_t count)
{
    HandleList list;
    for (uint32_t i = 1; i <= count; ++i)
        list.push_back(WindowHandle(i));
    return list;
}

// The handle removed at each step, from the handles left (a plain vector, kept alongside).
struct RemovalOrder {
    const char* name;
    size_t (*pick)(const std::vector<WindowHandle>& left, size_t step);
};

const RemovalOrder removalOrders[] = {
    {"as made", [](const std::vector<WindowHandle>&, size_t) { return size_t(0); }},
    {"last made first", [](const std::vector<WindowHandle>& left, size_t) { return left.size() - 1; }},
    {"both ends in turn", [](const std::vector<WindowHandle>& left, size_t step) { return step % 2 ? left.size() - 1 : 0; }},
    {"second of the front", [](const std::vector<WindowHandle>& left, size_t) { return std::min<size_t>(1, left.size() - 1); }},
    {"middle", [](const std::vector<WindowHandle>& left, size_t) { return left.size() / 2; }},
    {"spread", [](const std::vector<WindowHandle>& left, size_t step) { return (step * 7) % left.size(); }},
};

TEST(HandleListTest, HandlesLeftKeepTheirOrderWhicheverLeaves)
{
    for (const RemovalOrder& order : removalOrders) {
        SCOPED_TRACE(order.name);
        HandleList list = listOf(listSize);
        std::vector<WindowHandle> expected = list.toVector();
        for (size_t step = 0; !expected.empty(); ++step) {
            const WindowHandle leaving = expected[order.pick(expected, step)];
            expected.erase(std::find(expected.begin(), expected.end(), leaving));
            ASSERT_TRUE(list.remove(leaving)) << step;
            ASSERT_EQ(list.toVector(), expected) << step;
        }
        EXPECT_TRUE(list.empty());
        EXPECT_FALSE(list.remove(WindowHandle(1)));
    }
}

TEST(HandleListTest, HandlesPutInAfterRemovalsFromTheFrontGoWhereTheyAreAsked)
{
    HandleList list = listOf(8);
    std::vector<WindowHandle> expected = list.toVector();
    for (uint32_t i = 1; i <= 3; ++i) {
        list.remove(WindowHandle(i));
        expected.erase(expected.begin());
    }
    // At the front, just behind it, in the middle and at the end.
    const size_t places[] = {0, 1, 3, 5};
    uint32_t next = 100;
    for (size_t place : places) {
        list.insert(list.begin() + place, WindowHandle(next));
        expected.insert(expected.begin() + std::ptrdiff_t(place), WindowHandle(next));
        ++next;
        ASSERT_EQ(list.toVector(), expected) << place;
    }
    list.insert(list.end(), WindowHandle(next));
    expected.push_back(WindowHandle(next));
    EXPECT_EQ(list.toVector(), expected);
    EXPECT_EQ(list.front(), expected.front());
    EXPECT_EQ(list.back(), expected.back());
}

TEST(HandleListTest, AHandleLeavingEitherEndMovesNoOther)
{
    HandleList list = listOf(listSize);
    for (int round = 0; round < 4; ++round) {
        const WindowHandle* second = &*(list.begin() + 1);
        const WindowHandle* beforeLast = &*(list.end() - 2);
        ASSERT_TRUE(list.remove(list.front()));
        EXPECT_EQ(&*list.begin(), second) << round;
        ASSERT_TRUE(list.remove(list.back()));
        EXPECT_EQ(&*(list.end() - 1), beforeLast) << round;
    }
}

} // namespace
} // namespace plat::detail
