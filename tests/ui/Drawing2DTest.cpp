// The retained 2D drawing: arrow heads, polylines and horizontal lines on small surfaces, its
// two pens, and its parts living and dying with it.
#include "ui/Drawing2D.h"
#include "ui/GdiHelpers.h"
#include "UiTestSupport.h"

#include <cstdlib>

namespace vn {
namespace {

using testing::Canvas;
using testing::kBackground;

const Col24 kLine(200, 0, 0);
const Col24 kArrow(0, 0, 200);

// Arrow head pixels as the rule states them: rows y - height .. y + height; a row d rows from
// the tip row is slope x (height + 1 - |d|) pixels long, starting at x - slope x (height + 1).
bool inArrowHead(int64_t px, int64_t py, int64_t x, int64_t y, int64_t slope, int64_t height)
{
    const int64_t d = std::abs(py - y);
    if (d > height)
        return false;
    const int64_t x0 = x - slope * (height + 1);
    return px >= x0 && px < x0 + slope * (height + 1 - d);
}

TEST(ArrowHeadTest, RowsShrinkBySlopeAwayFromTheTip)
{
    struct Case {
        int32_t slope;
        int32_t height;
    };
    const Case cases[] = {{2, 3}, {0, 3}, {3, 0}, {1, 1}, {5, 10}, {1, 5}};
    for (const Case& c : cases) {
        Canvas canvas(64, 40);
        auto drawing = makeObj<Drawing2D>();
        drawing->addArrow(makeObj<ArrowR>(60, 20));
        drawing->draw(kLine, kArrow, 1, c.slope, c.height, canvas.dc);
        int drawn = 0;
        for (int32_t py = 0; py < 40; ++py)
            for (int32_t px = 0; px < 64; ++px) {
                const bool expected = inArrowHead(px, py, 60, 20, c.slope, c.height);
                drawn += expected;
                ASSERT_EQ(canvas.at(px, py), expected ? plat::rgbPixel(0, 0, 200) : kBackground)
                    << "slope " << c.slope << " height " << c.height << " at " << px << "," << py;
            }
        if (c.slope == 0) {
            EXPECT_EQ(drawn, 0);
        }
        if (c.height == 0) {
            EXPECT_EQ(drawn, c.slope) << "one row of slope pixels";
        }
    }
}

TEST(ArrowHeadTest, DefaultWirePainterHeadSpansSevenRows)
{
    Canvas canvas(40, 20);
    ArrowR* arrow = nullptr;
    auto drawing = makeObj<Drawing2D>();
    auto head = makeObj<ArrowR>(20, 10);
    arrow = head.get();
    drawing->addArrow(head);
    drawing->draw(kLine, kArrow, 0, 2, 3, canvas.dc);
    const int expectedLengths[] = {2, 4, 6, 8, 6, 4, 2};
    for (int row = 0; row < 7; ++row) {
        int length = 0;
        for (int32_t x = 0; x < 40; ++x)
            length += canvas.at(x, 7 + row) != kBackground;
        EXPECT_EQ(length, expectedLengths[row]) << "row " << 7 + row;
        EXPECT_NE(canvas.at(12, 7 + row), kBackground) << "every row starts at x - 8";
        EXPECT_EQ(canvas.at(11, 7 + row), kBackground);
    }
    EXPECT_EQ(canvas.at(20, 10), kBackground) << "the tip pixel itself is left out";
    EXPECT_EQ(arrow->x(), 20);
}

TEST(ArrowHeadTest, FarOffTipsAndHugeHeightsDrawOnlyWhatIsVisible)
{
    Canvas canvas(16, 16);
    auto drawing = makeObj<Drawing2D>();
    drawing->addArrow(makeObj<ArrowR>(8, 8));
    drawing->draw(kLine, kArrow, 1, 1, 2000000000, canvas.dc);   // only the clip's rows are visited
    for (int32_t py = 0; py < 16; ++py)
        for (int32_t px = 0; px < 16; ++px)
            ASSERT_EQ(canvas.at(px, py) != kBackground, inArrowHead(px, py, 8, 8, 1, 2000000000)) << px << "," << py;
    EXPECT_EQ(canvas.at(0, 8), plat::rgbPixel(0, 0, 200));
    auto cut = makeObj<ArrowR>(0x10005, 0x10003);   // 32-bit points are cut to 16 bits
    EXPECT_EQ(cut->x(), 5);
    EXPECT_EQ(cut->y(), 3);
}

TEST(Drawing2DTest, PolylinesAndHorizontalLinesUseTheLinePenThenTheContextPenComesBack)
{
    for (int32_t width : {0, 1}) {
        Canvas canvas;
        const plat::Pen original = plat::Pen::solid(plat::rgb(7, 7, 7), 5);
        canvas.dc.selectPen(original);
        auto drawing = makeObj<Drawing2D>();
        auto polyLine = makeObj<PolyLine2D>();
        polyLine->addPoint(2, 2);
        polyLine->addPoint(6, 2);
        polyLine->addPoint(6, 5);
        drawing->addPolyLine(polyLine);
        drawing->hLines.append(makeObj<HLine>(10, 10, 3));
        auto single = makeObj<PolyLine2D>();
        single->addPoint(20, 20);   // one point draws nothing
        drawing->addPolyLine(single);
        drawing->addPolyLine(Ref<PolyLine2D>());   // adds nothing
        drawing->draw(kLine, kArrow, width, 2, 3, canvas.dc);
        const std::vector<plat::Point> expected{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 3}, {6, 4},
                                                {10, 10}, {11, 10}, {12, 10}};
        EXPECT_EQ(canvas.changed(), expected) << "width " << width;
        EXPECT_EQ(canvas.at(2, 2), plat::rgbPixel(200, 0, 0));
        EXPECT_EQ(canvas.dc.pen(), original);
        EXPECT_EQ(drawing->polyLines.size(), 2);
    }
}

TEST(Drawing2DTest, WideLinesAndOnePixelArrows)
{
    Canvas canvas;
    auto drawing = makeObj<Drawing2D>();
    auto polyLine = makeObj<PolyLine2D>();
    polyLine->addPoint(2, 10);
    polyLine->addPoint(12, 10);
    drawing->addPolyLine(polyLine);
    drawing->addArrow(makeObj<ArrowR>(28, 20));
    drawing->draw(kLine, kArrow, 3, 1, 0, canvas.dc);
    EXPECT_EQ(canvas.at(6, 9), plat::rgbPixel(200, 0, 0)) << "a width-3 line covers the rows beside it";
    EXPECT_EQ(canvas.at(6, 11), plat::rgbPixel(200, 0, 0));
    EXPECT_EQ(canvas.at(26, 20), kBackground);
    EXPECT_EQ(canvas.at(27, 20), plat::rgbPixel(0, 0, 200));
    EXPECT_EQ(canvas.at(27, 19), kBackground) << "the arrow pen stays one pixel wide";
}

TEST(Drawing2DTest, PartsDieWithTheDrawing)
{
    const int pointsBefore = Point2D::LocalType::instance()->instanceCount();
    const int linesBefore = PolyLine2D::LocalType::instance()->instanceCount();
    {
        auto drawing = makeObj<Drawing2D>();
        auto polyLine = makeObj<PolyLine2D>();
        for (int i = 0; i < 5; ++i)
            polyLine->addPoint(i, i);
        drawing->addPolyLine(polyLine);
        polyLine = nullptr;
        EXPECT_EQ(PolyLine2D::LocalType::instance()->instanceCount(), linesBefore + 1) << "kept by the drawing";
        EXPECT_EQ(Point2D::LocalType::instance()->instanceCount(), pointsBefore + 5);
    }
    EXPECT_EQ(PolyLine2D::LocalType::instance()->instanceCount(), linesBefore);
    EXPECT_EQ(Point2D::LocalType::instance()->instanceCount(), pointsBefore);
    EXPECT_EQ(findType("Drawing2D"), Drawing2D::LocalType::instance());
    EXPECT_FALSE(findType("ArrowR")->isConcrete());
    EXPECT_EQ(findType("HLine")->create(), nullptr);
}

} // namespace
} // namespace vn
