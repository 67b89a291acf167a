// The label windows on a headless page: the painter's font cells and caching, fill, text and
// alternate colours, the positioners, the rows of a column with their gaps and hit test, greyed
// rows, and clicks.
#include "LabelsTestSupport.h"

#include "tests/ui/UiWindowTestSupport.h"

using namespace labels_test;

namespace {

class ClickCounter : public IClickable {
    VN_OBJ(ClickCounter)
    void clicked(plat::Point point) override { points.push_back(point); }
    std::vector<plat::Point> points;
};

// The bounding box of the pixels of one colour; empty when there are none.
plat::Rect boxOf(plat::WindowHandle window, const Col24& color)
{
    plat::Rect client;
    plat::clientRect(window, client);
    plat::Rect box{client.right, client.bottom, 0, 0};
    for (int32_t y = 0; y < client.bottom; ++y)
        for (int32_t x = 0; x < client.right; ++x)
            if (pixelAt(window, {x, y}) == pixelOf(color))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box.right > box.left ? box : plat::Rect{};
}

class LabelWindowsTest : public vn::testing::UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        clicks = makeObj<ClickCounter>();
    }
    std::unique_ptr<LabelWind> label(plat::Rect rect = {10, 10, 90, 34})
    {
        auto made = std::make_unique<LabelWind>(parent, Ref<IClickable>(clicks.get()), rect);
        pump();
        return made;
    }
    std::unique_ptr<MultiLabelsWind> column(plat::Rect rect = {10, 10, 90, 110})
    {
        auto made = std::make_unique<MultiLabelsWind>(parent, Ref<IClickable>(clicks.get()), rect);
        pump();
        return made;
    }
    Ref<ClickCounter> clicks;
};

TEST_F(LabelWindowsTest, PainterReadsTheStyleAgainOnlyForAnotherStyleOrHeight)
{
    LabelPainter painter;
    Ref<LabelStyleTk> fixedSize = labelStyle({.fontSize = 14});
    EXPECT_TRUE(painter.update(fixedSize, 20.0f));
    EXPECT_FALSE(painter.update(fixedSize, 20.0f));
    EXPECT_EQ(painter.font().spec().height, -14) << "the definition's own size as a character height";
    EXPECT_TRUE(painter.update(fixedSize, 30.0f));
    EXPECT_EQ(painter.font().spec().height, -14) << "whatever the height";

    // With autoSize the font's cell is 85 % of the height, rounded.
    Ref<LabelStyleTk> autoSized = labelStyle({.autoSize = true});
    EXPECT_TRUE(painter.update(autoSized, 20.0f));
    EXPECT_EQ(painter.font().spec().height, 17);
    EXPECT_TRUE(painter.update(autoSized, 30.0f));
    EXPECT_EQ(painter.font().spec().height, 26);
    EXPECT_EQ(painter.backColor(), toColorRef(kBack));
}

TEST_F(LabelWindowsTest, ALabelFollowsItsHeightWithAutoSize)
{
    auto window = label({10, 10, 90, 30});
    window->setStyle(labelStyle({.autoSize = true}));
    EXPECT_EQ(window->painter().font().spec().height, 17);
    window->paint();
    EXPECT_TRUE(window->upToDate);
    window->moveTo({10, 10, 90, 40});
    pump();
    EXPECT_EQ(window->painter().font().spec().height, 26);
    EXPECT_FALSE(window->upToDate);
}

TEST_F(LabelWindowsTest, CaptionOnTheBackColourAndTheAlternateColoursWhenHighlighted)
{
    auto window = label();
    const plat::WindowHandle handle = window->handle();
    window->paint();
    EXPECT_TRUE(window->upToDate) << "no style: marked drawn, nothing drawn";

    window->setStyle(labelStyle());
    window->setCaption(Str("HI"));
    EXPECT_FALSE(window->upToDate);
    window->paint();
    EXPECT_EQ(pixelAt(handle, {0, 0}), pixelOf(kBack));
    EXPECT_EQ(pixelAt(handle, {79, 23}), pixelOf(kBack));
    EXPECT_GT(countPixels(handle, kFore), 10);

    window->setHighlighted(true);
    window->paint();
    EXPECT_EQ(pixelAt(handle, {0, 0}), pixelOf(kAltBack));
    EXPECT_GT(countPixels(handle, kAltFore), 10);
    EXPECT_EQ(countPixels(handle, kFore), 0);
    EXPECT_EQ(countPixels(handle, kBack), 0);

    // Equal values ask for no repaint.
    window->setHighlighted(true);
    window->setCaption(Str("HI"));
    EXPECT_TRUE(window->upToDate);
    window->setCaption(Str("Hi"));
    EXPECT_FALSE(window->upToDate) << "captions compare case-sensitively";
}

TEST_F(LabelWindowsTest, TheSameStyleObjectAgainRequestsNoRepaint)
{
    auto window = label();
    Ref<LabelStyleTk> style = labelStyle();
    window->setStyle(style);
    window->paint();
    window->setStyle(style);
    EXPECT_TRUE(window->upToDate);
    window->setStyle(labelStyle());
    EXPECT_FALSE(window->upToDate) << "another object with the same values is read again";
}

