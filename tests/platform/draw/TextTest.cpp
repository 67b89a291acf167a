#include "platform/draw/DeviceContext.h"
#include "platform/draw/FontFace.h"
#include "platform/draw/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace plat {
namespace {

constexpr Pixel paper = 0x00FFFFFF;
constexpr Pixel untouched = 0x00102030;

Font sansFont(int32_t height, int32_t weight = 0, bool italic = false, bool underline = false, bool strikeOut = false)
{
    FontSpec spec;
    spec.height = height;
    spec.weight = weight;
    spec.italic = italic;
    spec.underline = underline;
    spec.strikeOut = strikeOut;
    spec.face = "Arial";
    return Font::create(spec);
}

// The box holding every pixel of the colour; empty when there is none.
Rect boxOf(const Surface& surface, Pixel color)
{
    Rect box;
    for (int32_t y = 0; y < surface.height(); ++y)
        for (int32_t x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) == color)
                box = box.unite(Rect{x, y, x + 1, y + 1});
    return box;
}

int countOf(const Surface& surface, Pixel color, const Rect& area)
{
    int count = 0;
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            count += surface.pixel(x, y) == color;
    return count;
}

bool samePixels(const Surface& a, const Surface& b)
{
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + size_t(a.width()) * size_t(a.height()), b.data());
}

TEST(TextTest, FaceNamesMapToInstalledFaces)
{
    const std::pair<const char*, const char*> table[] = {
        {"Arial", "Liberation Sans"},          {"arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {"MS Sans Serif", "Liberation Sans"},  {"ms sans serif", "Liberation Sans"},
        {"System", "Liberation Sans"},         {"No Such Face 123", "Liberation Sans"},
        {"", "Liberation Sans"},               {"Liberation Mono", "Liberation Mono"},
    };
    for (auto [name, family] : table) {
        FontSpec spec;
        spec.height = -13;
        spec.face = name;
        Font font = Font::create(spec);
        ASSERT_FALSE(font.isNull()) << name;
        EXPECT_EQ(font.face()->familyName(), family) << name;
        EXPECT_EQ(font.spec().face, name);
    }
}

TEST(TextTest, HeightsFollowThePlatformRule)
{
    // Negative: the character height (cell less internal leading); positive: the cell.
    for (int32_t height : {-8, -11, -13, -20, -37}) {
        TextMetrics m = sansFont(height).metrics();
        EXPECT_EQ(m.height - m.internalLeading, -height) << height;
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_GT(m.internalLeading, 0) << height;
    }
    for (int32_t height : {10, 17, 26, 30}) {
        TextMetrics m = sansFont(height).metrics();
        EXPECT_EQ(m.height, height);
        EXPECT_GT(m.ascent, m.descent);
    }
    // Points at 96 dots per inch: 8 points is an 11-pixel character, 10 points 13.
    EXPECT_EQ(Font::createPoint(80, "MS Sans Serif").spec().height, -11);
    EXPECT_EQ(Font::createPoint(100, "MS Sans Serif").spec().height, -13);
    EXPECT_EQ(sansFont(0).metrics().height, 16);
    // The average width is the classic letter-frequency average: 904 units of 2048 for the
    // sans face, as its metric model has, not the wider all-glyph average newer faces store.
    EXPECT_NEAR(sansFont(-1000).metrics().averageCharWidth, 904 * 1000 / 2048.0, 1.0);
    EXPECT_EQ(sansFont(-13).metrics().averageCharWidth, 6);
}

TEST(TextTest, TheRasterSansSerifHasTheSizesProjectsWereLaidOutFor)
{
    // The platform's "MS Sans Serif" at 96 dots per inch: 8 points is a 13-pixel cell with an
    // ascent of 11 and characters 5 pixels wide on average, 10 points a 16-pixel cell (13, 7).
    // A request takes the largest size not above it.
    struct Case {
        int32_t height;
        int32_t cell, ascent, average;
    } cases[] = {
        {-11, 13, 11, 5}, {-12, 13, 11, 5}, {-8, 13, 11, 5},  {13, 13, 11, 5}, {-13, 16, 13, 7},
        {-14, 16, 13, 7}, {16, 16, 13, 7},  {0, 16, 13, 7},   {-16, 20, 16, 8}, {-19, 24, 19, 10},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.height);
        FontSpec spec;
        spec.height = each.height;
        spec.face = "MS Sans Serif";
        Font font = Font::create(spec);
        ASSERT_FALSE(font.isNull());
        TextMetrics m = font.metrics();
        EXPECT_EQ(m.height, each.cell);
        EXPECT_EQ(m.ascent, each.ascent);
        EXPECT_EQ(m.descent, each.cell - each.ascent);
        EXPECT_EQ(m.averageCharWidth, each.average);
        // Every printable character's ink lies inside the cell.
        Surface surface(2 * m.maxCharWidth + 8, m.height);
        DeviceContext dc(surface);
        dc.fillSolidRect({0, 0, surface.width(), surface.height()}, rgb(255, 255, 255));
        dc.selectFont(font);
        dc.setBackgroundMode(BackgroundMode::Transparent);
        int inkInside = 0, inkAll = 0;
        for (int c = 33; c < 127; ++c) {
            const std::string glyph(1, char(c));
            dc.fillSolidRect({0, 0, surface.width(), surface.height()}, rgb(255, 255, 255));
            dc.textOut(4, 0, glyph);
            inkInside += countOf(surface, rgbPixel(0, 0, 0), {0, 0, surface.width(), surface.height()});
            Surface open(2 * m.maxCharWidth + 8, 3 * m.height);
            DeviceContext whole(open);
            whole.fillSolidRect({0, 0, open.width(), open.height()}, rgb(255, 255, 255));
            whole.selectFont(font);
            whole.setBackgroundMode(BackgroundMode::Transparent);
            whole.textOut(4, m.height, glyph);
            inkAll += countOf(open, rgbPixel(0, 0, 0), {0, 0, open.width(), open.height()});
        }
        EXPECT_EQ(inkInside, inkAll);
    }
    EXPECT_EQ(Font::createPoint(80, "MS Sans Serif").metrics().height, 13);
    EXPECT_EQ(Font::createPoint(100, "MS Sans Serif").metrics().height, 16);
}

