#include "UiWindowTestSupport.h"

#include "core/Exceptions.h"
#include "tokens/OptionTokens.h"
#include "ui/DDrawWrapper.h"
#include "ui/TabStripRenderer.h"
#include "ui/TabStripWnd.h"

#include <vector>

namespace vn::testing {
namespace {

class RecordingTabController : public ITabStripController {
    VN_OBJ(RecordingTabController)
    void tabSelected(int32_t tab) override { selected.push_back(tab); }
    std::vector<int32_t> selected;
};

Ref<TextSequence> captions(std::initializer_list<const char*> texts)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const char* text : texts)
        sequence->append(Str(text));
    return sequence;
}

Ref<BooleanSequence> flags(std::initializer_list<bool> values)
{
    Ref<BooleanSequence> sequence = makeObj<BooleanSequence>();
    for (bool value : values)
        sequence->append(value);
    return sequence;
}

constexpr int32_t kMag = 2;
constexpr Col24 kBack{30, 60, 90};

class TabStripWndTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        controller = makeObj<RecordingTabController>();
        tabWidth = measure("ABCD") + 20;
        width = 3 * tabWidth + 2 * kMag + tabWidth / 2;   // three tabs a row
    }
    void TearDown() override
    {
        strips.clear();
        UiWindowTest::TearDown();
    }
    int32_t measure(const char* text)
    {
        plat::WindowContext context(parent);
        context.dc().selectFont(createFontFromDef(testFont(), -1));
        return context.dc().textExtent(text).cx;
    }
    Ref<ITabStripStyle> style(bool justified = false, int32_t bevel = 0)
    {
        return Ref<ITabStripStyle>(makeObj<TabStripStyleTk>(testFont(), kText, kMag, bevel, justified).get());
    }
    TabStripWind& makeStrip(plat::Rect rect, Ref<TextSequence> texts, bool justified = false)
    {
        strips.push_back(std::make_unique<TabStripWind>(parent, Ref<ITabStripController>(controller.get()), rect));
        TabStripWind& strip = *strips.back();
        strip.setStyle(style(justified));
        strip.setLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
        strip.setBackColor(kBack);
        if (texts)
            strip.setTexts(texts);
        return strip;
    }
    TabStripWind& fiveTabs(bool justified = false)
    {
        return makeStrip({10, 100, 10 + width, 150}, captions({"ABCD", "ABCD", "ABCD", "ABCD", "ABCD"}), justified);
    }
    void paint(TabStripWind& strip)
    {
        CDirectDraw* directDraw = acquireDirectDraw();
        ASSERT_NE(directDraw, nullptr);
        strip.drawOnSurface(*directDraw);
        releaseDirectDraw();
    }

    Ref<RecordingTabController> controller;
    std::vector<std::unique_ptr<TabStripWind>> strips;
    int32_t tabWidth = 0;
    int32_t width = 0;
};

TEST_F(TabStripWndTest, CaptionsWrapIntoRowsAndTheCurrentTabIsRecorded)
{
    TabStripWind& strip = fiveTabs();
    plat::WindowContext context(strip.handle());
    Ref<TabStripRenderer> renderer = makeTabStripRenderer(Ref<IPlacement>());
    Ref<TabsRowSeq> rows = makeObj<TabsRowSeq>();
    renderer->layoutRows({0, 0, width, 50}, style(), strip.font(), captions({"ABCD", "ABCD", "ABCD", "ABCD", "ABCD"}), 4,
                         context.dc(), *rows);
    ASSERT_EQ(rows->rows.size(), 2);
    EXPECT_EQ(rows->rows.at(1)->firstTab.get(), 1);
    EXPECT_EQ(rows->rows.at(1)->texts->size(), 3);
    EXPECT_EQ(rows->rows.at(2)->firstTab.get(), 4);
    EXPECT_EQ(rows->rows.at(2)->texts->size(), 2);
    EXPECT_EQ(rows->curRow.get(), 2);
    EXPECT_EQ(rows->curPos.get(), 1);

    // A caption wider than the strip gets a row of its own.
    Ref<TabsRowSeq> wide = makeObj<TabsRowSeq>();
    renderer->layoutRows({0, 0, 40, 50}, style(), strip.font(), captions({"A", "A much wider caption", "B"}), 0,
                         context.dc(), *wide);
    ASSERT_EQ(wide->rows.size(), 3);
    EXPECT_EQ(wide->rows.at(2)->firstTab.get(), 2);
    EXPECT_EQ(wide->curRow.get(), 1);
    EXPECT_EQ(wide->curPos.get(), 1);
}

