// The sliders: their palette rows and ports, the value sent on pos through the range mapping
// (reversed, degenerate and narrow ranges, repeated values), the knob moved by synthetic
// presses, drags and double clicks, which changes mark the control modified, the knob
// position kept with the control and sent again when the restored control is linked, and the
// bar painted only by the refresh, inside its style's frame.
#include "SlidersTestSupport.h"

#include "components/PaletteGolden.h"
#include "components/styles/BorderStyles.h"
#include "core/Vandrel.h"
#include "tokens/Sequences.h"

using namespace sliders_test;

namespace {

using component_test::portsOf;

TEST(SlidersPalette, RowsInPaletteOrderAsOneBlock)
{
    const component_test::GoldenRow golden[] = {
        {"Sliders", "HSlider", "Horizontal Slider"},
        {"Sliders", "VSlider", "Vertical Slider"},
    };
    component_test::expectPaletteBlock(golden);
}

TEST(SlidersPalette, PortsDefaultsAndAbstractBase)
{
    const std::vector<std::string> ports = {
        "in hintId:TextToken",     "in look:WidgetLookToken", "in knobLook:WidgetLookToken",
        "in style:SliderStyleToken", "in range:RangeToken",     "in reversed:BooleanToken",
        "in setPos:RealToken (event)", "out pos:RealToken",
    };
    for (const char* type : {"HSlider", "VSlider"}) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << type;
        EXPECT_EQ(portsOf(*made), ports) << type;
        for (InputPort* input : made->inputs) {
            const std::string name = input->getName().c_str();
            EXPECT_EQ(input->isAutoConnecting(), name == "look" || name == "knobLook" || name == "style") << name;
            EXPECT_TRUE(input->getDefaultToken()) << name;
        }
        auto* range = dynamic_cast<RangeToken*>(made->findInput(Str("range"))->getDefaultToken().get());
        ASSERT_TRUE(range);
        EXPECT_EQ(range->getValue(), (DRange{0.0, 1.0}));
        EXPECT_TRUE(dynamic_cast<SliderStyleDefaultTk*>(made->findInput(Str("style"))->getDefaultToken().get()));
        EXPECT_TRUE(made->isWidget());
        EXPECT_FALSE(made->canTakeFocus());
        Ref<SliderPD> data = refCast<SliderPD>(made->getProjectData());
        ASSERT_TRUE(data) << type;
        EXPECT_EQ(data->value.get(), 0.0f);
        made->disconnectAll();
    }
    Ref<Processor> base = getVandrel()->createProcessor(Str("BaseSlider"), plat::WindowHandle());
    EXPECT_TRUE(!base || base->isDummy());
    Ref<SliderPD> record = refCast<SliderPD>(createObjOfType("SliderPD"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->value.get(), 0.0f);
}

class SliderTest : public SliderFixture {};

// One input after another; each step's emissions on pos and the knob position afterwards.
struct Step {
    const char* input;   // "range", "reversed" or "setPos"
    double first;        // the range's minimum, the flag (0 or 1) or the value
    double second;       // the range's maximum
    std::vector<float> emitted;
    float knob;
};

struct MappingCase {
    const char* name;
    std::vector<Step> steps;
};

const MappingCase s_mappingCases[] = {
    {"reversed only mirrors the value",
     {{"range", 0, 100, {0.0f}, 0.0f}, {"reversed", 1, 0, {100.0f}, 0.0f}, {"reversed", 0, 0, {0.0f}, 0.0f}}},
    {"values beyond the range put the knob at the end, once",
     {{"range", 0, 100, {0.0f}, 0.0f}, {"setPos", 150, 0, {100.0f}, 1.0f}, {"setPos", 150, 0, {}, 1.0f},
      {"setPos", -3, 0, {0.0f}, 0.0f}}},
    {"setPos on a reversed slider",
     {{"range", 0, 100, {0.0f}, 0.0f}, {"reversed", 1, 0, {100.0f}, 0.0f}, {"setPos", 25, 0, {25.0f}, 0.75f}}},
    {"an equal range still emits and leaves the knob",
     {{"setPos", 0.4, 0, {0.4f}, 0.4f}, {"range", 0, 1, {0.4f}, 0.4f}, {"range", 0, 10, {4.0f}, 0.4f}}},
    {"a range of zero width maps every position to its value and back to the middle",
     {{"range", 5, 5, {5.0f}, 0.0f}, {"setPos", 7, 0, {5.0f}, 0.5f}, {"setPos", 3, 0, {}, 0.5f}}},
    {"a narrow range maps linearly",
     {{"range", 0, 0.5, {0.0f}, 0.0f}, {"setPos", 0.125, 0, {0.125f}, 0.25f}, {"setPos", 0.25, 0, {0.25f}, 0.5f},
      {"setPos", 0.5, 0, {0.5f}, 1.0f}}},
    {"a range given high bound first",
     {{"range", 10, 0, {10.0f}, 0.0f}, {"setPos", 2.5, 0, {2.5f}, 0.75f}}},
};

TEST_F(SliderTest, ValuesThroughTheRangeMapping)
{
    for (const MappingCase& c : s_mappingCases) {
        for (const char* type : {"HSlider", "VSlider"}) {
            SCOPED_TRACE(std::string(c.name) + " / " + type);
            Ref<BaseSlider> slider = placeSlider(type);
            ASSERT_TRUE(slider);
            int index = 0;
            for (const Step& step : c.steps) {
                SCOPED_TRACE(index++);
                if (std::string(step.input) == "range")
                    inject(slider, "range", rangeToken(step.first, step.second));
                else if (std::string(step.input) == "reversed")
                    inject(slider, "reversed", Ref<Token>(makeObj<BoolTk>(step.first != 0).get()));
                else
                    inject(slider, "setPos", Ref<Token>(makeObj<RealTk>(float(step.first)).get()));
                expectValues(recorder->take(), step.emitted);
                EXPECT_FLOAT_EQ(knob(slider), step.knob);
                EXPECT_FLOAT_EQ(slider->pd->value.get(), step.knob);
            }
            slider->disconnectAll();
        }
    }
}

TEST_F(SliderTest, DraggingTheKnobOfAHorizontalSlider)
{
    Ref<BaseSlider> slider = placeSlider("HSlider");
    ASSERT_TRUE(slider);
    inject(slider, "range", rangeToken(0, 100));
    recorder->take();
    stateMan.startTracking();

    mouse(slider, {10, 10}, plat::Press::Down);   // on the knob at the left end
    EXPECT_TRUE(getVandrel()->isMouseTracking()) << "no hover help while dragging";
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_FALSE(stateMan.modified);
    moveTo(slider, {60, 3});   // 50 of 100 pixels of travel to the right
    EXPECT_EQ(recorder->take(), (std::vector<float>{50.0f}));
    EXPECT_TRUE(stateMan.modified);
    moveTo(slider, {60, 15});   // across the axis: no change
    EXPECT_TRUE(recorder->take().empty());
    moveTo(slider, {500, 10});
    EXPECT_EQ(recorder->take(), (std::vector<float>{100.0f}));
    moveTo(slider, {-500, 10});
    EXPECT_EQ(recorder->take(), (std::vector<float>{0.0f}));
    mouse(slider, {-500, 10}, plat::Press::Up);
    EXPECT_FALSE(getVandrel()->isMouseTracking());
    moveTo(slider, {60, 10});   // no drag any more
    EXPECT_TRUE(recorder->take().empty());
}

TEST_F(SliderTest, DraggingAVerticalKnobUpwardsIncreasesTheValue)
{
    Ref<BaseSlider> slider = placeSlider("VSlider");
    ASSERT_TRUE(slider);
    inject(slider, "range", rangeToken(0, 100));
    recorder->take();
    mouse(slider, {10, 110}, plat::Press::Down);   // the knob at the bottom end
    moveTo(slider, {10, 85});
    EXPECT_EQ(recorder->take(), (std::vector<float>{25.0f}));
    EXPECT_FLOAT_EQ(knob(slider), 0.25f);
    mouse(slider, {10, 85}, plat::Press::Up);

    // Reversed, the same drag makes the value fall.
    inject(slider, "reversed", Ref<Token>(makeObj<BoolTk>(true).get()));
    EXPECT_EQ(recorder->take(), (std::vector<float>{75.0f}));
    mouse(slider, {10, 85}, plat::Press::Down);
    moveTo(slider, {10, 60});
    EXPECT_EQ(recorder->take(), (std::vector<float>{50.0f}));
    mouse(slider, {10, 60}, plat::Press::Up);
}

TEST_F(SliderTest, PressBesideTheKnobDoesNothingDoubleClickCentresTheKnob)
{
    Ref<BaseSlider> slider = placeSlider("HSlider");
    ASSERT_TRUE(slider);
    inject(slider, "range", rangeToken(0, 100));
    recorder->take();
    stateMan.startTracking();

    mouse(slider, {80, 10}, plat::Press::Down);
    EXPECT_FALSE(getVandrel()->isMouseTracking());
    moveTo(slider, {100, 10});
    mouse(slider, {100, 10}, plat::Press::Up);
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_FLOAT_EQ(knob(slider), 0.0f);
    EXPECT_FALSE(stateMan.modified);

    // The knob's centre travels from x 10 to x 110.
    doubleClick(slider, {60, 10});
    EXPECT_EQ(recorder->take(), (std::vector<float>{50.0f}));
    EXPECT_FLOAT_EQ(knob(slider), 0.5f);
    EXPECT_TRUE(stateMan.modified);

    Ref<BaseSlider> vertical = placeSlider("VSlider");
    ASSERT_TRUE(vertical);
    doubleClick(vertical, {10, 35});   // a quarter of the way down from the top end
    EXPECT_EQ(recorder->take(), (std::vector<float>{0.75f}));
}

TEST_F(SliderTest, OnlyKnobMovesMarkTheControlModified)
{
    struct Case {
        const char* input;
        Ref<Token> token;
        bool marks;
    };
    const Case cases[] = {
        {"range", rangeToken(0, 100), false},
        {"reversed", Ref<Token>(makeObj<BoolTk>(true).get()), false},
        {"look", Ref<Token>(makeObj<WidgetLookDefaultTk>().get()), false},
        {"knobLook", Ref<Token>(makeObj<WidgetLookDefaultTk>().get()), false},
        {"style", Ref<Token>(makeObj<SliderStyleDefaultTk>().get()), false},
        {"setPos", Ref<Token>(makeObj<RealTk>(0.0f).get()), false},   // the knob stays
        {"setPos", Ref<Token>(makeObj<RealTk>(0.5f).get()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Ref<BaseSlider> slider = placeSlider("HSlider");
        ASSERT_TRUE(slider);
        inject(slider, c.input, c.token);
        EXPECT_EQ(stateMan.modified, c.marks);
        slider->disconnectAll();
    }
}

TEST_F(SliderTest, OnlyTheRefreshPaintsTheBarInsideTheStylesFrame)
{
    Ref<BaseSlider> slider = placeSlider("HSlider");
    ASSERT_TRUE(slider);
    inject(slider, "look", Ref<Token>(makeObj<WidgetLookDefaultTk>().get()));
    inject(slider, "knobLook", Ref<Token>(makeObj<WidgetLookDefaultTk>().get()));
    Ref<IBorderStyle> frame(makeObj<FrameBorderStyle>(2, Col24(200, 0, 0)).get());
    Ref<StdSliderStyleTk> style = makeObj<StdSliderStyleTk>(frame, 20);
    inject(slider, "style", Ref<Token>(style.get()));
    EXPECT_EQ(slider->curStyle.get(), static_cast<ISliderStyle*>(style.get()));
    EXPECT_TRUE(recorder->take().empty()) << "looks and styles send nothing";

    // The bar lies inside the two rings of the frame: 116 x 16 pixels, 96 of knob travel.
    plat::Rect host;
    plat::Rect inner;
    plat::windowRect(hosts.back()->handle(), host);
    plat::windowRect(bar(slider), inner);
    EXPECT_EQ((plat::Rect{inner.left - host.left, inner.top - host.top, inner.right - host.left, inner.bottom - host.top}),
              (plat::Rect{2, 2, 118, 18}));

    slider->refresh();
    EXPECT_EQ(vn::testing::shownPixel(hosts.back()->handle(), {0, 0}), plat::rgbPixel(200, 0, 0));
    EXPECT_EQ(vn::testing::shownPixel(hosts.back()->handle(), {119, 19}), plat::rgbPixel(200, 0, 0));
    const plat::Pixel knobFace = vn::testing::shownPixel(bar(slider), {10, 8});
    const plat::Pixel track = vn::testing::shownPixel(bar(slider), {58, 8});
    ASSERT_NE(knobFace, track);

    inject(slider, "setPos", Ref<Token>(makeObj<RealTk>(0.5f).get()));   // knob columns 48 .. 67
    EXPECT_EQ(recorder->take(), (std::vector<float>{0.5f}));
    EXPECT_EQ(vn::testing::shownPixel(bar(slider), {58, 8}), track) << "the handler leaves the painting to the refresh";
    slider->refresh();
    EXPECT_EQ(vn::testing::shownPixel(bar(slider), {58, 8}), knobFace);
    EXPECT_EQ(vn::testing::shownPixel(bar(slider), {10, 8}), track);
}

TEST_F(SliderTest, KnobPositionIsKeptAndSentAgainWhenTheRestoredControlIsLinked)
{
    Ref<ProcessorView> view = place("HSlider");
    Ref<BaseSlider> slider = refCast<BaseSlider>(view->getProcessor());
    ASSERT_TRUE(slider);
    inject(slider, "setPos", Ref<Token>(makeObj<RealTk>(0.3f).get()));
    slider->range->setDefaultToken(Ref<Token>(makeObj<RangeVarTk>(DRange{0.0, 100.0}).get()));
    const Str stored = view->buildStoredData();
    EXPECT_NE(std::string(stored.c_str()).find("SliderPD"), std::string::npos);
    const Str presentation = view->buildPresentationData();

    ide_test::FakeStateMan restoredState;
    Ref<ProcessorView> loaded = loadView(screen, presentation, stored, &restoredState, {10, 60, 130, 80});
    Ref<BaseSlider> restored = refCast<BaseSlider>(loaded->getProcessor());
    ASSERT_TRUE(restored);
    EXPECT_FLOAT_EQ(knob(restored), 0.3f) << "the knob moves at once";
    EXPECT_FLOAT_EQ(restored->pd->value.get(), 0.3f);
    vn::testing::wire(restored->pos, recorder->value);
    EXPECT_TRUE(recorder->take().empty()) << "the restore itself sends nothing";

    // The link stages: range and reversed each send the value; what the outputs send while the
    // default tokens go in reaches the network at the stage's end, each output's latest once.
    m_manager->onIdle();
    expectValues(recorder->take(), {30.0f});
    EXPECT_FALSE(restoredState.modified);
}

TEST_F(SliderTest, ProjectDataOfAnotherKindAndAMissingWindow)
{
    Ref<BaseSlider> slider = placeSlider("HSlider");
    ASSERT_TRUE(slider);
    Ref<SliderPD> own(slider->pd.get());
    slider->setProjectData(Ref<Obj>(makeObj<TextElt>(Str("0.5")).get()));
    EXPECT_EQ(slider->pd.get(), own.get());
    EXPECT_FLOAT_EQ(knob(slider), 0.0f);
    EXPECT_TRUE(recorder->take().empty());

    // No window: the data is taken over, setPos moves nothing and sends nothing.
    Ref<Processor> bare = getVandrel()->createProcessor(Str("VSlider"), plat::WindowHandle());
    Ref<BaseSlider> windowless = refCast<BaseSlider>(bare);
    ASSERT_TRUE(windowless);
    ASSERT_EQ(windowless->getScrollBar(), nullptr);
    vn::testing::wire(windowless->pos, recorder->value);
    Ref<SliderPD> data = makeObj<SliderPD>();
    data->value = 0.8f;
    windowless->setProjectData(Ref<Obj>(data.get()));
    EXPECT_EQ(windowless->pd.get(), data.get());
    windowless->findInput(Str("setPos"))->receive(makeObj<RealTk>(0.2f));
    windowless->findInput(Str("look"))->receive(makeObj<WidgetLookDefaultTk>());
    windowless->findInput(Str("style"))->receive(makeObj<SliderStyleDefaultTk>());
    EXPECT_TRUE(recorder->take().empty());
    windowless->findInput(Str("range"))->receive(makeObj<RangeTk>(DRange{0.0, 10.0}));
    EXPECT_EQ(recorder->take(), (std::vector<float>{8.0f}));
    windowless->disconnectAll();
}

// A position beyond the bar, as a source or a file may give it, is taken as the nearest end: the
// knob shows it there and pos sends that end of the range, below the bar as above it.
TEST_F(SliderTest, AStoredPositionBeyondTheBarIsTakenAsItsNearestEnd)
{
    for (const char* type : {"HSlider", "VSlider"})
        for (const auto& [given, kept] : {std::pair{1.5f, 1.0f}, std::pair{-2.0f, 0.0f}, std::pair{-2000.0f, 0.0f}}) {
            SCOPED_TRACE(std::string(type) + " " + std::to_string(given));
            Ref<BaseSlider> slider = placeSlider(type);
            ASSERT_TRUE(slider);
            Ref<SliderPD> data = makeObj<SliderPD>();
            data->value = given;
            slider->setProjectData(Ref<Obj>(data.get()));
            EXPECT_FLOAT_EQ(slider->pd->value.get(), kept);
            EXPECT_FLOAT_EQ(knob(slider), kept);
            recorder->take();
            slider->findInput(Str("range"))->receive(makeObj<RangeTk>(DRange{0.0, 10.0}));
            EXPECT_EQ(recorder->take(), (std::vector<float>{kept * 10.0f}));
            slider->disconnectAll();
        }
}

} // namespace