TEST(TextTest, ExtentsComeFromTheFaceAdvances)
{
    Surface surface(4, 4);
    DeviceContext dc(surface);
    dc.selectFont(sansFont(-13));
    Size hello = dc.textExtent("Hello");
    // Liberation Sans has the advances of its metric model: H 1479, e 1139, l 455, o 1139
    // units of 2048; at 13 pixels "Hello" is 29.6 pixels before rounding each glyph.
    EXPECT_NEAR(hello.cx, 29.6, 5.0);
    EXPECT_EQ(hello.cy, dc.textMetrics().height);
    EXPECT_EQ(dc.textExtent("He").cx + dc.textExtent("llo").cx, hello.cx) << "no kerning";
    EXPECT_EQ(dc.textExtent("").cx, 0);
    EXPECT_EQ(dc.textExtent("").cy, hello.cy);
    EXPECT_LT(dc.textExtent("iiii").cx, dc.textExtent("MMMM").cx);
    EXPECT_EQ(dc.textExtent("Hello"), hello) << "stable between calls";

    FontSpec mono;
    mono.height = -13;
    mono.face = "Courier New";
    dc.selectFont(Font::create(mono));
    EXPECT_EQ(dc.textExtent("iiii").cx, dc.textExtent("MMMM").cx);

    dc.selectFont(sansFont(-13, 700));
    EXPECT_GT(dc.textExtent("Hello").cx, hello.cx) << "bold is wider";
}

