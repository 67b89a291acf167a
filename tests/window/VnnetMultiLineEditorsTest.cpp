// vnnet's multi-line editors in a window, at small heights: one a line high takes the click and
// the keys from the editor that had them, and one two lines high keeps both typed lines in view.
#include "VnnetOnAPipe.h"

#include "platform/draw/Color.h"
#include "platform/draw/PngWriter.h"

namespace window_test {
namespace {

// The bands of rows inside a place of the page (its border left out) that hold black pixels,
// the default edit style's text colour: its lines of text.
std::vector<std::pair<int32_t, int32_t>> textBands(const plat::Surface& picture)
{
    constexpr int32_t border = 4;
    const plat::Pixel ink = plat::colorToPixel(plat::rgb(0, 0, 0));
    std::vector<std::pair<int32_t, int32_t>> bands;
    for (int32_t y = border; y < picture.height() - border; ++y) {
        bool inked = false;
        for (int32_t x = border; x < picture.width() - border && !inked; ++x)
            inked = picture.pixel(x, y) == ink;
        if (inked && !bands.empty() && bands.back().second == y)
            bands.back().second = y + 1;
        else if (inked)
            bands.push_back({y, y + 1});
    }
    return bands;
}

TEST_F(VnnetOnAPipe, AMultiLineEditorALineHighTakesTheClickAndTheKeys)
{
    const plat::Rect line{8, 8, 168, 36};
    const plat::Rect small{8, 44, 168, 74};    // 30 px
    const plat::Rect tall{8, 82, 168, 142};    // 60 px
    ASSERT_NO_FATAL_FAILURE(start("new t TextEdit at 8 8 160 28\n"
                                  "new s TextSeqEdit at 8 44 160 30\n"
                                  "new tall TextSeqEdit at 8 82 160 60\n"
                                  "watch t.val\n"
                                  "watch s.val\n"
                                  "watch tall.val\n"
                                  "link\n"));
    m_x->click(middleOf(line));
    m_x->pressKey("a");
    ASSERT_TRUE(waitForLines({"t.val a"})) << "the one-line editor never had the keyboard";
    // The click moves the keyboard into the small editor: the key is its own.
    m_x->click(middleOf(small));
    m_x->pressKey("x");
    ASSERT_TRUE(waitForLines({"s.val [x]"})) << "the small editor never took the key";

    m_x->click(middleOf(tall));
    for (const char* key : {"a", "l", "p", "h", "a", "Return", "b", "e", "t", "a"})
        m_x->pressKey(key);
    ASSERT_TRUE(waitForLines({"tall.val [alpha | beta]"}));
    // Both lines in view once the editor has been repainted after the last key.
    const plat::Rect onScreen = tall.offset(m_page->rect.left, m_page->rect.top);
    plat::Surface shown;
    const bool both = waitFor([&] {
        shown = m_x->picture(onScreen);
        return textBands(shown).size() == 2;
    });
    EXPECT_TRUE(both) << textBands(shown).size() << " lines of text in view";
    if (!both)
        plat::writePng(shown, std::string(::testing::TempDir()) + "tall-editor.png");

    ASSERT_NO_FATAL_FAILURE(closeAndExpectTheEnd());
    const std::vector<std::string> typed{"t.val a", "s.val [x]", "tall.val [a]", "tall.val [al]", "tall.val [alp]",
                                         "tall.val [alph]", "tall.val [alpha]", "tall.val [alpha | ]",
                                         "tall.val [alpha | b]", "tall.val [alpha | be]", "tall.val [alpha | bet]",
                                         "tall.val [alpha | beta]"};
    EXPECT_EQ(m_lines, typed) << "a key went to another editor";
}

} // namespace
} // namespace window_test
