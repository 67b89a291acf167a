// A list and a multi-line display of fourteen lines in 100 pixels, played by vnnet under a window
// manager: each shows its vertical scroll bar (arrows, track and a thumb that says how much is in
// view), and the bar works through the X server as a person works it: the arrows and the track
// move the view a line and a page, the thumb is dragged to the end, the wheel scrolls back.
// Lists and displays whose lines all fit show no bar, and draw their lines all the same.
#include "VnnetUnderAWindowManager.h"

#include "platform/draw/Color.h"
#include "platform/draw/PngWriter.h"
#include "platform/gui/SystemColors.h"

#include <algorithm>

namespace window_test {
namespace {

const plat::Rect kList{10, 10, 160, 110};
const plat::Rect kDisplay{180, 10, 330, 110};
constexpr int32_t kArrow = 16;   // the bar's width, and the side of its arrow boxes

const char* const kLines = "[one | two | three | four | five | six | seven | eight | nine | ten | eleven | twelve | "
                           "thirteen | fourteen]";

// What a picture of a control shows of its vertical bar: the bar's place (in the picture), the
// thumb's face rows in the bar's middle column and the arrows' glyph pixels; no bar when the
// picture holds none of the track's colour.
struct BarLook {
    plat::Rect bar;
    int32_t thumbTop = 0;
    int32_t thumbBottom = 0;
    int arrowInkTop = 0;
    int arrowInkBottom = 0;
    bool found() const { return !bar.isEmpty(); }
    int32_t trackTop() const { return bar.top + kArrow; }
    int32_t trackBottom() const { return bar.bottom - kArrow; }
};

plat::Pixel trackPixel()
{
    // The scroll-bar colour, lightened halfway to white where it equals the face colour.
    plat::ColorRef track = plat::systemColor(plat::SystemColor::ScrollBar);
    if (track == plat::systemColor(plat::SystemColor::ButtonFace))
        track = plat::rgb(uint8_t((plat::colorRed(track) + 255) / 2), uint8_t((plat::colorGreen(track) + 255) / 2),
                          uint8_t((plat::colorBlue(track) + 255) / 2));
    return plat::colorToPixel(track);
}

BarLook lookAtBar(const plat::Surface& control)
{
    const plat::Pixel track = trackPixel();
    BarLook look;
    int32_t left = -1, right = -1;
    for (int32_t x = 0; x < control.width(); ++x)
        for (int32_t y = 0; y < control.height(); ++y)
            if (control.pixel(x, y) == track) {
                left = left < 0 ? x : left;
                right = x + 1;
                break;
            }
    if (left < 0)
        return look;
    // The control's border is as wide below and above as beside the bar.
    const int32_t border = control.width() - right;
    look.bar = {left, border, right, control.height() - border};
    const plat::Pixel face = plat::colorToPixel(plat::systemColor(plat::SystemColor::ButtonFace));
    const plat::Pixel ink = plat::colorToPixel(plat::systemColor(plat::SystemColor::ButtonText));
    const int32_t middle = (left + right) / 2;
    for (int32_t y = look.trackTop(); y < look.trackBottom(); ++y)
        if (control.pixel(middle, y) == face) {
            look.thumbTop = look.thumbTop == look.thumbBottom ? y : look.thumbTop;
            look.thumbBottom = y + 1;
        }
    for (int32_t x = left; x < right; ++x)
        for (int32_t dy = 0; dy < kArrow; ++dy) {
            look.arrowInkTop += control.pixel(x, look.bar.top + dy) == ink;
            look.arrowInkBottom += control.pixel(x, look.bar.bottom - 1 - dy) == ink;
        }
    return look;
}

class ScrollBarsOfLists : public VnnetUnderAWindowManager {
protected:
    std::string page() const override
    {
        return std::string("new L TextSeqSelect at 10 10 150 100\n"
                           "default L.seq ") + kLines + "\n"
               "new D TextSeqDisplay at 180 10 150 100\n"
               "default D.val " + kLines + "\n"
               "watch L.selChg\n"
               "link\n";
    }
    plat::Rect onScreen(const plat::Rect& place) const { return place.offset(m_page->rect.left, m_page->rect.top); }
    // A root point of a control's picture.
    plat::Point atScreen(const plat::Rect& place, plat::Point inPicture) const
    {
        return {m_page->rect.left + place.left + inPicture.x, m_page->rect.top + place.top + inPicture.y};
    }

