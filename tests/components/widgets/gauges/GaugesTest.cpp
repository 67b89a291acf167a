// The gauges: bar lengths and colours read back from the pane, the default tokens of a linked
// gauge, and the inputs that do (and do not) make the gauge draw again.
#include "GaugesTestSupport.h"

#include "components/widgets/gauges/Gauges.h"
#include "tests/components/PaletteGolden.h"

#include <cmath>

using namespace gauges_test;

namespace {

const plat::Pixel kGrey = plat::rgbPixel(128, 128, 128);
const plat::Pixel kRed = plat::rgbPixel(255, 0, 0);
const plat::Pixel kWhite = plat::rgbPixel(255, 255, 255);
const plat::Pixel kBlack = plat::rgbPixel(0, 0, 0);

Ref<Token> real(float value) { return Ref<Token>(makeObj<RealVarTk>(value).get()); }
Ref<Token> range(double low, double high) { return Ref<Token>(makeObj<RangeVarTk>(DRange{low, high}).get()); }
Ref<Token> labelStyle(const Col24& back, const Col24& fore)
{
    Ref<LabelStyleTk> made = makeObj<LabelStyleTk>();
    made->backCol = back;
    made->foreCol = fore;
    return Ref<Token>(made.get());
}

class GaugesTest : public WidgetTest {
protected:
    // The bar's extent in pixels as the pane shows it: the count of bar-coloured pixels along
    // the middle row (HGauge) or column (VGauge), checking they form one run at the start edge.
    int32_t shownBar(const Ref<BaseGauge>& gauge, bool horizontal, int32_t w, int32_t h, plat::Pixel bar)
    {
        const int32_t extent = horizontal ? w : h;
        int32_t count = 0;
        for (int32_t i = 0; i < extent; ++i) {
            // i counts from the start edge: left for HGauge, bottom for VGauge.
            plat::Pixel pixel = horizontal ? at(gauge, i, h / 2) : at(gauge, w / 2, h - 1 - i);
            if (pixel == bar) {
                EXPECT_EQ(count, i) << "bar not one run from the start edge";
                ++count;
            }
        }
        return count;
    }
};

TEST_F(GaugesTest, BarLengthsOnThePane)
{
    struct Case {
        const char* type;
        int32_t w, h;
        double low, high;
        float value;
        int32_t length;   // L, not clamped to the pane
        int32_t bar;      // what the pane shows
    };
    const Case cases[] = {
        {"HGauge", 200, 20, 0, 10, 5.0f, 100, 100},
        {"VGauge", 30, 100, 0, 1, 0.25f, 25, 25},
        {"HGauge", 100, 10, 0, 1, 0.0049f, 0, 0},
        {"HGauge", 100, 10, 0, 1, 0.005f, 1, 1},   // 0.4999999888 + 0.5 rounds to 1.0 as a float
        {"HGauge", 60, 10, 0, 10, 15.0f, 90, 60},  // above the range: bar everywhere
        {"VGauge", 10, 60, 0, 10, -5.0f, -30, 0},  // below the range: rest everywhere
        {"HGauge", 80, 10, 3, 3, 100.0f, 40, 40},  // a degenerate range: half the pane
        {"VGauge", 10, 80, 10, 0, 2.5f, 60, 60},   // a reversed range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.value);
        Ref<BaseGauge> gauge = make<BaseGauge>(c.type, c.w, c.h);
        ASSERT_TRUE(gauge);
        inject(gauge, "range", range(c.low, c.high));
        inject(gauge, "val", real(c.value));
        gauge->refresh();
        const bool horizontal = std::string(c.type) == "HGauge";
        EXPECT_EQ(gauge->barLength(horizontal ? c.w : c.h), c.length);
        EXPECT_EQ(shownBar(gauge, horizontal, c.w, c.h, kRed), c.bar);
        // Everything else is the rest colour.
        if (c.bar < (horizontal ? c.w : c.h)) {
            EXPECT_EQ(horizontal ? at(gauge, c.w - 1, 0) : at(gauge, 0, 0), kGrey);
        }
    }
}

TEST_F(GaugesTest, StyleColoursAndTheLinkedDefaults)
{
    Ref<BaseGauge> gauge = make<BaseGauge>("HGauge", 50, 10);
    EXPECT_EQ(gauge->findInput(Str("style"))->isAutoConnecting(), true);
    EXPECT_EQ(gauge->findInput(Str("range"))->isAutoConnecting(), false);
    // Before any token: range [0, 1], value 0, grey rest over the whole pane.
    gauge->refresh();
    EXPECT_EQ(at(gauge, 0, 0), kGrey);
    EXPECT_EQ(at(gauge, 49, 9), kGrey);
    // Linked: the default label style makes the rest white and the bar black.
    link();
    EXPECT_FALSE(gauge->isUpToDate());
    EXPECT_EQ(gauge->storedRange(), (DRange{0.0, 1.0}));
    inject(gauge, "val", real(0.5f));
    gauge->refresh();
    EXPECT_EQ(at(gauge, 0, 5), kBlack);
    EXPECT_EQ(at(gauge, 24, 5), kBlack);
    EXPECT_EQ(at(gauge, 25, 5), kWhite);
    // Another style's colours.
    inject(gauge, "style", labelStyle(Col24(0, 0, 200), Col24(0, 150, 0)));
    gauge->refresh();
    EXPECT_EQ(at(gauge, 10, 5), plat::rgbPixel(0, 150, 0));
    EXPECT_EQ(at(gauge, 40, 5), plat::rgbPixel(0, 0, 200));
}

TEST_F(GaugesTest, OnlyChangesMakeTheGaugeDrawAgain)
{
    Ref<BaseGauge> gauge = make<BaseGauge>("VGauge", 10, 40);
    Ref<Token> style = labelStyle(Col24(1, 2, 3), Col24(4, 5, 6));
    inject(gauge, "style", style);
    inject(gauge, "range", range(0, 4));
    inject(gauge, "val", real(1.0f));
    gauge->refresh();
    ASSERT_TRUE(gauge->isUpToDate());
    EXPECT_EQ(at(gauge, 5, 39), plat::rgbPixel(4, 5, 6));
    EXPECT_EQ(at(gauge, 5, 29), plat::rgbPixel(1, 2, 3));
    struct Step {
        const char* input;
        Ref<Token> token;
        bool redraws;
    };
    const Step steps[] = {
        {"range", range(0, 4), false},
        {"val", real(1.0f), false},
        {"style", style, true},   // a style always counts, even the same one again
        {"range", range(0, 2), true},
        {"range", range(1, 2), true},
        {"val", real(1.5f), true},
        {"val", Ref<Token>(makeObj<TextVarTk>(Str("9")).get()), false},   // another type: dropped
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.input);
        gauge->refresh();
        ASSERT_TRUE(gauge->isUpToDate());
        inject(gauge, step.input, step.token);
        EXPECT_EQ(!gauge->isUpToDate(), step.redraws);
    }
    // Several changes, one drawing with the latest state: range [1, 2], value 1.5: half.
    gauge->refresh();
    EXPECT_EQ(at(gauge, 5, 20), plat::rgbPixel(4, 5, 6));
    EXPECT_EQ(at(gauge, 5, 19), plat::rgbPixel(1, 2, 3));
    // Painting over the pane, then a paint request: drawn again at the next refresh.
    {
        plat::WindowContext context(gauge->getPane());
        context.dc().fillSolidRect({0, 0, 10, 40}, plat::ColorRef(0));
    }
    gauge->refresh();
    EXPECT_EQ(at(gauge, 5, 30), kBlack);   // up to date: nothing drawn
    plat::invalidateRect(gauge->getPane(), nullptr);
    pump();
    EXPECT_FALSE(gauge->isUpToDate());
    gauge->refresh();
    EXPECT_EQ(at(gauge, 5, 30), plat::rgbPixel(4, 5, 6));
}

