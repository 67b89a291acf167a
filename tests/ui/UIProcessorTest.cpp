// The widget processor base in a headless host window: hint input, placement of the widget
// inside the frame style's border, and the border drawn once per change at refresh passes.
#include "ui/UIProcessor.h"

#include "core/Exceptions.h"
#include "tests/ui/UiWindowTestSupport.h"
#include "tokens/BasicTokens.h"
#include "tokens/OptionTokens.h"

#include <gtest/gtest.h>

namespace vn::testing {
namespace {

// A border style of width 3 that counts its drawings and fills its ring with one colour.
class CountingBorder : public IBorderStyle {
    VN_OBJ(CountingBorder)
    Str getName() const override { return Str("Counting"); }
    void draw(const plat::Rect& rect, Ref<IWidgetLook>, plat::DeviceContext& dc) override
    {
        ++draws;
        fillRectColor(rect, toColorRef(kDarkShadow), dc);
    }
    void getInnerRect(const plat::Rect& outer, plat::Rect& inner) override
    {
        inner = {outer.left + 3, outer.top + 3, outer.right - 3, outer.bottom - 3};
    }
    int draws = 0;
};

class FramedStyle : public IFramedWidgetStyle {
    VN_OBJ(FramedStyle)
    VN_LINK(IBorderStyle, border);
    Ref<IBorderStyle> getBorderStyle() override { return Ref<IBorderStyle>(border.get()); }
};

// The smallest widget: a plain child window filled with the text colour.
class TestWidget : public UIProcessor {
    VN_OBJ(TestWidget)
    VN_DATA_INPUT(own);
    TestWidget() : TestWidget(true) {}
    explicit TestWidget(bool withHint) : UIProcessor(withHint) { declareInput<&TestWidget::onOwn>(own, "TextToken"); }
    ~TestWidget() override
    {
        if (widget)
            plat::destroyWindow(widget);
    }
    void onOwn(Ref<TextToken>) {}
    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override
    {
        ++creations;
        plat::CreateParams params;
        params.style = plat::ws::child | plat::ws::visible;
        params.rect = inner;
        params.parent = host;
        params.procedure = [](plat::WindowHandle w, plat::MessageId m, plat::WParam wp, plat::LParam lp) {
            if (m == plat::wm::paint) {
                plat::PaintContext paint(w);
                plat::Rect client;
                plat::clientRect(w, client);
                fillRectColor(client, toColorRef(kText), paint.dc());
                return plat::LResult(0);
            }
            return plat::defaultWindowProcedure(w, m, wp, lp);
        };
        widget = plat::createWindow(params);
    }
    void placeWidget(const plat::Rect& inner) override
    {
        ++placements;
        plat::moveWindow(widget, inner);
    }
    bool flag() const { return upToDate; }
    plat::WindowHandle widget;
    int creations = 0;
    int placements = 0;
};

class UIProcessorTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        host = plat::testing::makeWindow(nullptr, plat::ws::child | plat::ws::visible, {10, 10, 110, 60}, parent);
        border = makeObj<CountingBorder>();
        style = makeObj<FramedStyle>();
        style->border = Ref<IBorderStyle>(border.get());
    }
    plat::Rect placement(plat::WindowHandle window)
    {
        plat::Rect rect;
        plat::windowPlacement(window, rect);
        return rect;
    }
    Ref<IFramedWidgetStyle> framed() { return Ref<IFramedWidgetStyle>(style.get()); }
    Ref<IWidgetLook> look() { return Ref<IWidgetLook>(makeObj<TestLook>().get()); }

    plat::WindowHandle host;
    Ref<CountingBorder> border;
    Ref<FramedStyle> style;
};

TEST_F(UIProcessorTest, HintInputComesFirstOnlyWhenAsked)
{
    Ref<TestWidget> withHint = makeObj<TestWidget>(true);
    Ref<TestWidget> without = makeObj<TestWidget>(false);
    ASSERT_EQ(withHint->inputs.size(), 2);
    EXPECT_STREQ(withHint->inputs.first()->getName().c_str(), "hintId");
    ASSERT_EQ(without->inputs.size(), 1);
    EXPECT_STREQ(without->inputs.first()->getName().c_str(), "own");
    EXPECT_TRUE(withHint->isWidget());
}

TEST_F(UIProcessorTest, HintTextFollowsTheHintInput)
{
    Ref<TestWidget> widget = makeObj<TestWidget>(true);
    Str text;
    EXPECT_FALSE(widget->getHintText(text));
    widget->createWindow(host, nullptr);
    widget->refresh();   // sets the flag: a hint must not clear it again
    widget->hintId->receive(Ref<Token>(makeObj<TextTk>(Str("Press here")).get()));
    EXPECT_TRUE(widget->getHintText(text));
    EXPECT_STREQ(text.c_str(), "Press here");
    EXPECT_TRUE(widget->flag());
    widget->hintId->receive(Ref<Token>(makeObj<TextTk>(Str("")).get()));
    EXPECT_FALSE(widget->getHintText(text));
    EXPECT_STREQ(text.c_str(), "");
}

