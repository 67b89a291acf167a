// Values kept for a window that does not exist yet.
#include "ui/PendingShows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vn {
namespace {

TEST(PendingShowsTest, KeepsTheLatestOfEachKindInArrivalOrderUntilTheWindowIsMade)
{
    PendingShows pending;
    std::vector<std::string> shown;
    const char text = 0, style = 0;
    auto show = [&](const char* what) { return [&shown, what] { shown.emplace_back(what); }; };
    pending.show(false, &text, show("text 1"));
    pending.show(false, &style, show("style"));
    pending.show(false, &text, show("text 2"));
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(pending.isEmpty());
    pending.windowMade();
    EXPECT_EQ(shown, (std::vector<std::string>{"style", "text 2"}));
    EXPECT_TRUE(pending.isEmpty());
    // With the window there: at once, nothing kept.
    pending.show(true, &text, show("text 3"));
    EXPECT_EQ(shown.back(), "text 3");
    EXPECT_TRUE(pending.isEmpty());
    pending.windowMade();
    EXPECT_EQ(shown.size(), 3u);
}

} // namespace
} // namespace vn