TEST_F(GaugesTest, HugeValuesStayWithinThirtyTwoBits)
{
    Ref<BaseGauge> gauge = make<BaseGauge>("VGauge", 10, 20);
    inject(gauge, "val", real(1e30f));
    EXPECT_EQ(gauge->barLength(20), 2147483632);
    gauge->refresh();
    EXPECT_EQ(at(gauge, 5, 0), kRed);
    inject(gauge, "val", real(-1e30f));
    EXPECT_EQ(gauge->barLength(20), -2147483632);
    gauge->refresh();
    EXPECT_EQ(at(gauge, 5, 19), kGrey);
}

TEST(GaugesPalette, RowsInPaletteOrderInTwoBlocks)
{
    // The selectors stand among the text-sequence rows; the gauges and icons come last.
    const component_test::GoldenRow selectors[] = {
        {"Text Sequences", "TextSeqSelect", "Select Elements in \"seq\""},
        {"Text Sequences", "TextSeqSelectSorted", "Select Elements in \"seq\" (alphabetically sorted)"},
    };
    const component_test::GoldenRow gaugesAndIcons[] = {
        {"Gauges", "HGauge", "Horizontal Gauge"},
        {"Gauges", "VGauge", "Vertical Gauge"},
        {"Icons", "Icon", "Simple Icon"},
        {"Icons", "MultiIcon", "Multiple Regions Icon"},
        {"Icons", "DicoIcon", "Icon with Dictionary"},
        {"Icons", "DicoMultiIcon", "Multiple Regions Icon with Dictionary"},
    };
    component_test::expectPaletteBlock(selectors);
    component_test::expectPaletteBlock(gaugesAndIcons);
}

} // namespace

