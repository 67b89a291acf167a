// Text that crosses between vnnet's multi-line editor and other programs, and tabs in it, in a
// window: a clipboard of lines ending in line feeds (as Linux programs write them) pasted into a
// TextSeqEdit gives one element a line; lines copied out of it reach the clipboard with line
// feeds alone; a typed tab takes room up to the next tab stop.
#include "VnnetOnAPipe.h"
#include "XClipboard.h"

#include "platform/draw/PngWriter.h"

namespace window_test {
namespace {

// Whether a column of the picture holds a dark pixel (text) between the rows given.
bool inkedColumn(const plat::Surface& picture, int32_t x, int32_t top, int32_t bottom)
{
    for (int32_t y = top; y < bottom; ++y) {
        const plat::Pixel pixel = picture.pixel(x, y);
        if (((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128)
            return true;
    }
    return false;
}

void pressWithControl(const XServer& x, const char* key)
{
    x.keyDown("Control_L");
    x.pressKey(key);
    x.keyUp("Control_L");
}

TEST_F(VnnetOnAPipe, TextSeqEditTakesLineFeedsInGivesThemOutAndShowsTabs)
{
    XClipboard clipboard(*m_x);
    ASSERT_TRUE(clipboard.own("l1\nl2\nl3"));
    const plat::Rect editor{8, 8, 408, 108};
    ASSERT_NO_FATAL_FAILURE(start("new s TextSeqEdit at 8 8 400 100\nwatch s.val\nlink\n"));
    // The page grows to hold the editor once it shows.
    m_page = m_x->waitForWindow([&](const ShownWindow& window) {
        return window.id == m_page->id && window.rect.width() >= editor.right && window.rect.height() >= editor.bottom;
    });
    ASSERT_TRUE(m_page) << "the page never held the editor: " << stackingText(*m_x);
    m_x->click(middleOf(editor));
    pressWithControl(*m_x, "v");
    EXPECT_TRUE(waitForLines({"s.val [l1 | l2 | l3]"})) << "the pasted lines: " << (m_lines.empty() ? "" : m_lines.back());

    // Lines typed (each Return ends one as the editor does, with CR LF), then copied out.
    pressWithControl(*m_x, "a");
    for (const char* key : {"m", "1", "Return", "m", "2"})
        m_x->pressKey(key);
    ASSERT_TRUE(waitForLines({"s.val [m1 | m2]"}));
    pressWithControl(*m_x, "a");
    pressWithControl(*m_x, "c");
    std::optional<std::string> copied;
    EXPECT_TRUE(waitFor([&] { return (copied = clipboard.text()) && copied->starts_with("m1"); }));
    EXPECT_EQ(copied.value_or("(none)"), "m1\nm2");

    // A tab reaches the next tab stop, 3000 twips (200 px) from the text's start.
    pressWithControl(*m_x, "a");
    for (const char* key : {"a", "Tab", "b"})
        m_x->pressKey(key);
    ASSERT_TRUE(waitForLines({"s.val [a\tb]"}));
    const plat::Rect onScreen = editor.offset(m_page->rect.left, m_page->rect.top);
    plat::Surface shown;
    // The text starts within the editor's border and margin; b lies past the stop at 200 px.
    const auto inkedWithin = [&](int32_t from, int32_t to) {
        for (int32_t x = from; x < to; ++x)
            if (inkedColumn(shown, x, 4, 40))
                return true;
        return false;
    };
    const bool tabbed = waitFor([&] {
        shown = m_x->picture(onScreen);
        return inkedWithin(2, 25) && !inkedWithin(40, 195) && inkedWithin(200, 225);
    });
    EXPECT_TRUE(tabbed) << "no room for the tab between a and b";
    if (!tabbed)
        plat::writePng(shown, std::string(::testing::TempDir()) + "tab-editor.png");

    ASSERT_NO_FATAL_FAILURE(closeAndExpectTheEnd());
}

} // namespace
} // namespace window_test