    // Waits until the control's bar passes the test; the last look, which failed or passed.
    BarLook waitForBar(const plat::Rect& place, const std::function<bool(const BarLook&)>& test, const char* what)
    {
        BarLook look;
        plat::Surface picture;
        const bool passed = waitFor([&] {
            picture = m_x->picture(onScreen(place));
            look = lookAtBar(picture);
            return look.found() && test(look);
        });
        EXPECT_TRUE(passed) << what << ": thumb rows " << look.thumbTop << ".." << look.thumbBottom << ", bar "
                            << (look.found() ? "found" : "not drawn");
        if (!passed)
            plat::writePng(picture, std::string(::testing::TempDir()) + "scroll-bar.png");
        return look;
    }

    // The bar drawn with both arrows and a thumb at the top of its track that is shorter than the
    // track (five lines of fourteen in view); its look.
    BarLook drawnAtTheTop(const plat::Rect& place)
    {
        return waitForBar(place, [](const BarLook& look) {
            return look.arrowInkTop > 4 && look.arrowInkBottom > 4 && look.thumbTop == look.trackTop() + 1 &&
                   look.thumbBottom - look.thumbTop > 8 &&
                   (look.thumbBottom - look.thumbTop) * 2 < look.trackBottom() - look.trackTop();
        }, "drawn, the thumb at the top");
    }