TEST(TextTest, BoldIsSynthesisedForAFamilyWithoutABoldFace)
{
    FontSpec spec;
    spec.height = -20;
    spec.face = "DejaVu Math TeX Gyre"; // a family of one regular face
    Font regular = Font::create(spec);
    if (regular.isNull() || regular.face()->familyName() != spec.face)
        GTEST_SKIP() << "the one-face family is not installed";
    spec.weight = 700;
    Font bold = Font::create(spec);
    ASSERT_FALSE(bold.isNull());
    EXPECT_EQ(bold.face()->familyName(), spec.face);
    Surface surface(4, 4);
    DeviceContext dc(surface);
    dc.selectFont(regular);
    int32_t width = dc.textExtent("abc").cx;
    dc.selectFont(bold);
    EXPECT_EQ(dc.textExtent("abc").cx, width + 3) << "one pixel more a glyph";

    // Italic is slanted outlines: the same advances, other pixels.
    spec.weight = 0;
    spec.italic = true;
    Font italic = Font::create(spec);
    ASSERT_FALSE(italic.isNull());
    EXPECT_EQ(italic.face()->familyName(), spec.face);
    dc.selectFont(italic);
    EXPECT_EQ(dc.textExtent("abc").cx, width);
    // The cell of a mathematics face is tall: make room for all of it.
    const int32_t cell = regular.metrics().height + 4;
    Surface upright(40, cell, paper), slanted(40, cell, paper);
    for (auto [surface, font] : {std::pair{&upright, regular}, std::pair{&slanted, italic}}) {
        DeviceContext drawing(*surface);
        drawing.selectFont(font);
        drawing.textOut(4, 2, "l");
    }
    Rect straight = boxOf(upright, 0), leaning = boxOf(slanted, 0);
    EXPECT_EQ(straight.height(), leaning.height());
    EXPECT_GT(leaning.width(), straight.width()) << "the stem leans";
}

TEST(TextTest, TextOutFillsTheCellAndInksInsideIt)
{
    Surface surface(60, 30, untouched);
    DeviceContext dc(surface);
    dc.selectFont(sansFont(-13));
    dc.setBackgroundColor(pixelToColor(paper));
    dc.setTextColor(rgb(0, 0, 0));
    dc.textOut(5, 4, "Hg&x");
    Size extent = dc.textExtent("Hg&x");
    Rect cell{5, 4, 5 + extent.cx, 4 + extent.cy};
    EXPECT_EQ(countOf(surface, untouched, cell), 0) << "the whole cell is painted";
    EXPECT_EQ(countOf(surface, paper, surface.bounds()) + countOf(surface, 0, surface.bounds()),
              extent.cx * extent.cy) << "only the cell is painted, in the two colours";
    Rect ink = boxOf(surface, 0);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_EQ(ink.intersect(cell), ink);
    // The descender of g goes below the baseline, the H stands on it.
    int32_t baseline = 4 + dc.textMetrics().ascent;
    EXPECT_GT(ink.bottom, baseline);
    EXPECT_LT(ink.top, baseline - 5);

    // Transparent mode changes only the ink pixels, in the text colour.
    Surface clear(60, 30, untouched);
    DeviceContext transparent(clear);
    transparent.selectFont(sansFont(-13));
    transparent.setBackgroundMode(BackgroundMode::Transparent);
    transparent.setTextColor(rgb(0, 0, 0));
    transparent.textOut(5, 4, "Hg&x");
    EXPECT_EQ(countOf(clear, 0, clear.bounds()), countOf(surface, 0, surface.bounds()));
    EXPECT_EQ(countOf(clear, paper, clear.bounds()), 0);
}

