// Sliders on real controls of a headless page: a recorder of the values leaving pos, and a
// fixture that places sliders through processor views, drives their bars with synthetic mouse
// input and saves and reloads their controls.
#pragma once

#include "components/widgets/sliders/Sliders.h"
#include "core/StdProcessor.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/Clock.h"
#include "tests/components/widgets/WidgetScreenFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace sliders_test {

using namespace vn;

class RealRecorder : public StdProcessor {
    VN_OBJ(RealRecorder)
    VN_DATA_INPUT(value);

    RealRecorder() { declareInput<&RealRecorder::onValue>(value, "RealToken"); }
    void onValue(Ref<RealToken> token) { values.push_back(token->getValue()); }
    std::vector<float> take()
    {
        std::vector<float> taken = values;
        values.clear();
        return taken;
    }
    std::vector<float> values;
};

// Horizontal sliders get 120 x 20 pixels, vertical ones 20 x 120: with the default style's knob
// of 20 pixels the knob travels 100 pixels either way.
class SliderFixture : public vn::testing::WidgetScreenFixture {
protected:
    SliderFixture() : WidgetScreenFixture({10, 10, 130, 30}) {}

    void SetUp() override
    {
        plat::TestClock::enable(100000);
        WidgetScreenFixture::SetUp();
        recorder = makeObj<RealRecorder>();
        helpers.push_back(Ref<Processor>(recorder.get()));
    }
    void TearDown() override
    {
        WidgetScreenFixture::TearDown();
        plat::TestClock::disable();
    }
    // A new slider on the page, linked, its pos recorded, its control's marks reset.
    Ref<BaseSlider> placeSlider(const char* type)
    {
        Ref<ProcessorView> view = place(type);
        if (std::string(type) == "VSlider")
            plat::moveWindow(hosts.back()->handle(), {10, 10, 30, 130}, true);
        Ref<BaseSlider> slider = refCast<BaseSlider>(view->getProcessor());
        EXPECT_TRUE(slider && slider->getScrollBar()) << type;
        if (slider) {
            slider->onResize();   // as the control does when its window is sized
            vn::testing::wire(slider->pos, recorder->value);
            recorder->values.clear();
            stateMan.startTracking();
        }
        return slider;
    }
    static void inject(const Ref<BaseSlider>& slider, const char* input, const Ref<Token>& token)
    {
        slider->findInput(Str(input))->receive(token);
    }
    static Ref<Token> rangeToken(double min, double max) { return Ref<Token>(makeObj<RangeTk>(DRange{min, max}).get()); }
    static float knob(const Ref<BaseSlider>& slider) { return float(slider->getScrollBar()->getPos()); }
    plat::WindowHandle bar(const Ref<BaseSlider>& slider) { return slider->getScrollBar()->handle(); }
    // A press comes long enough after the one before never to make a double click.
    void mouse(const Ref<BaseSlider>& slider, plat::Point point, plat::Press press)
    {
        if (press == plat::Press::Down)
            plat::TestClock::advance(2000);
        plat::mouseButtonAt(bar(slider), point, plat::MouseButton::Left, press);
        pump();
    }
    void moveTo(const Ref<BaseSlider>& slider, plat::Point point)
    {
        plat::moveMouseTo(bar(slider), point);
        pump();
    }
    void doubleClick(const Ref<BaseSlider>& slider, plat::Point point)
    {
        plat::TestClock::advance(2000);
        plat::clickAt(bar(slider), point);
        plat::clickAt(bar(slider), point);
        pump();
    }

    Ref<RealRecorder> recorder;
};

// Equal within single precision, element by element.
inline void expectValues(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "value " << i;
}

} // namespace sliders_test
