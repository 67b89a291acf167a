// Widgets on a page drawn with the styles and looks that networks of makers give them: for each
// widget kind the maker's output is wired to the widget's input, and the pixels show the frame,
// colours, positioner and shades the makers were given.
#include "StylesTestSupport.h"

#include "components/styles/WidgetLooks.h"
#include "components/widgets/sliders/Sliders.h"
#include "core/ColorMath.h"
#include "tokens/SequenceTokens.h"
#include "tests/components/widgets/WidgetScreenFixture.h"
#include "tests/components/widgets/labels/LabelsTestSupport.h"

#include <memory>

namespace styles_test {
namespace {

using labels_test::countPixels;
using labels_test::pixelAt;

// Colours whose fractions give whole bytes.
Ref<Token> color(const Col24& bytes)
{
    return token(makeObj<ColorTk>(bytes.red / 255.0f, bytes.green / 255.0f, bytes.blue / 255.0f));
}
Ref<Token> integer(int32_t value) { return token(makeObj<IntTk>(value)); }

constexpr Col24 kRed{255, 0, 0};
constexpr Col24 kGreen{0, 102, 0};
constexpr Col24 kBlue{0, 0, 255};
constexpr Col24 kOlive{102, 153, 51};
constexpr Col24 kPaper{255, 204, 153};

// Controls of 100 x 40 on an edited page, and the makers of the test in a network of their own.
class StyledWidgetsTest : public vn::testing::WidgetScreenFixture {
protected:
    StyledWidgetsTest() : WidgetScreenFixture(plat::Rect{10, 10, 110, 50}) {}
    void TearDown() override
    {
        network.reset();
        WidgetScreenFixture::TearDown();
    }
    Ref<Processor> maker(const char* type) { return network->add(type); }
    Ref<Processor> widget(const char* type)
    {
        Ref<Processor> made = refCast<Processor>(place(type)->getProcessor());
        EXPECT_TRUE(made) << type;
        return made;
    }
    void wire(const Ref<Processor>& from, const char* output, const Ref<Processor>& to, const char* input)
    {
        ASSERT_TRUE(vn::testing::wire(from->findOutput(Str(output)), to->findInput(Str(input))))
            << output << " -> " << input;
    }
    // The makers are linked first, then the widget takes the defaults of its unwired inputs.
    void link(const Ref<Processor>& shown)
    {
        network->link();
        shown->feedDefaultTokens();
        pump();
    }
    static void send(const Ref<Processor>& to, const char* input, const Ref<Token>& value)
    {
        ComponentNetwork::inject(to, input, value);
    }
    // A refresh pass of the widget (it draws its frame then), and the paints it asked for.
    void refresh(const Ref<Processor>& shown)
    {
        if (IRefreshable* refreshable = dynamic_cast<IRefreshable*>(shown.get()))
            refreshable->refresh();
        pump();
    }
    plat::WindowHandle host() const { return hosts.back()->handle(); }
    plat::Pixel at(int32_t x, int32_t y) const { return pixelAt(host(), {x, y}); }

