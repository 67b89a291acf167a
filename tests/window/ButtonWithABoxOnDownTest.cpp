// A button whose `down` opens a message box, clicked through the X server as a person clicks
// it: the box takes the mouse while the button is held, so the button is released then
// (`isPushed` false and `up`, drawn up again), and the next click is a whole click with its own
// `down` and box.
#include "VnnetOnAPipe.h"

namespace window_test {
namespace {

const plat::Rect buttonPlace{10, 10, 110, 40};

TEST_F(VnnetOnAPipe, AButtonWhoseDownOpensABoxGivesAWholeClickEachTime)
{
    ASSERT_NO_FATAL_FAILURE(start("new B Button at 10 10 100 30\n"
                                  "new E TextEvMaker\n"
                                  "new M DisplayMessage\n"
                                  "default E.val Hi\n"
                                  "default M.title On down\n"
                                  "watch B.isPushed\n"
                                  "watch B.down\n"
                                  "watch B.up\n"
                                  "connect B.down E.send\n"
                                  "connect E.ev M.showMsg\n"
                                  "link\n"));
    const plat::Rect onScreen = buttonPlace.offset(m_page->rect.left, m_page->rect.top);
    // Drawn up: lit at the top-left corner of its frame and dark at the bottom-right one (pushed,
    // the other way round).
    const auto drawnUp = [&] {
        const plat::Surface shown = m_x->picture(onScreen);
        const auto brightness = [](plat::Pixel pixel) { return (pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF); };
        return brightness(shown.pixel(0, 0)) > brightness(shown.pixel(shown.width() - 1, shown.height() - 1));
    };
    ASSERT_TRUE(waitFor(drawnUp)) << "the button was never drawn";
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        m_lines.clear();
        m_x->click(middleOf(buttonPlace));
        if (!answerMessageBoxes(*m_x, "On down", 1)) {
            readSome(500);
            FAIL() << "no box: " << stackingText(*m_x) << "; lines: " << ::testing::PrintToString(m_lines);
        }
        const std::vector<std::string> whole{"B.isPushed True", "B.down signal", "B.isPushed False", "B.up signal"};
        ASSERT_TRUE(waitForLines(whole)) << "lines so far: " << ::testing::PrintToString(m_lines);
        EXPECT_EQ(m_lines, whole);
        EXPECT_TRUE(waitFor(drawnUp)) << "the button stays drawn pushed";
    }
    ASSERT_NO_FATAL_FAILURE(closeAndExpectTheEnd());
}

} // namespace
} // namespace window_test
