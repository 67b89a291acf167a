// The button, tab-strip, slider and list-box style makers and the button style details.
#include "StylesTestSupport.h"

#include "core/ColorTables.h"
#include "tokens/ColorTokens.h"
#include "tokens/StyleProxyTokens.h"
#include "tokens/StyleTokens.h"

namespace styles_test {
namespace {

Ref<Token> color(float r, float g, float b) { return token(makeObj<ColorTk>(r, g, b)); }
Ref<Token> integer(int32_t value) { return token(makeObj<IntTk>(value)); }

TEST(ButtonStyleMaker, UnconnectedEmitsTwoStylesOfTheDefaultFont)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("ButtonStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    network.link();
    ASSERT_EQ(probe->seen.size(), 2u);
    for (size_t n = 0; n < 2; ++n) {
        Ref<ButtonStyleTk> style = probe->at<ButtonStyleTk>(n);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->getFont()->getFaceName(), "Arial");
        EXPECT_EQ(style->getFont()->getSize(), 18);
        EXPECT_EQ(style->getForeCol(), Col24(0, 0, 0));
    }
    EXPECT_EQ(probe->at<ButtonStyleTk>(0)->getFont().get(), probe->at<ButtonStyleTk>(1)->getFont().get());
}

TEST(ButtonStyleMaker, WaitsForAFontAndSharesIt)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("ButtonStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    Ref<Feeder> font = feed(network, maker, "font");
    ComponentNetwork::inject(maker, "foreCol", color(0.2f, 0.4f, 0.6f));
    EXPECT_TRUE(probe->seen.empty());
    Ref<FontTk> courier = makeObj<FontTk>(Str("Courier"), 9);
    font->send(token(courier));
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->last<ButtonStyleTk>()->getForeCol(), Col24(51, 102, 153));
    // The same font again: a new style linking that one font.
    font->send(token(courier));
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_NE(probe->at<ButtonStyleTk>(0).get(), probe->at<ButtonStyleTk>(1).get());
    EXPECT_EQ(probe->at<ButtonStyleTk>(1)->getFont().get(), static_cast<IFontDef*>(courier.get()));
    // Components clamp: 1.5 gives 255, -0.25 gives 0, 0.5 gives 128.
    ComponentNetwork::inject(maker, "foreCol", color(1.5f, -0.25f, 0.5f));
    EXPECT_EQ(probe->last<ButtonStyleTk>()->getForeCol(), Col24(255, 0, 128));
}

TEST(ButtonStyleDetails, TakesAnyButtonStyleApartColourFirst)
{
    ComponentNetwork network;
    Ref<Processor> details = network.add("ButtonStyleDetails");
    Ref<Probe> colors = watch(network, details, "foreCol");
    Ref<Probe> fonts = watch(network, details, "font");
    Ref<FontTk> font = makeObj<FontTk>(Str("Courier"), 9);
    Ref<ButtonStyleTk> style = makeObj<ButtonStyleTk>(Ref<IFontDef>(font.get()), Col24(255, 128, 0));
    ComponentNetwork::inject(details, "style", token(style));
    ASSERT_EQ(colors->seen.size(), 1u);
    ASSERT_EQ(fonts->seen.size(), 1u);
    float rgb[3] = {};
    colors->last<ColorTk>()->getRGB(rgb);
    EXPECT_EQ(rgb[0], 1.0f);
    EXPECT_EQ(rgb[1], byteToUnit[128]);
    EXPECT_EQ(rgb[2], 0.0f);
    EXPECT_EQ(fonts->seen.back().get(), static_cast<Token*>(font.get()));   // the very font

    // A proxy is taken apart the same way.
    ComponentNetwork::inject(details, "style", token(makeObj<ButtonStyleProxyTk>(Ref<IButtonStyle>(style.get()))));
    EXPECT_EQ(fonts->seen.back().get(), static_cast<Token*>(font.get()));
    EXPECT_EQ(colors->last<ColorTk>()->toCol24(), Col24(255, 128, 0));

    // Its own default: the parts of the default button style.
    ComponentNetwork linked;
    Ref<Processor> unconnected = linked.add("ButtonStyleDetails");
    Ref<Probe> defaultFont = watch(linked, unconnected, "font");
    linked.link();
    ASSERT_EQ(defaultFont->seen.size(), 1u);
    EXPECT_EQ(refCast<FontToken>(defaultFont->seen[0])->getSize(), 18);
}

TEST(TabStripStyleMaker, UnconnectedEmitsFiveStylesAndClampsItsIntegers)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("TabStripStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    network.link();
    ASSERT_EQ(probe->seen.size(), 5u);
    Ref<TabStripStyleTk> first = probe->at<TabStripStyleTk>(0);
    EXPECT_EQ(first->getMagStep(), 0);
    EXPECT_EQ(first->getBevel(), 0);
    EXPECT_FALSE(first->isJustified());
    Ref<TabStripStyleTk> last = probe->at<TabStripStyleTk>(4);
    EXPECT_EQ(last->getFont()->getFaceName(), "Arial");
    EXPECT_EQ(last->getTextCol(), Col24(0, 0, 0));
    EXPECT_EQ(last->getMagStep(), 2);
    EXPECT_EQ(last->getBevel(), 2);
    EXPECT_TRUE(last->isJustified());

    struct Case {
        const char* input;
        int32_t value;
        int32_t magStep;
        int32_t bevel;
    };
    const Case cases[] = {{"magnify", 25, 10, 2}, {"bevel", -3, 10, 0}, {"magnify", 10, 10, 0}, {"bevel", 0, 10, 0},
                          {"magnify", -1, 0, 0},  {"bevel", 7, 0, 7}};
    for (const Case& each : cases) {
        ComponentNetwork::inject(maker, each.input, integer(each.value));
        EXPECT_EQ(probe->last<TabStripStyleTk>()->getMagStep(), each.magStep) << each.input << " " << each.value;
        EXPECT_EQ(probe->last<TabStripStyleTk>()->getBevel(), each.bevel) << each.input << " " << each.value;
    }
    ComponentNetwork::inject(maker, "textCol", color(0.2f, 0.4f, 0.6f));
    EXPECT_EQ(probe->last<TabStripStyleTk>()->getTextCol(), Col24(51, 102, 153));
    ComponentNetwork::inject(maker, "textCol", color(1.5f, -0.25f, 1.0f));
    EXPECT_EQ(probe->last<TabStripStyleTk>()->getTextCol(), Col24(255, 0, 255));
}