TEST(TextTest, DrawTextPlacesSingleLinesByTheAlignmentFlags)
{
    using namespace textFormat;
    struct Case {
        uint32_t format;
        const char* name;
    };
    const Case cases[] = {
        {left | top | singleLine, "left top"},
        {center | verticalCenter | singleLine, "centred both ways"},
        {right | bottom | singleLine, "right bottom"},
        {center | verticalCenter | singleLine | noClip, "overlay flags"},
    };
    for (const Case& c : cases) {
        Surface surface(80, 40, untouched);
        DeviceContext dc(surface);
        dc.selectFont(sansFont(-13));
        dc.setBackgroundColor(pixelToColor(paper));
        Rect rect{10, 5, 70, 35};
        Size extent = dc.textExtent("Tab");
        int32_t returned = dc.drawText("Tab", rect, c.format);
        int32_t x = (c.format & center) ? 10 + (60 - extent.cx) / 2 : (c.format & right) ? 70 - extent.cx : 10;
        int32_t y = (c.format & verticalCenter) ? 5 + (30 - extent.cy) / 2 : (c.format & bottom) ? 35 - extent.cy : 5;
        EXPECT_EQ(boxOf(surface, paper).unite(boxOf(surface, 0)), (Rect{x, y, x + extent.cx, y + extent.cy})) << c.name;
        EXPECT_EQ(returned, (c.format & (verticalCenter | bottom)) ? y - 5 + extent.cy : extent.cy) << c.name;
    }
}

TEST(TextTest, DrawTextIntoAnEmptyRectangleStartsThereUnlessClipped)
{
    using namespace textFormat;
    Surface expected(60, 24, untouched), drawn(60, 24, untouched), clipped(60, 24, untouched);
    for (Surface* s : {&expected, &drawn, &clipped}) {
        DeviceContext dc(*s);
        dc.selectFont(sansFont(-13));
        Rect empty{7, 3, 7, 3};
        if (s == &expected)
            dc.textOut(7, 3, "Label");
        else
            dc.drawText("Label", empty, s == &drawn ? noClip : 0);
    }
    EXPECT_TRUE(samePixels(expected, drawn));
    EXPECT_EQ(boxOf(clipped, 0), Rect{}) << "clipped to the empty rectangle";

    // Clipped to a rectangle narrower than the text.
    Surface part(60, 24, untouched);
    DeviceContext dc(part);
    dc.selectFont(sansFont(-13));
    Rect narrow{7, 3, 15, 20};
    dc.drawText("Label", narrow, 0);
    Rect painted = boxOf(part, 0x00FFFFFF).unite(boxOf(part, 0));
    EXPECT_EQ(painted.intersect(narrow), painted);
    EXPECT_FALSE(painted.isEmpty());
}

TEST(TextTest, PrefixesUnderlineUnlessTurnedOff)
{
    using namespace textFormat;
    auto draw = [](std::string_view text, uint32_t format) {
        Surface surface(60, 24, paper);
        DeviceContext dc(surface);
        dc.selectFont(sansFont(-13));
        Rect rect{2, 2, 2, 2};
        dc.drawText(text, rect, format | noClip);
        return surface;
    };
    Surface plain = draw("File", noPrefix);
    Surface marked = draw("&File", 0);
    Surface literal = draw("&File", noPrefix);
    EXPECT_FALSE(samePixels(plain, marked));
    EXPECT_FALSE(samePixels(plain, literal));
    // The marked text is the plain text plus an underline under the F only.
    Surface probe(4, 4);
    DeviceContext dc(probe);
    dc.selectFont(sansFont(-13));
    int32_t fWidth = dc.textExtent("F").cx;
    int32_t row = 2 + dc.textMetrics().ascent + dc.font().face()->underlineTop();
    int changed = 0;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 60; ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                ++changed;
                EXPECT_EQ(y, row);
                EXPECT_GE(x, 2);
                EXPECT_LT(x, 2 + fWidth);
            }
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(samePixels(draw("a&&b", 0), draw("a&b", noPrefix))) << "&& shows one ampersand";
    EXPECT_TRUE(samePixels(draw("ab&", 0), draw("ab", noPrefix))) << "a lone trailing & disappears";
}

