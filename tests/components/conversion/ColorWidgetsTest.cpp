// The colour displays and the colour box on a headless screen: what their panes show, when
// they paint, what a click sends; and the colour constant's typed and restored texts.
#include "ConversionTestSupport.h"

#include "components/conversion/ColorDisplays.h"
#include "core/ColorTables.h"
#include "platform/gui/Input.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "tests/components/widgets/WidgetScreenFixture.h"
#include "tests/components/widgets/gauges/GaugesTestSupport.h"
#include "tokens/Sequences.h"

#include <cmath>
#include <limits>

namespace conversion_test {
namespace {

using ide_test::processorOf;

const plat::Pixel kWhite = plat::rgbPixel(255, 255, 255);
const plat::Pixel kBlack = plat::rgbPixel(0, 0, 0);

class ColorWidgetsTest : public gauges_test::WidgetTest {
protected:
    // Whether every pixel of the pane is of that colour.
    bool shows(const Ref<ColorPanel>& panel, plat::Pixel pixel, int32_t width, int32_t height)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (at(panel, x, y) != pixel)
                    return false;
        return true;
    }
    // Paints the pane over in another colour, as something that hid it would.
    static void paintOver(const Ref<ColorPanel>& panel, plat::ColorRef color)
    {
        plat::WindowContext context(panel->getPane());
        plat::Rect client;
        plat::clientRect(panel->getPane(), client);
        fillRectColor(client, color, context.dc());
    }
    void click(const Ref<ColorPanel>& panel, plat::MessageId message)
    {
        plat::sendMessage(panel->getPane(), message, 0, plat::pointToLParam({3, 3}));
        plat::sendMessage(panel->getPane(), plat::wm::leftButtonUp, 0, plat::pointToLParam({3, 3}));
    }
    void watch(const Ref<Processor>& from, const char* output) { keep(probeOutput(from, output, log)); }