TEST(TabStripStyleMaker, ValuesBeforeAFontWaitAndConnectedInputsGetNoDefault)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("TabStripStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    Ref<Feeder> font = feed(network, maker, "font");
    feed(network, maker, "magnify");   // connected, silent: keeps 0, not the default 2
    network.link();
    ComponentNetwork::inject(maker, "bevel", integer(4));
    ComponentNetwork::inject(maker, "textCol", color(1, 0, 0));
    EXPECT_TRUE(probe->seen.empty());
    Ref<FontTk> arial = makeObj<FontTk>(Str("Arial"), 12);
    font->send(token(arial));
    ASSERT_EQ(probe->seen.size(), 1u);
    Ref<TabStripStyleTk> style = probe->last<TabStripStyleTk>();
    EXPECT_EQ(style->getMagStep(), 0);
    EXPECT_EQ(style->getBevel(), 4);
    EXPECT_TRUE(style->isJustified());
    EXPECT_EQ(style->getTextCol(), Col24(255, 0, 0));
    font->send(token(arial));
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_NE(probe->at<TabStripStyleTk>(0).get(), probe->at<TabStripStyleTk>(1).get());
    EXPECT_EQ(probe->at<TabStripStyleTk>(1)->getFont().get(), static_cast<IFontDef*>(arial.get()));
}

TEST(SliderStyleMaker, DefaultsAndKnobWidthClamps)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("SliderStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    network.link();
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->at<StdSliderStyleTk>(0)->getBorderStyle()->getName(), "None");
    EXPECT_EQ(probe->at<StdSliderStyleTk>(0)->knobWidth.get(), 0);
    EXPECT_EQ(probe->at<StdSliderStyleTk>(1)->knobWidth.get(), 20);
    for (auto [given, kept] : {std::pair{3, 6}, {-7, 6}, {6, 6}, {1000, 1000}, {5000, 1000}}) {
        ComponentNetwork::inject(maker, "knobWidth", integer(given));
        EXPECT_EQ(probe->last<StdSliderStyleTk>()->knobWidth.get(), kept) << given;
    }
    // The same border style twice: two styles linking that one object.
    Ref<BorderStyleVarTk> border = makeObj<BorderStyleVarTk>(Str("ClientEdge"));
    ComponentNetwork::inject(maker, "border", token(border));
    ComponentNetwork::inject(maker, "border", token(border));
    Ref<StdSliderStyleTk> last = probe->last<StdSliderStyleTk>();
    EXPECT_NE(probe->seen[probe->seen.size() - 2].get(), static_cast<Token*>(last.get()));
    EXPECT_EQ(last->getBorderStyle().get(), border->getBorderStyle().get());
    EXPECT_EQ(probe->at<StdSliderStyleTk>(probe->seen.size() - 2)->getBorderStyle().get(), last->getBorderStyle().get());
}

TEST(SliderStyleMaker, KnobWidthBeforeABorderStyleWaits)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("SliderStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    Ref<Feeder> border = feed(network, maker, "border");
    ComponentNetwork::inject(maker, "knobWidth", integer(40));
    EXPECT_TRUE(probe->seen.empty());
    border->send(token(makeObj<BorderStyleVarTk>(Str("Frame"))));
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->last<StdSliderStyleTk>()->knobWidth.get(), 40);
}

TEST(ListBoxStyleMaker, FrameAndSansSerifByDefaultAndBothRequired)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("ListBoxStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    network.link();
    ASSERT_EQ(probe->seen.size(), 1u);
    Ref<ListBoxStyleTk> style = probe->last<ListBoxStyleTk>();
    EXPECT_EQ(style->getBorderStyle()->getName(), "Frame");
    Ref<IFontDef> font = style->getFont();
    EXPECT_EQ(font->getFaceName(), "MS Sans Serif");
    EXPECT_EQ(font->getSize(), 14);
    EXPECT_FALSE(font->isBold() || font->isItalic() || font->isUnderline() || font->isStrikeThrough());

    ComponentNetwork waiting;
    Ref<Processor> second = waiting.add("ListBoxStyleMaker");
    Ref<Probe> seen = watch(waiting, second, "style");
    Ref<Feeder> border = feed(waiting, second, "border");
    Ref<FontTk> courier = makeObj<FontTk>(Str("Courier"), 9);
    ComponentNetwork::inject(second, "font", token(courier));
    EXPECT_TRUE(seen->seen.empty());
    border->send(token(makeObj<BorderStyleVarTk>(Str("None"))));
    ASSERT_EQ(seen->seen.size(), 1u);
    EXPECT_EQ(seen->last<ListBoxStyleTk>()->getFont().get(), static_cast<IFontDef*>(courier.get()));
}

} // namespace
} // namespace styles_test