TEST(TextTest, LinesBreakAtLineEndsAndWordsWhenAsked)
{
    using namespace textFormat;
    Surface surface(100, 100, paper);
    DeviceContext dc(surface);
    dc.selectFont(sansFont(-13));
    const int32_t h = dc.textMetrics().height;

    Rect rect{0, 0, 100, 100};
    EXPECT_EQ(dc.drawText("one\r\ntwo\nthree\rfour", rect, calculateRect), 4 * h);
    EXPECT_EQ(rect, (Rect{0, 0, dc.textExtent("three").cx, 4 * h}));

    Rect single{0, 0, 100, 100};
    EXPECT_EQ(dc.drawText("one\r\ntwo", single, calculateRect | singleLine), h);

    int32_t twoWords = dc.textExtent("aaa bbb").cx;
    Rect wrap{0, 0, twoWords, 0};
    EXPECT_EQ(dc.drawText("aaa bbb ccc ddd", wrap, wordBreak | calculateRect), 2 * h);
    EXPECT_EQ(wrap.right, twoWords);
    Rect narrow{0, 0, 1, 0};
    EXPECT_EQ(dc.drawText("aaa  bbb", narrow, wordBreak | calculateRect), 2 * h) << "each word alone";
    EXPECT_EQ(narrow.right, dc.textExtent("aaa").cx) << "a long word widens the rectangle";

    // Drawn lines stack one font height apart: the second line's ink lies below the first cell.
    Surface lines(60, 60, untouched);
    DeviceContext ldc(lines);
    ldc.selectFont(sansFont(-13));
    ldc.setBackgroundMode(BackgroundMode::Transparent);
    Rect at{0, 0, 60, 60};
    ldc.drawText("x\ny", at, noClip);
    Rect ink = boxOf(lines, 0);
    EXPECT_GT(ink.bottom, h);
    EXPECT_LT(ink.top, h);
}

TEST(TextTest, TabsAreGlyphsUnlessExpanded)
{
    using namespace textFormat;
    Surface surface(4, 4);
    DeviceContext dc(surface);
    dc.selectFont(sansFont(-13));
    Rect plain{0, 0, 0, 0}, expanded{0, 0, 0, 0};
    dc.drawText("a\tb", plain, calculateRect | noPrefix);
    dc.drawText("a\tb", expanded, calculateRect | noPrefix | expandTabs);
    EXPECT_EQ(plain.right, dc.textExtent("a\tb").cx);
    EXPECT_GE(expanded.right, 8 * dc.textMetrics().averageCharWidth + dc.textExtent("b").cx);
}

TEST(TextTest, UnderlineAndStrikeOutFontsDrawTheirLines)
{
    auto inkRows = [](const Font& font) {
        Surface surface(80, 30, paper);
        DeviceContext dc(surface);
        dc.selectFont(font);
        dc.textOut(2, 2, "  ");
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < 30; ++y)
            if (countOf(surface, 0, {0, y, 80, y + 1}) == dc.textExtent("  ").cx)
                rows.push_back(y);
        return rows;
    };
    EXPECT_TRUE(inkRows(sansFont(-20)).empty()) << "spaces draw no ink";
    auto underline = inkRows(sansFont(-20, 0, false, true));
    auto strike = inkRows(sansFont(-20, 0, false, false, true));
    ASSERT_FALSE(underline.empty());
    ASSERT_FALSE(strike.empty());
    int32_t baseline = 2 + sansFont(-20).metrics().ascent;
    EXPECT_GE(underline.front(), baseline);
    EXPECT_LT(strike.back(), baseline);
}