    // The thumb dragged from its middle past the bottom of the bar: it stays at the bottom.
    BarLook dragToTheBottom(const plat::Rect& place, const BarLook& look)
    {
        const plat::Point grip = atScreen(place, {(look.bar.left + look.bar.right) / 2, (look.thumbTop + look.thumbBottom) / 2});
        m_x->drag(grip, {grip.x, grip.y + 200});
        return waitForBar(place, [](const BarLook& now) { return now.thumbBottom == now.trackBottom() - 1; },
                          "the thumb dragged to the bottom");
    }
};

TEST_F(ScrollBarsOfLists, AListOfFourteenWordsScrollsByItsArrowsTrackThumbAndWheel)
{
    const BarLook top = drawnAtTheTop(kList);
    ASSERT_TRUE(top.found());
    const plat::Point middle{(top.bar.left + top.bar.right) / 2, 0};
    // The down arrow: a line on.
    m_x->click(atScreen(kList, {middle.x, top.bar.bottom - kArrow / 2}));
    const BarLook line = waitForBar(kList, [&](const BarLook& now) { return now.thumbTop > top.thumbTop; }, "a line on");
    // The track below the thumb: a page on.
    m_x->click(atScreen(kList, {middle.x, line.trackBottom() - 2}));
    const BarLook page = waitForBar(kList, [&](const BarLook& now) { return now.thumbTop > line.thumbTop + 4; }, "a page on");
    // The thumb: to the end, where "fourteen" is the last line in view.
    const BarLook end = dragToTheBottom(kList, page);
    // The wheel, over the list once it has the keyboard (a click on a word): three lines back.
    m_x->click(atScreen(kList, {20, 20}));
    ASSERT_TRUE(waitFor([&] {
        readSome(10);
        return std::any_of(m_lines.begin(), m_lines.end(), [](const std::string& line) { return line.rfind("L.selChg ", 0) == 0; });
    })) << "the click on a word selected none: " << ::testing::PrintToString(m_lines);
    m_x->wheel(atScreen(kList, {40, 40}), 1);
    waitForBar(kList, [&](const BarLook& now) { return now.thumbTop < end.thumbTop && now.thumbTop > top.thumbTop; },
               "the wheel scrolls back");
}

TEST_F(ScrollBarsOfLists, ADisplayOfFourteenLinesScrollsByItsThumbAndWheel)
{
    const BarLook top = drawnAtTheTop(kDisplay);
    ASSERT_TRUE(top.found());
    const BarLook end = dragToTheBottom(kDisplay, top);
    // The wheel over the text once it has the keyboard (a click on the text).
    m_x->click(atScreen(kDisplay, {20, 40}));
    m_x->wheel(atScreen(kDisplay, {40, 40}), 1);
    waitForBar(kDisplay, [&](const BarLook& now) { return now.thumbTop < end.thumbTop && now.thumbTop > top.thumbTop; },
               "the wheel scrolls back");
}

// The rows of a picture that hold the text's ink (the window text colour), between a margin and
// the bar (or the right margin), as runs of rows one after another: one run a line of text.
int inkedLines(const plat::Surface& control, int32_t right)
{
    const plat::Pixel ink = plat::colorToPixel(plat::systemColor(plat::SystemColor::WindowText));
    constexpr int32_t margin = 3;
    int lines = 0;
    bool inLine = false;
    for (int32_t y = margin; y < control.height() - margin; ++y) {
        bool inked = false;
        for (int32_t x = margin; x < right - margin && !inked; ++x)
            inked = control.pixel(x, y) == ink;
        lines += inked && !inLine;
        inLine = inked;
    }
    return lines;
}

const char* const kThree = "[one | two | three]";

// Lists (in the sequence's order and sorted) and displays of three and of fourteen lines in 100
// pixels, side by side on one page.
class ScrollBarsOnlyWhenNeeded : public ScrollBarsOfLists {
protected:
    std::string page() const override
    {
        return std::string("new L3 TextSeqSelect at 10 10 150 100\n"
                           "default L3.seq ") + kThree + "\n"
               "new S3 TextSeqSelectSorted at 180 10 150 100\n"
               "default S3.seq " + kThree + "\n"
               "new L14 TextSeqSelect at 350 10 150 100\n"
               "default L14.seq " + kLines + "\n"
               "new D3 TextSeqDisplay at 10 130 150 100\n"
               "default D3.val " + kThree + "\n"
               "new D14 TextSeqDisplay at 180 130 150 100\n"
               "default D14.val " + kLines + "\n"
               "link\n";
    }
};

TEST_F(ScrollBarsOnlyWhenNeeded, ABarShowsWhereLinesAreOutOfViewAndTheLinesAreDrawn)
{
    struct Case {
        const char* what;
        plat::Rect place;
        bool bar;
        int lines; // lines of text drawn, at least
    };
    const Case cases[] = {
        {"a list of three items", {10, 10, 160, 110}, false, 3},
        {"a sorted list of three items", {180, 10, 330, 110}, false, 3},
        {"a list of fourteen items", {350, 10, 500, 110}, true, 5},
        {"a display of three lines", {10, 130, 160, 230}, false, 3},
        {"a display of fourteen lines", {180, 130, 330, 230}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::Surface picture;
        BarLook look;
        int lines = 0;
        const bool drawn = waitFor([&] {
            picture = m_x->picture(onScreen(c.place));
            look = lookAtBar(picture);
            lines = inkedLines(picture, look.found() ? look.bar.left : picture.width());
            return look.found() == c.bar && lines >= c.lines;
        });
        EXPECT_TRUE(drawn) << "bar " << (look.found() ? "drawn" : "not drawn") << ", " << lines << " lines of text";
        if (!drawn)
            plat::writePng(picture, std::string(::testing::TempDir()) + "bar-when-needed.png");
    }
}

} // namespace
} // namespace window_test