TEST_F(UIProcessorTest, WidgetMovesInsideTheBorderOfANewFrameStyle)
{
    Ref<TestWidget> widget = makeObj<TestWidget>();
    widget->onResize();   // no host yet: nothing
    EXPECT_EQ(widget->placements, 0);
    widget->createWindow(host, nullptr);
    EXPECT_EQ(widget->creations, 1);
    EXPECT_EQ(widget->getHostWindow(), host);
    EXPECT_EQ(placement(widget->widget), (plat::Rect{0, 0, 100, 50}));
    widget->setFrameStyle(framed());
    EXPECT_EQ(placement(widget->widget), (plat::Rect{3, 3, 97, 47}));
    EXPECT_FALSE(widget->flag());
    plat::moveWindow(host, {10, 10, 70, 40});
    widget->onResize();
    EXPECT_EQ(placement(widget->widget), (plat::Rect{3, 3, 57, 27}));
}

TEST_F(UIProcessorTest, BorderDrawnOncePerChangeAndNeverOverTheWidget)
{
    Ref<TestWidget> widget = makeObj<TestWidget>();
    widget->createWindow(host, nullptr);
    widget->setFrameStyle(framed());
    pump();
    widget->refresh();   // no look yet: nothing drawn, the flag is set
    EXPECT_EQ(border->draws, 0);
    EXPECT_TRUE(widget->flag());
    widget->refresh();
    EXPECT_EQ(border->draws, 0);
    widget->setLook(look());
    widget->refresh();
    widget->refresh();
    EXPECT_EQ(border->draws, 1);
    EXPECT_EQ(screenPixel(host, {0, 0}), pixelOf(kDarkShadow));
    EXPECT_EQ(screenPixel(host, {2, 2}), pixelOf(kDarkShadow));
    EXPECT_EQ(screenPixel(host, {3, 3}), pixelOf(kText));
    EXPECT_EQ(screenPixel(host, {50, 25}), pixelOf(kText));
    EXPECT_EQ(plat::windowStyle(host) & plat::ws::clipChildren, 0u);
    // The same style again stores nothing new but still redraws once.
    widget->setFrameStyle(framed());
    widget->refresh();
    widget->refresh();
    EXPECT_EQ(border->draws, 2);
    widget->onPaint(nullptr);
    widget->refresh();
    EXPECT_EQ(border->draws, 3);
}

TEST_F(UIProcessorTest, ClientEdgeBorderDrawnWithTheLookShades)
{
    Ref<TestWidget> widget = makeObj<TestWidget>();
    Ref<EditStyleTk> edit = makeObj<EditStyleTk>(makeObj<BorderStyleVarTk>(Str("ClientEdge"))->getBorderStyle(),
                                                 testFont(), kFace, kText, false, 0);
    widget->createWindow(host, nullptr);
    widget->setFrameStyle(Ref<IFramedWidgetStyle>(edit.get()));
    widget->setLook(look());
    pump();
    widget->refresh();
    EXPECT_EQ(placement(widget->widget), (plat::Rect{3, 3, 97, 47}));
    // Three rings: face / face, shadow / highlight, darkShadow / light.
    EXPECT_EQ(screenPixel(host, {0, 0}), pixelOf(kFace));
    EXPECT_EQ(screenPixel(host, {1, 1}), pixelOf(kShadow));
    EXPECT_EQ(screenPixel(host, {2, 2}), pixelOf(kDarkShadow));
    EXPECT_EQ(screenPixel(host, {99, 49}), pixelOf(kFace));
    EXPECT_EQ(screenPixel(host, {98, 48}), pixelOf(kHighlight));
    EXPECT_EQ(screenPixel(host, {97, 47}), pixelOf(kLight));
}

TEST_F(UIProcessorTest, FrameStyleWithoutBorderRaises)
{
    Ref<TestWidget> widget = makeObj<TestWidget>();
    Ref<FramedStyle> empty = makeObj<FramedStyle>();
    widget->createWindow(host, nullptr);
    EXPECT_THROW(widget->setFrameStyle(Ref<IFramedWidgetStyle>(empty.get())), ConcreteUndefinedExcep);
    widget->setLook(look());
    EXPECT_THROW(widget->refresh(), ConcreteUndefinedExcep);
    EXPECT_EQ(plat::windowStyle(host) & plat::ws::clipChildren, 0u);
}

TEST_F(UIProcessorTest, RefreshBeforeTheWindowDoesNothing)
{
    Ref<TestWidget> widget = makeObj<TestWidget>();
    widget->setFrameStyle(framed());
    widget->setLook(look());
    widget->refresh();
    EXPECT_EQ(border->draws, 0);
    EXPECT_FALSE(widget->flag());
}

} // namespace
} // namespace vn::testing