TEST(TextTest, Windows1252BytesBecomeTheirCharacters)
{
    // 0x80 is the euro sign in the code page (a control character in Latin-1, drawn as a
    // box or nothing), 0xE9 the e with acute accent.
    Surface euro(30, 20, paper), e(30, 20, paper), c1(30, 20, paper);
    for (auto [surface, text] : {std::pair{&euro, "\x80"}, std::pair{&e, "\xE9"}, std::pair{&c1, "\x81"}}) {
        DeviceContext dc(*surface);
        dc.selectFont(sansFont(-13));
        dc.textOut(2, 2, text);
    }
    EXPECT_GT(countOf(euro, 0, euro.bounds()), 5);
    EXPECT_GT(countOf(e, 0, e.bounds()), 5);
    EXPECT_FALSE(samePixels(euro, e));
    EXPECT_FALSE(samePixels(euro, c1));
}

// A checked-in picture of a short text; VN_UPDATE_REFERENCE=1 writes it anew.
TEST(TextTest, SampleMatchesTheReferencePicture)
{
    std::string path = std::string(VN_SOURCE_DIR) + "/tests/platform/draw/reference/TextSample.png";
    Surface surface(64, 40, paper);
    DeviceContext dc(surface);
    dc.selectFont(sansFont(-13));
    dc.setBackgroundColor(rgb(255, 255, 185));
    Rect top{0, 0, 64, 20};
    dc.drawText("&Wave 7", top, textFormat::center | textFormat::verticalCenter | textFormat::singleLine);
    dc.selectFont(sansFont(-13, 700, true));
    dc.setTextColor(rgb(0, 0, 160));
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.textOut(3, 21, "Bold it");
    if (std::getenv("VN_UPDATE_REFERENCE")) {
        ASSERT_TRUE(writePng(surface, path));
        GTEST_SKIP() << "reference written";
    }
    Surface reference;
    ASSERT_TRUE(readPng(path, reference)) << path;
    EXPECT_TRUE(samePixels(surface, reference)) << "compare with " << path;
}

TEST(TextTest, FontsAreSharedSafelyBetweenThreads)
{
    Font font = sansFont(-17);
    auto work = [&font](Size* out) {
        Surface surface(200, 30);
        DeviceContext dc(surface);
        dc.selectFont(font);
        for (int i = 0; i < 20; ++i)
            dc.textOut(0, 0, "The quick brown fox \xE9\x80");
        *out = dc.textExtent("The quick brown fox \xE9\x80");
    };
    Size a, b;
    std::thread first(work, &a), second(work, &b);
    first.join();
    second.join();
    EXPECT_EQ(a, b);
    EXPECT_GT(a.cx, 0);
}

TEST(TextTest, BadInputIsRefusedOrHarmless)
{
    EXPECT_TRUE(sansFont(-100000).isNull());
    EXPECT_TRUE(sansFont(5000).isNull());
    FontSpec wide;
    wide.width = -3;
    EXPECT_TRUE(Font::create(wide).isNull());
    EXPECT_TRUE(Font::createPoint(0, "Arial").isNull());
    EXPECT_TRUE(Font::createPoint(-80, "Arial").isNull());
    EXPECT_EQ(Font().metrics().height, 0);

    Surface surface(20, 20, paper);
    DeviceContext dc(surface);
    dc.selectFont(sansFont(-13));
    std::string longText(200000, 'W');
    EXPECT_GT(dc.textExtent(longText).cx, 200000);
    dc.textOut(INT32_MAX, INT32_MIN, longText);
    dc.textOut(INT32_MIN, 0, longText);
    Rect huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    dc.drawText(longText, huge, textFormat::wordBreak | textFormat::center);
    Rect calc{INT32_MAX - 5, INT32_MAX - 5, INT32_MAX, INT32_MAX};
    dc.drawText("a\nb", calc, textFormat::calculateRect);
    Rect nothing{};
    EXPECT_EQ(dc.drawText("", nothing, 0), 0);
    std::string controls;
    for (int c = 0; c < 256; ++c)
        controls += char(c);
    dc.textOut(0, 0, controls);
    Rect all{0, 0, 20, 20};
    dc.drawText(controls, all, textFormat::wordBreak | textFormat::expandTabs);
}

} // namespace
} // namespace plat
