// Buttons on real controls of a headless page: a recorder that writes down every token reaching
// it, in order, and a fixture that places buttons through processor views, clicks them with
// synthetic mouse input and saves and reloads their controls.
#pragma once

#include "components/widgets/buttons/CaptionButtons.h"
#include "components/widgets/buttons/TestButtons.h"
#include "core/Connection.h"
#include "core/StdProcessor.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/sys/Clock.h"
#include "tests/ide/IdeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace buttons_test {

using namespace vn;
using Log = std::vector<std::string>;

// Writes "isPushed 1", "down", "up", "setVal" ... into one shared log, in arrival order.
class ButtonRecorder : public StdProcessor {
    VN_OBJ(ButtonRecorder)
    VN_DATA_INPUT(state);
    VN_EV_INPUT(downSignal);
    VN_EV_INPUT(upSignal);
    VN_EV_INPUT(setVal);

    ButtonRecorder()
    {
        declareInput<&ButtonRecorder::onState>(state, "BooleanToken");
        declareInput<&ButtonRecorder::onDown>(downSignal, "StatelessToken");
        declareInput<&ButtonRecorder::onUp>(upSignal, "StatelessToken");
        declareInput<&ButtonRecorder::onSetVal>(setVal, "StatelessToken");
    }
    void onState(Ref<BooleanToken> token) { log.push_back(std::string("isPushed ") + (token->value() ? "1" : "0")); }
    void onDown(Ref<StatelessToken>) { log.push_back("down"); }
    void onUp(Ref<StatelessToken>) { log.push_back("up"); }
    void onSetVal(Ref<StatelessToken>) { log.push_back("signal"); }

    Log take()
    {
        Log taken = log;
        log.clear();
        return taken;
    }
    Log log;
};

inline void connect(const Ref<Processor>& from, const char* output, const Ref<Processor>& to, const char* input)
{
    Ref<OutputPort> out = from->findOutput(Str(output));
    Ref<InputPort> in = to->findInput(Str(input));
    ASSERT_TRUE(out) << output;
    ASSERT_TRUE(in) << input;
    // The recorder lives on no work screen: both ends count as the same container.
    ASSERT_TRUE(connectPorts(out, in, nullptr, nullptr)) << output << " -> " << input;
}

class ButtonsFixture : public ide_test::IdeFixture {
protected:
    void SetUp() override
    {
        if (!plat::activeDisplay())
            plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
        plat::TestClock::enable(100000);
        IdeFixture::SetUp();
        screen = page(false);
        recorder = makeObj<ButtonRecorder>();
    }
    void TearDown() override
    {
        recorder->disconnectAll();
        IdeFixture::TearDown();
        plat::TestClock::disable();
    }
    // A new control of that palette type, its network linked (look and style defaults in).
    Ref<ButtonProcessor> place(const char* type, ide_test::FakeStateMan* state = nullptr)
    {
        Ref<ProcessorView> view = newView(screen, type, {10, 10, 90, 40}, state);
        Ref<ButtonProcessor> button = refCast<ButtonProcessor>(view->getProcessor());
        EXPECT_TRUE(button) << type;
        if (button)
            button->feedDefaultTokens();
        return button;
    }
    // The three standard outputs into the recorder.
    void record(const Ref<ButtonProcessor>& button)
    {
        connect(button, "isPushed", recorder, "state");
        connect(button, "down", recorder, "downSignal");
        connect(button, "up", recorder, "upSignal");
        recorder->log.clear();
    }
    void pump() { loop.pumpUntilIdle(); }
    plat::WindowHandle windowOf(const Ref<ButtonProcessor>& button) { return button->getButtonWind()->handle(); }
    // One press or release of the left mouse button in the middle of the button's window.
    void mouse(const Ref<ButtonProcessor>& button, plat::Press press)
    {
        plat::mouseButtonAt(windowOf(button), {20, 10}, plat::MouseButton::Left, press);
        pump();
    }
    // A whole click, far enough in time from the one before to never make a double click.
    void click(const Ref<ButtonProcessor>& button)
    {
        plat::TestClock::advance(2000);
        plat::clickAt(windowOf(button), {20, 10});
        pump();
    }

    plat::WindowHandle screen;
    Ref<ButtonRecorder> recorder;
    plat::MessageLoop loop;
};

} // namespace buttons_test