TEST_F(TabStripWndTest, RowOfTheCurrentTabLiesNextToTheBody)
{
    TabStripWind& strip = fiveTabs();   // 50 high: back band 0 .. 24, front band 25 .. 48
    strip.selectTab(4);
    EXPECT_EQ(strip.findTabAt({kMag + 5, 10}), 1);
    EXPECT_EQ(strip.findTabAt({kMag + 5, 35}), 4);
    EXPECT_EQ(strip.findTabAt({kMag + tabWidth + 5, 35}), 5);
    // Below the back row's third tab the front row has no tab: the back tab reaches down there.
    EXPECT_EQ(strip.findTabAt({kMag + 2 * tabWidth + 5, 35}), 3);
    EXPECT_EQ(strip.findTabAt({width - 1, 10}), -1);

    strip.selectTab(1);
    EXPECT_EQ(strip.findTabAt({kMag + 5, 35}), 1);
    EXPECT_EQ(strip.findTabAt({kMag + 5, 10}), 4);
    EXPECT_EQ(controller->selected, (std::vector<int32_t>{4, 1}));
}

TEST_F(TabStripWndTest, CurrentTabIsMagnifiedAndTheFirstStandsInForNone)
{
    TabStripWind& strip = makeStrip({10, 100, 210, 130}, captions({"AB", "CD"}));
    EXPECT_EQ(strip.getCurTab(), 0);
    // Only the magnified tab reaches into the left margin.
    EXPECT_EQ(strip.findTabAt({0, 15}), 1);
    strip.selectTab(2);
    EXPECT_EQ(strip.findTabAt({0, 15}), -1);
    EXPECT_EQ(strip.findTabAt({kMag + 1, 15}), 1);
}

TEST_F(TabStripWndTest, JustifiedRowsEndAtTheRightMargin)
{
    TabStripWind& strip = fiveTabs(true);
    strip.selectTab(4);
    EXPECT_EQ(strip.findTabAt({width - kMag - 1, 10}), 3);
    EXPECT_EQ(strip.findTabAt({width - kMag, 10}), -1);
    EXPECT_EQ(strip.findTabAt({width - kMag - 1, 35}), 5);
    EXPECT_EQ(strip.findTabAt({width - kMag, 35}), -1);
}

TEST_F(TabStripWndTest, PressesSelectEnabledTabsOnly)
{
    TabStripWind& strip = fiveTabs();
    strip.setEnabled(flags({true, false, true, true, true}));
    strip.selectTab(1);
    controller->selected.clear();
    nextClick();
    plat::clickAt(strip.handle(), {kMag + tabWidth + 5, 35});   // tab 2, disabled
    nextClick();
    plat::clickAt(strip.handle(), {kMag + 5, 35});              // tab 1, current
    pump();
    EXPECT_TRUE(controller->selected.empty());
    EXPECT_EQ(strip.getCurTab(), 1);
    strip.upToDate = true;
    nextClick();
    plat::clickAt(strip.handle(), {kMag + 2 * tabWidth + 5, 35});   // tab 3
    pump();
    EXPECT_EQ(controller->selected, (std::vector<int32_t>{3}));
    EXPECT_EQ(strip.getCurTab(), 3);
    EXPECT_FALSE(strip.upToDate);
}

TEST_F(TabStripWndTest, KeyboardWalkSkipsDisabledTabsAndAlwaysEnds)
{
    struct Case {
        std::vector<bool> enabled;
        int32_t start;
        bool forward;
        int32_t expected;
    };
    const Case cases[] = {
        {{true, true, true}, 3, true, 1},    {{true, true, true}, 1, false, 3},  {{true, false, true}, 1, true, 3},
        {{true, false, true}, 3, true, 1},   {{true, false, false}, 1, true, 1}, {{true, false, false}, 1, false, 1},
        {{false, false, false}, 0, true, 0}, {{false, false, false}, 0, false, 0},
        {{true, true, true}, 0, false, 1},   {{false, true, true}, 0, false, 0}, {{false, true, true}, 0, true, 2},
        {{}, 2, true, 3},
    };
    for (const auto& c : cases) {
        TabStripWind& strip = makeStrip({10, 200, 300, 230}, captions({"A", "B", "C"}));
        if (c.start > 0)
            strip.selectTab(c.start);
        Ref<BooleanSequence> enabled = makeObj<BooleanSequence>();
        for (bool value : c.enabled)
            enabled->append(value);
        strip.setEnabled(enabled);
        controller->selected.clear();
        if (c.forward)
            strip.selectNextTab();
        else
            strip.selectPrevTab();
        EXPECT_EQ(strip.getCurTab(), c.expected) << "from " << c.start << (c.forward ? " forward" : " backward");
        EXPECT_EQ(controller->selected.size(), c.expected != c.start ? 1u : 0u);
        strips.pop_back();
    }
}