namespace {

TEST(GaugesPalette, PortsInOrderWithTheirTokenTypes)
{
    struct Case {
        const char* type;
        std::vector<std::string> inputs;
        std::vector<std::string> outputs;
    };
    const Case cases[] = {
        {"HGauge", {"style:LabelStyleToken", "range:RangeToken", "val:RealToken"}, {}},
        {"VGauge", {"style:LabelStyleToken", "range:RangeToken", "val:RealToken"}, {}},
        {"Icon", {"picture:ColorPicToken"}, {"click:StatelessToken"}},
        {"MultiIcon", {"regions:RegionsToken", "picture:ColorPicToken"}, {"curRegion:TextToken", "select:TextToken"}},
        {"DicoIcon", {"picDico:DicoToken", "picId:TextToken"}, {"click:StatelessToken"}},
        {"DicoMultiIcon", {"regions:RegionsToken", "picDico:DicoToken", "picId:TextToken", "hints:DicoToken"},
         {"curRegion:TextToken", "select:TextToken"}},
        {"TextSeqSelect",
         {"hintId:TextToken", "look:WidgetLookToken", "style:ListBoxStyleToken", "seq:TextSeqToken", "setSel:TextToken"},
         {"selChg:TextToken", "selDoubleClik:TextToken"}},
    };
    component_test::ComponentNetwork network;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Ref<Processor> made = network.add(c.type);
        EXPECT_TRUE(made->isWidget());
        std::vector<std::string> inputs;
        for (InputPort* port : made->inputs)
            inputs.push_back(std::string(port->getName().c_str()) + ":" + port->tokenType->typeName().c_str());
        std::vector<std::string> outputs;
        for (OutputPort* port : made->outputs)
            outputs.push_back(std::string(port->getName().c_str()) + ":" + port->tokenType->typeName().c_str());
        EXPECT_EQ(inputs, c.inputs);
        EXPECT_EQ(outputs, c.outputs);
    }
}

} // namespace