    Log log;
};

TEST_F(ColorWidgetsTest, DisplayFillsItsPaneWithTheColourAsBytes)
{
    Ref<ColorDisplay> display = make<ColorDisplay>("ColorDisplay", 20, 12);
    EXPECT_TRUE(shows(display, kWhite, 20, 12));
    link();
    EXPECT_TRUE(shows(display, kBlack, 20, 12)) << "the default colour of an unconnected col";
    struct Case {
        Ref<Token> color;
        plat::Pixel shown;
    };
    const Case cases[] = {
        {color(1.0f, 0.5f, 0.0f), plat::rgbPixel(255, 128, 0)},
        {color(2.0f, -1.0f, 0.75f), plat::rgbPixel(255, 0, 192)},   // kept as they come, drawn clamped
        {color(std::numeric_limits<float>::quiet_NaN(), 0.2f, 1.0f), plat::rgbPixel(0, 51, 255)},
    };
    for (const Case& each : cases) {
        inject(display, "col", each.color);
        EXPECT_TRUE(shows(display, each.shown, 20, 12)) << tokenToText(each.color).c_str();
    }
    float rgb[3];
    display->getRGB(rgb);
    EXPECT_TRUE(std::isnan(rgb[0]));
    EXPECT_EQ(rgb[1], 0.2f);
}

TEST_F(ColorWidgetsTest, EventDisplayStaysWhiteUntilItsFirstColourEvent)
{
    Ref<ColorEvDisplay> display = make<ColorEvDisplay>("ColorEvDisplay", 20, 12);
    link();
    EXPECT_TRUE(shows(display, kWhite, 20, 12)) << "an event input gets no default";
    inject(display, "setCol", color(0.0f, 0.5f, 1.0f));
    EXPECT_TRUE(shows(display, plat::rgbPixel(0, 128, 255), 20, 12));
}

TEST_F(ColorWidgetsTest, TheSameColourPaintsNothingAnyDifferenceRepaints)
{
    Ref<ColorDisplay> display = make<ColorDisplay>("ColorDisplay", 16, 10);
    inject(display, "col", color(0.0f, 0.0f, 1.0f));
    paintOver(display, plat::ColorRef(0x00FF00));
    inject(display, "col", color(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(shows(display, plat::rgbPixel(0, 255, 0), 16, 10)) << "no repaint for the same colour";
    inject(display, "col", color(0.0f, 0.0f, std::nextafter(1.0f, 0.0f)));
    EXPECT_TRUE(shows(display, plat::rgbPixel(0, 0, 255), 16, 10)) << "the smallest change repaints";
    // A paint message shows the held colour again.
    paintOver(display, plat::ColorRef(0x00FF00));
    plat::invalidateRect(display->getPane(), nullptr, plat::Erase::No);
    pump();
    EXPECT_TRUE(shows(display, plat::rgbPixel(0, 0, 255), 16, 10));
}

TEST_F(ColorWidgetsTest, ResizingRepaintsTheWholeNewArea)
{
    Ref<ColorDisplay> display = make<ColorDisplay>("ColorDisplay", 10, 8);
    inject(display, "col", color(1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(plat::moveWindow(display->getHostWindow(), {10, 10, 40, 30}));
    display->onResize();
    pump();
    EXPECT_TRUE(shows(display, plat::rgbPixel(255, 0, 0), 30, 20));
}

TEST_F(ColorWidgetsTest, AColourBeforeThePaneShowsWhenThePaneIsMade)
{
    Ref<Processor> made = getVandrel()->createProcessor(Str("ColorDisplay"), plat::WindowHandle());
    Ref<ColorDisplay> display = refCast<ColorDisplay>(made);
    inject(display, "col", color(0.0f, 1.0f, 0.0f));
    plat::WindowHandle host = plat::testing::makeWindow(nullptr, plat::ws::child | plat::ws::visible, {0, 0, 12, 6}, parent);
    display->createWindow(host, nullptr);
    pump();
    EXPECT_TRUE(shows(display, plat::rgbPixel(0, 255, 0), 12, 6));
    display->disconnectAll();
}

TEST_F(ColorWidgetsTest, BoxSendsTheColourItHoldsOnEveryPress)
{
    // Connected to an output that never sent anything: still white.
    Ref<ColorBox> box = make<ColorBox>("ColorBox", 20, 12);
    Ref<ConvFeeder> feeder = keep(makeObj<ConvFeeder>());
    connect(feeder, "color", box, "col");
    watch(box, "evCol");
    link();
    click(box, plat::wm::leftButtonDown);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(rgbOf(log[0].token), (std::vector<float>{1.0f, 1.0f, 1.0f}));

    // Red 2.0 shows full red and is sent unchanged, on a press and on a double click.
    feeder->color->emit(color(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(shows(box, plat::rgbPixel(255, 0, 0), 20, 12));
    click(box, plat::wm::leftButtonDown);
    click(box, plat::wm::leftButtonDoubleClick);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(rgbOf(log[1].token), (std::vector<float>{2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(rgbOf(log[2].token), (std::vector<float>{2.0f, 0.0f, 0.0f}));
    EXPECT_NE(log[1].token.get(), log[2].token.get()) << "a new token each time";

    // Unconnected after linking: black.
    Ref<ColorBox> unconnected = make<ColorBox>("ColorBox", 20, 12);
    link();
    log.clear();
    watch(unconnected, "evCol");
    click(unconnected, plat::wm::leftButtonDown);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(rgbOf(log[0].token), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

// --- the colour constant on a page -----------------------------------------------------------------

class ColorConstantTest : public vn::testing::WidgetScreenFixture {
protected:
    ColorConstantTest() : WidgetScreenFixture(plat::Rect{10, 10, 170, 40}) {}
    void watch(const Ref<Processor>& from) { helpers.push_back(probeOutput(from, "val", log)); }
    std::vector<std::string> texts() { return textsOf(log); }
    Log log;
};

TEST_F(ColorConstantTest, EveryTypedCharacterSendsTheColourOfTheTextSoFar)
{
    Ref<ProcessorView> view = place("ColorConstant");
    Ref<ColorConstant> constant = refCast<ColorConstant>(view->getProcessor());
    ASSERT_TRUE(constant && constant->getEditor());
    watch(constant);
    stateMan.startTracking();
    plat::setFocus(constant->getEditor()->handle());
    for (char c : std::string("0 0 255"))
        plat::pressKey(c == ' ' ? plat::vk::space : uint8_t(c));
    pump();
    EXPECT_EQ(texts(), (std::vector<std::string>{"0,0,0", "0,0,0", "0,0,0", "0,0,0", "0,0,2", "0,0,25", "0,0,255"}));
    EXPECT_TRUE(stateMan.modified);
    EXPECT_EQ(std::string(constant->getEditor()->getText().c_str()), "0 0 255") << "the text stays as typed";
    // Clearing the text sends black.
    constant->getEditor()->setText(Str(""));
    EXPECT_EQ(texts(), std::vector<std::string>{"0,0,0"});
}

TEST_F(ColorConstantTest, ARestoredConstantSendsItsColourOnceBeforeItsConnections)
{
    Ref<ProcessorView> view = place("ColorConstant");
    Ref<ColorConstant> constant = refCast<ColorConstant>(view->getProcessor());
    constant->getEditor()->setText(Str("255,128,0"));
    constant->textEdited();
    const Str presentation = view->buildPresentationData();
    const Str stored = view->buildStoredData();

    Ref<ProcessorView> loaded = place(nullptr, &presentation, &stored);
    Ref<ColorConstant> restored = refCast<ColorConstant>(loaded->getProcessor());
    ASSERT_TRUE(restored);
    EXPECT_EQ(std::string(restored->getEditor()->getText().c_str()), "255,128,0");
    Ref<Token> sent = restored->val->getCurrentToken();
    ASSERT_TRUE(sent) << "sent while its project data was applied";
    watch(restored);   // a later connection receives that token
    m_manager->onIdle();
    m_manager->onIdle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].token.get(), sent.get());
    EXPECT_EQ(rgbOf(log[0].token), (std::vector<float>{1.0f, byteToUnit[128], 0.0f}));
}

} // namespace
} // namespace conversion_test