TEST_F(TabStripWndTest, SelectionIsClampedAndWalksNeedCaptions)
{
    TabStripWind& bare = makeStrip({10, 200, 300, 230}, Ref<TextSequence>());
    bare.selectNextTab();
    bare.selectPrevTab();
    EXPECT_EQ(bare.getCurTab(), 0);
    bare.selectTab(7);   // one tab without captions
    EXPECT_EQ(bare.getCurTab(), 1);
    TabStripWind& three = makeStrip({10, 240, 300, 270}, captions({"A", "B", "C"}));
    three.selectTab(9);
    EXPECT_EQ(three.getCurTab(), 3);
    three.selectTab(-4);
    EXPECT_EQ(three.getCurTab(), 1);
}

TEST_F(TabStripWndTest, PaintsThroughTheSharedSurface)
{
    TabStripWind& strip = fiveTabs();
    strip.selectTab(4);
    paint(strip);
    EXPECT_TRUE(strip.upToDate);
    plat::WindowHandle window = strip.handle();
    EXPECT_EQ(screenPixel(window, {0, 0}), pixelOf(kBack));
    EXPECT_EQ(screenPixel(window, {width - 1, 49}), pixelOf(kDarkShadow));
    EXPECT_EQ(screenPixel(window, {width - 2, 49}), pixelOf(kHighlight));
    EXPECT_EQ(screenPixel(window, {kMag, 5}), pixelOf(kHighlight));   // left edge of tab 1
    EXPECT_EQ(screenPixel(window, {kMag + 3, 20}), pixelOf(kFace));   // inside tab 1
    // Paints once per change: the screen is left alone while the drawing stands.
    {
        plat::WindowContext context(window);
        context.dc().fillSolidRect({0, 0, 4, 4}, plat::rgb(1, 1, 1));
    }
    paint(strip);
    EXPECT_EQ(screenPixel(window, {0, 0}), plat::rgbPixel(1, 1, 1));
    // The object is handed out again after release.
    CDirectDraw* first = acquireDirectDraw();
    releaseDirectDraw();
    EXPECT_EQ(acquireDirectDraw(), first);
    releaseDirectDraw();
}

TEST_F(TabStripWndTest, DisabledCurrentTabMovesOnAtTheNextPaint)
{
    TabStripWind& strip = fiveTabs();
    strip.selectTab(2);
    strip.setEnabled(flags({true, false, true, true, true}));
    controller->selected.clear();
    paint(strip);
    EXPECT_EQ(strip.getCurTab(), 3);
    EXPECT_EQ(controller->selected, (std::vector<int32_t>{3}));
}

TEST_F(TabStripWndTest, EmptyListsMissingStylesAndZeroSizesPaintSafely)
{
    TabStripWind& empty = makeStrip({10, 200, 110, 230}, captions({}));
    paint(empty);
    EXPECT_EQ(screenPixel(empty.handle(), {5, 5}), pixelOf(kBack));
    EXPECT_EQ(screenPixel(empty.handle(), {50, 29}), pixelOf(kHighlight));
    EXPECT_EQ(screenPixel(empty.handle(), {99, 29}), pixelOf(kDarkShadow));
    EXPECT_EQ(empty.findTabAt({5, 5}), -1);
    empty.selectNextTab();
    EXPECT_EQ(empty.getCurTab(), 0);

    strips.push_back(std::make_unique<TabStripWind>(parent, Ref<ITabStripController>(controller.get()),
                                                    plat::Rect{10, 240, 110, 270}));
    TabStripWind& unstyled = *strips.back();
    unstyled.setTexts(captions({"A"}));
    plat::Pixel before = screenPixel(unstyled.handle(), {5, 5});
    paint(unstyled);
    EXPECT_EQ(screenPixel(unstyled.handle(), {5, 5}), before);
    EXPECT_TRUE(unstyled.upToDate);
    EXPECT_EQ(unstyled.findTabAt({5, 5}), -1);

    for (plat::Rect rect : {plat::Rect{300, 200, 300, 200}, plat::Rect{300, 200, 302, 201}, plat::Rect{300, 200, 303, 260}}) {
        TabStripWind& tiny = makeStrip(rect, captions({"One", "Two", "Three"}), true);
        tiny.selectTab(2);
        paint(tiny);
        tiny.findTabAt({0, 0});
        plat::WindowContext context(tiny.handle());
        tiny.draw(context.dc());
    }
}

