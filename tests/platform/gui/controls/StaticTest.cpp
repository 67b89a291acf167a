#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/gui/SystemColors.h"

namespace plat::testing {
namespace {

using StaticTest = ControlTest;

TEST_F(StaticTest, TextFollowsItsAlignment)
{
    struct Case {
        uint32_t style;
        bool inkLeft;
        bool inkRight;
    };
    for (Case c : {Case{ss::left, true, false}, Case{ss::right, false, true}, Case{ss::center, false, false}}) {
        WindowHandle label = makeControl("STATIC", c.style, {0, 0, 300, 20}, "Label");
        pump();
        auto inkIn = [&](int32_t from, int32_t to) {
            for (int32_t x = from; x < to; ++x)
                for (int32_t y = 0; y < 20; ++y)
                    if (windowPixel(label, {x, y}) == colorToPixel(systemColor(SystemColor::WindowText)))
                        return true;
            return false;
        };
        EXPECT_EQ(inkIn(0, 60), c.inkLeft) << c.style;
        EXPECT_EQ(inkIn(240, 300), c.inkRight) << c.style;
        EXPECT_TRUE(inkIn(0, 300));
        destroyWindow(label);
    }
}

} // namespace
} // namespace plat::testing