    std::unique_ptr<ComponentNetwork> network = std::make_unique<ComponentNetwork>();
};

// The five shades of the look a look maker emitted.
struct Shades {
    Col24 face, darkShadow, shadow, light, highlight;
};
Shades shadesOf(const Ref<Probe>& looks)
{
    Shades shades;
    Ref<IWidgetLook> look = looks->last<WidgetLookToken>()->getLook();
    look->getColors(shades.face, shades.darkShadow, shades.shadow, shades.light, shades.highlight);
    return shades;
}

TEST_F(StyledWidgetsTest, LabelFramedColouredAndPlacedByItsMakers)
{
    Ref<Processor> frame = maker("FrameMaker");
    Ref<Processor> floating = maker("FloatingPos");
    Ref<Processor> styles = maker("LabelStyleMaker");
    wire(frame, "border", styles, "border");
    wire(floating, "pos", styles, "hPos");
    Ref<Processor> label = widget("Label");
    wire(styles, "style", label, "style");
    link(label);
    send(label, "caption", token(makeObj<TextTk>(Str("ii"))));
    send(frame, "col", color(kRed));
    send(frame, "width", integer(2));
    send(styles, "backCol", color(kPaper));
    send(styles, "foreCol", color(kBlue));
    refresh(label);

    // Two red rings, then the background; the caption in the text colour at the start.
    for (plat::Point ring : {plat::Point{0, 0}, plat::Point{1, 1}, plat::Point{99, 39}, plat::Point{98, 20}})
        EXPECT_EQ(at(ring.x, ring.y), pixelOf(kRed)) << ring.x << "," << ring.y;
    EXPECT_EQ(at(2, 2), pixelOf(kPaper));
    EXPECT_EQ(at(97, 37), pixelOf(kPaper));
    EXPECT_GT(countPixels(host(), kBlue, {0, 0, 50, 40}), 0);
    EXPECT_EQ(countPixels(host(), kBlue, {50, 0, 100, 40}), 0);

    // The floating positioner at the end puts the caption at the end.
    send(floating, "ratio", token(makeObj<RealTk>(1.0f)));
    refresh(label);
    EXPECT_EQ(countPixels(host(), kBlue, {0, 0, 50, 40}), 0);
    EXPECT_GT(countPixels(host(), kBlue, {50, 0, 100, 40}), 0);
    EXPECT_EQ(at(0, 0), pixelOf(kRed));
}

TEST_F(StyledWidgetsTest, ButtonInTheLookAndCaptionColourOfItsMakers)
{
    Ref<Processor> looks = maker("WidgetLookMaker");
    Ref<Processor> styles = maker("ButtonStyleMaker");
    Ref<Probe> made = watch(*network, looks, "look");
    Ref<Processor> button = widget("Button");
    wire(looks, "look", button, "look");
    wire(styles, "style", button, "style");
    link(button);
    send(button, "caption", token(makeObj<TextTk>(Str("Go"))));
    send(looks, "baseCol", color(kOlive));
    send(styles, "foreCol", color(kBlue));
    refresh(button);

    const Shades shades = shadesOf(made);
    ASSERT_EQ(shades.face, kOlive);
    EXPECT_EQ(at(0, 0), pixelOf(shades.highlight));
    EXPECT_EQ(at(99, 39), pixelOf(shades.darkShadow));
    EXPECT_EQ(at(1, 1), pixelOf(shades.light));
    EXPECT_EQ(at(98, 38), pixelOf(shades.shadow));
    EXPECT_EQ(at(3, 3), pixelOf(kOlive));
    EXPECT_GT(countPixels(host(), kBlue), 0);
}

TEST_F(StyledWidgetsTest, EditorFramedAndFilledByItsMakers)
{
    Ref<Processor> frame = maker("FrameMaker");
    Ref<Processor> styles = maker("EditStyleMaker");
    wire(frame, "border", styles, "border");
    Ref<Processor> editor = widget("TextEdit");
    wire(styles, "style", editor, "style");
    link(editor);
    send(frame, "col", color(kGreen));
    send(frame, "width", integer(3));
    send(styles, "backCol", color(kPaper));
    refresh(editor);

    for (int32_t ring = 0; ring < 3; ++ring) {
        EXPECT_EQ(at(ring, ring), pixelOf(kGreen)) << ring;
        EXPECT_EQ(at(99 - ring, 39 - ring), pixelOf(kGreen)) << ring;
    }
    EXPECT_EQ(at(3, 3), pixelOf(kPaper));
    EXPECT_EQ(at(96, 36), pixelOf(kPaper));
}

TEST_F(StyledWidgetsTest, ListBoxInTheOpenFrameAndLookOfItsMakers)
{
    Ref<Processor> looks = maker("WidgetLookMaker");
    Ref<Processor> frame = maker("OpenFrameMaker");
    Ref<Processor> styles = maker("ListBoxStyleMaker");
    Ref<Probe> made = watch(*network, looks, "look");
    wire(frame, "border", styles, "border");
    Ref<Processor> list = widget("TextSeqSelect");
    wire(looks, "look", list, "look");
    wire(styles, "style", list, "style");
    link(list);
    send(looks, "baseCol", color(kOlive));
    send(frame, "openEdge", token(makeObj<PlacementVarTk>(Str("Left"))));
    refresh(list);

    // The outer ring: highlight on top, the face on the open left side, dark shadow below and
    // on the right; the inner ring: the face on top and on the left, shadow below.
    const Shades shades = shadesOf(made);
    EXPECT_EQ(at(50, 0), pixelOf(shades.highlight));
    EXPECT_EQ(at(0, 20), pixelOf(shades.face));
    EXPECT_EQ(at(50, 39), pixelOf(shades.darkShadow));
    EXPECT_EQ(at(99, 20), pixelOf(shades.darkShadow));
    EXPECT_EQ(at(50, 1), pixelOf(shades.face));
    EXPECT_EQ(at(1, 20), pixelOf(shades.face));
    EXPECT_EQ(at(50, 38), pixelOf(shades.shadow));
    EXPECT_EQ(at(98, 20), pixelOf(shades.shadow));
}

TEST_F(StyledWidgetsTest, SliderFramedByItsMakerWithTheBarAndKnobLooksOfItsMakers)
{
    Ref<Processor> frame = maker("FrameMaker");
    Ref<Processor> styles = maker("SliderStyleMaker");
    Ref<Processor> barLooks = maker("WidgetLookMaker");
    Ref<Processor> knobLooks = maker("WidgetLookMaker");
    Ref<Probe> bars = watch(*network, barLooks, "look");
    Ref<Probe> knobs = watch(*network, knobLooks, "look");
    wire(frame, "border", styles, "border");
    Ref<Processor> slider = widget("HSlider");
    refCast<BaseSlider>(slider)->onResize();   // as the control does when its window is sized
    wire(styles, "style", slider, "style");
    wire(barLooks, "look", slider, "look");
    wire(knobLooks, "look", slider, "knobLook");
    link(slider);
    send(frame, "col", color(kRed));
    send(frame, "width", integer(2));
    send(styles, "knobWidth", integer(30));
    send(barLooks, "baseCol", color(kPaper));
    send(knobLooks, "baseCol", color(kOlive));
    refresh(slider);

    // The red rings, then the knob of 30 pixels at the start in the knob look and the rest of
    // the bar in the mix of the bar look's face and highlight.
    EXPECT_EQ(at(0, 0), pixelOf(kRed));
    EXPECT_EQ(at(1, 38), pixelOf(kRed));
    const Shades knob = shadesOf(knobs);
    ASSERT_EQ(knob.face, kOlive);
    EXPECT_EQ(at(2, 2), pixelOf(knob.light));
    EXPECT_EQ(at(3, 3), pixelOf(knob.highlight));
    EXPECT_EQ(at(31, 20), pixelOf(knob.darkShadow));
    EXPECT_EQ(at(17, 20), pixelOf(kOlive));
    EXPECT_NE(at(33, 20), pixelOf(kOlive));
    const Shades bar = shadesOf(bars);
    Col24 mixed;
    mixCol24(&mixed, bar.face, bar.highlight, 0.5f);
    EXPECT_EQ(at(60, 20), pixelOf(mixed));
    EXPECT_EQ(at(97, 37), pixelOf(mixed));
}

TEST_F(StyledWidgetsTest, TabStripInTheCaptionColourAndLookOfItsMakers)
{
    Ref<Processor> looks = maker("WidgetLookMaker");
    Ref<Processor> styles = maker("TabStripStyleMaker");
    Ref<Probe> made = watch(*network, looks, "look");
    Ref<Processor> strip = widget("TabStrip");
    wire(looks, "look", strip, "look");
    wire(styles, "style", strip, "style");
    link(strip);
    send(strip, "captions", token(makeObj<TextSeqTk>(labels_test::texts({"Ab", "Cd"}))));
    send(looks, "baseCol", color(kOlive));
    send(styles, "textCol", color(kBlue));
    refresh(strip);

    const Shades shades = shadesOf(made);
    ASSERT_EQ(shades.face, kOlive);
    EXPECT_GT(countPixels(host(), kBlue), 0);
    EXPECT_GT(countPixels(host(), shades.face), 0);
    EXPECT_GT(countPixels(host(), shades.highlight), 0);
    EXPECT_GT(countPixels(host(), shades.darkShadow), 0);

    // Another caption colour reaches the strip: none of the first is left.
    send(styles, "textCol", color(kRed));
    refresh(strip);
    EXPECT_EQ(countPixels(host(), kBlue), 0);
    EXPECT_GT(countPixels(host(), kRed), 0);
}

} // namespace
} // namespace styles_test