TEST_F(TabStripWndTest, BottomPlacementHangsTheTabsBelowTheBody)
{
    TabStripWind& strip = makeStrip({10, 200, 210, 230}, captions({"AB", "CD"}));
    strip.setPlacement(makeObj<PlacementVarTk>(Str("Bottom"))->getPlacement());
    strip.selectTab(2);
    paint(strip);
    plat::WindowHandle window = strip.handle();
    EXPECT_EQ(screenPixel(window, {0, 0}), pixelOf(kHighlight));
    EXPECT_EQ(screenPixel(window, {199, 0}), pixelOf(kDarkShadow));
    EXPECT_EQ(screenPixel(window, {199, 1}), pixelOf(kDarkShadow));
    EXPECT_EQ(screenPixel(window, {0, 29}), pixelOf(kBack));
    EXPECT_EQ(strip.findTabAt({kMag + 3, 15}), 1);
}

TEST_F(TabStripWndTest, BevelsCutTheCornersAndDisabledCaptionsAreFaded)
{
    strips.push_back(std::make_unique<TabStripWind>(parent, Ref<ITabStripController>(controller.get()),
                                                    plat::Rect{10, 200, 210, 230}));
    TabStripWind& strip = *strips.back();
    strip.setStyle(Ref<ITabStripStyle>(makeObj<TabStripStyleTk>(testFont(), kText, kMag, 3, false).get()));
    strip.setLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
    strip.setBackColor(kBack);
    strip.setTexts(captions({"MMMM", "WWWW"}));
    strip.setEnabled(flags({false, true}));
    strip.selectTab(2);
    paint(strip);
    plat::WindowHandle window = strip.handle();
    // One row: the band starts kMag below the top; tab 1 starts at kMag.
    EXPECT_EQ(screenPixel(window, {kMag, kMag}), pixelOf(kBack));
    EXPECT_EQ(screenPixel(window, {kMag + 1, kMag + 2}), pixelOf(kHighlight));
    EXPECT_EQ(screenPixel(window, {kMag + 3, kMag}), pixelOf(kHighlight));

    Col24 faded = kText;
    blendCol24(faded, kFace);
    int32_t tab1Right = kMag + measure("MMMM") + 20;
    int32_t plain = 0, fadedCount = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = kMag; x < tab1Right - 2; ++x) {
            plat::Pixel p = screenPixel(window, {x, y});
            plain += p == pixelOf(kText);
            fadedCount += p == pixelOf(faded);
        }
    EXPECT_EQ(plain, 0);
    EXPECT_GT(fadedCount, 0);
}

// A controller whose handling deletes the window (a host that changes page there).
class DeletingTabController : public ITabStripController {
    VN_OBJ(DeletingTabController)
    void tabSelected(int32_t tab) override
    {
        selected.push_back(tab);
        if (armed)
            strip.reset();
    }
    bool armed = true;
    std::unique_ptr<TabStripWind> strip;
    std::vector<int32_t> selected;
};

TEST_F(TabStripWndTest, AControllerMayDeleteTheWindowFromItsHandling)
{
    Ref<DeletingTabController> deleting = makeObj<DeletingTabController>();
    auto make = [&] {
        deleting->strip = std::make_unique<TabStripWind>(parent, Ref<ITabStripController>(deleting.get()),
                                                         plat::Rect{10, 100, 10 + width, 150});
        deleting->strip->setStyle(style());
        deleting->strip->setLook(Ref<IWidgetLook>(makeObj<TestLook>().get()));
        deleting->strip->setTexts(captions({"ABCD", "ABCD", "ABCD"}));
        return deleting->strip.get();
    };
    TabStripWind* strip = make();
    nextClick();
    plat::clickAt(strip->handle(), {kMag + tabWidth + 5, 35});   // tab 2
    pump();
    EXPECT_EQ(deleting->strip, nullptr);

    strip = make();
    strip->selectNextTab();
    EXPECT_EQ(deleting->strip, nullptr);

    strip = make();
    deleting->armed = false;
    strip->selectTab(1);
    deleting->armed = true;
    strip->setEnabled(flags({false}));
    paint(*strip);   // moves off the disabled tab 1 before painting
    EXPECT_EQ(deleting->strip, nullptr);
    EXPECT_EQ(deleting->selected, (std::vector<int32_t>{2, 1, 1, 2}));
}

TEST_F(TabStripWndTest, AnEmptyCaptionSequenceHasNoTabToSelect)
{
    TabStripWind& strip = makeStrip({10, 200, 110, 230}, captions({}));
    strip.selectTab(1);
    strip.selectTab(5);
    EXPECT_EQ(strip.getCurTab(), 0);
    EXPECT_TRUE(controller->selected.empty());
}

TEST_F(TabStripWndTest, GoneControllerIsAnErrorAtSelection)
{
    TabStripWind& strip = fiveTabs();
    controller.destroySupplier();
    EXPECT_THROW(strip.selectTab(2), ConcreteUndefinedExcep);
}

} // namespace
} // namespace vn::testing