TEST_F(LabelWindowsTest, PositionersPlaceTheCaption)
{
    auto window = label({10, 10, 110, 50});   // 100 x 40
    const plat::WindowHandle handle = window->handle();
    window->setCaption(Str("II"));
    std::vector<plat::Rect> boxes;
    for (const char* posit : {"Min", "Center", "Max"}) {
        window->setStyle(labelStyle({.hPosit = posit, .vPosit = posit}));
        window->paint();
        boxes.push_back(boxOf(handle, kFore));
        ASSERT_GT(boxes.back().width(), 0) << posit;
    }
    EXPECT_LT(boxes[0].left, 5);
    EXPECT_LT(boxes[0].top, 10);
    EXPECT_NEAR(boxes[1].left, 100 - boxes[1].right, 3);
    EXPECT_NEAR(boxes[1].top, 40 - boxes[1].bottom, 4);
    EXPECT_GT(boxes[2].right, 95);
    EXPECT_GT(boxes[2].bottom, 32);
}

TEST_F(LabelWindowsTest, ACaptionWiderThanTheWindowIsCutByItsEdges)
{
    auto window = label({10, 10, 40, 34});   // 30 wide
    const plat::WindowHandle handle = window->handle();
    window->setCaption(Str("MMMMMMMMMM"));
    for (const char* posit : {"Center", "Min"}) {
        window->setStyle(labelStyle({.hPosit = posit}));
        window->paint();
        const plat::Rect box = boxOf(handle, kFore);
        EXPECT_LE(box.left, 2) << posit;
        EXPECT_GE(box.right, 28) << posit;
    }
    // Nothing drawn outside the window: the page around it keeps its colour.
    EXPECT_EQ(pixelAt(parent, {9, 20}), pixelAt(parent, {5, 5}));
    EXPECT_EQ(pixelAt(parent, {41, 20}), pixelAt(parent, {5, 5}));
}

TEST_F(LabelWindowsTest, ClicksAndDoubleClicksReachTheOwnerWhileItLives)
{
    auto window = label();
    plat::sendMessage(window->handle(), plat::wm::leftButtonDown, 0, plat::pointToLParam({5, 6}));
    plat::sendMessage(window->handle(), plat::wm::leftButtonDoubleClick, 0, plat::pointToLParam({7, 8}));
    ASSERT_EQ(clicks->points.size(), 2u);
    EXPECT_EQ(clicks->points[0].x, 5);
    EXPECT_EQ(clicks->points[1].y, 8);
    clicks = Ref<ClickCounter>();   // the owner goes
    plat::sendMessage(window->handle(), plat::wm::leftButtonDown, 0, plat::pointToLParam({5, 6}));
}

TEST_F(LabelWindowsTest, RowsFillTheHeightWithTheIntervalBetweenThem)
{
    auto window = column();   // 80 x 100
    window->setCaptions(texts({"a", "b", "c"}));
    window->setNrOfRows(3);
    window->setInterval(5);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 30}, {35, 65}, {70, 100}};
    for (int32_t row = 0; row < 3; ++row) {
        EXPECT_EQ(window->rowRect(row).top, expected[row].first) << row;
        EXPECT_EQ(window->rowRect(row).bottom, expected[row].second) << row;
    }
    window->setFirstRow(4);
    int32_t row = 0;
    EXPECT_FALSE(window->rowAt({10, 32}, row)) << "in a gap";
    EXPECT_FALSE(window->rowAt({10, 30}, row)) << "bottom edges are outside";
    ASSERT_TRUE(window->rowAt({10, 35}, row));
    EXPECT_EQ(row, 5);
    ASSERT_TRUE(window->rowAt({79, 99}, row)) << "past the captions' end, still a row";
    EXPECT_EQ(row, 6);

    // So large an interval that the rows have no height: no row is ever hit.
    window->setInterval(1000);
    EXPECT_LT(window->rowHeight(), 0.0f);
    for (int32_t y = 0; y < 100; y += 3)
        EXPECT_FALSE(window->rowAt({10, y}, row)) << y;
}

TEST_F(LabelWindowsTest, WithoutCaptionsNoRowIsHitAndOnlyTheBackColourShows)
{
    auto window = column();
    window->setStyle(labelStyle());
    window->setNrOfRows(2);
    int32_t row = 0;
    EXPECT_FALSE(window->rowAt({10, 10}, row)) << "no captions at all";
    window->setCaptions(texts({}));
    EXPECT_FALSE(window->rowAt({10, 10}, row));
    window->paint();
    EXPECT_EQ(countPixels(window->handle(), kBack), 80 * 100);
}

TEST_F(LabelWindowsTest, ADisabledRowIsDrawnInTheBlendOfTextAndBackground)
{
    auto window = column({10, 10, 90, 70});   // two rows of 30
    const plat::WindowHandle handle = window->handle();
    window->setStyle(labelStyle());
    window->setNrOfRows(2);
    window->setCaptions(texts({"HH", "HH"}));
    Ref<BooleanSequence> enabled = makeObj<BooleanSequence>();
    enabled->append(true);
    enabled->append(false);
    window->setEnabled(enabled);
    window->paint();
    const plat::Rect first{0, 0, 80, 30}, second{0, 30, 80, 60};
    EXPECT_GT(countPixels(handle, kFore, first), 10);
    EXPECT_EQ(countPixels(handle, kGreyedFore, first), 0);
    EXPECT_GT(countPixels(handle, kGreyedFore, second), 10);
    EXPECT_EQ(countPixels(handle, kFore, second), 0);
    EXPECT_EQ(pixelAt(handle, {0, 0}), pixelOf(kBack));

    // A shorter enabled sequence leaves the rows past its end enabled.
    Ref<BooleanSequence> shorter = makeObj<BooleanSequence>();
    shorter->append(true);
    window->setEnabled(shorter);
    window->paint();
    EXPECT_GT(countPixels(handle, kFore, second), 10);
}

} // namespace
