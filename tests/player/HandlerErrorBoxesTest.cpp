// One script error box at a time per handler: a failure of a handler whose box is open (the box's
// loop ran it again) shows no box; the box's closing logs how many there were; another handler's
// box opens over it all the same.
#include "player/HandlerErrorBoxes.h"

#include "tests/support/FatalLogCapture.h"

#include <gtest/gtest.h>

namespace {

using vn::HandlerErrorBoxes;

TEST(HandlerErrorBoxes, FailuresWhileItsBoxIsOpenAreCountedInOneLineWhenItCloses)
{
    vn::testing::FatalLogCapture log;
    HandlerErrorBoxes boxes;
    std::vector<std::string> shown;
    boxes.show(u"Tick_SendSignal", [&] {
        shown.push_back("tick");
        for (int again = 0; again < 3; ++again)
            boxes.show(u"Tick_SendSignal", [&] { shown.push_back("tick again"); });
        boxes.show(u"Other_SendSignal", [&] { shown.push_back("other"); });
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"tick", "other"}));
    EXPECT_EQ(log.text(), HandlerErrorBoxes::untoldFailuresLine(u"Tick_SendSignal", 3) + "\r\n");
    EXPECT_EQ(HandlerErrorBoxes::untoldFailuresLine(u"Tick_SendSignal", 3),
              "Script error box of handler Tick_SendSignal: 3 more failures while it was open, not shown");
    // Closed, the handler's next failure shows its box again, and logs nothing more.
    boxes.show(u"Tick_SendSignal", [&] { shown.push_back("tick"); });
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
