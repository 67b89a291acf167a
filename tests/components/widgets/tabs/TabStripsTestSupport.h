// Tab strips on real controls of a headless page: the control's events and the strip's curTab
// written into one log in the order they happen, a fixture that places and loads strips through
// processor views with those events, clicks their tabs with synthetic mouse input, and can take
// a control down from inside its SendText event as a host that changes page there would.
#pragma once

#include "components/widgets/tabs/TabStrips.h"
#include "core/StdProcessor.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/sys/Clock.h"
#include "tests/components/widgets/tabs/TabStripPoint.h"
#include "tests/ide/IdeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tabs_test {

using namespace vn;
using Log = std::vector<std::string>;

// The control's events as the host hears them: "SendText Page1" ...
class RecordingSinks : public IScriptSinks {
public:
    explicit RecordingSinks(Log& log) : m_log(log) {}
    void sendSignal() override { m_log.push_back("SendSignal"); }
    void sendBoolean(bool value) override { m_log.push_back("SendBoolean " + std::to_string(value)); }
    void sendInteger(int32_t value) override { m_log.push_back("SendInteger " + std::to_string(value)); }
    void sendReal(float value) override { m_log.push_back("SendReal " + std::to_string(value)); }
    void sendText(const Str& value) override
    {
        m_log.push_back(std::string("SendText ") + value.c_str());
        if (onText)
            onText();
    }
    void insertControl(const Str&, int16_t, int16_t, int16_t) override { m_log.push_back("InsertControl"); }
    // The host's handler, run after the event was written down.
    std::function<void()> onText;

private:
    Log& m_log;
};

// Writes "curTab N" for every number reaching it.
class TabRecorder : public StdProcessor {
    VN_OBJ(TabRecorder)
    VN_DATA_INPUT(tab);

    explicit TabRecorder(Log* sharedLog = nullptr) : log(sharedLog)
    {
        declareInput<&TabRecorder::onTab>(tab, "IntegerToken");
    }
    void onTab(Ref<IntegerToken> token) { log->push_back("curTab " + std::to_string(token->getValue())); }
    Log* log;
};

inline Ref<TextSequence> texts(std::initializer_list<const char*> items)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const char* item : items)
        sequence->append(Str(item));
    return sequence;
}

inline Ref<Token> textsToken(std::initializer_list<const char*> items)
{
    return Ref<Token>(makeObj<TextSeqTk>(texts(items)).get());
}

inline Ref<Token> flagsToken(std::initializer_list<bool> items)
{
    Ref<BooleanSequence> sequence = makeObj<BooleanSequence>();
    for (bool item : items)
        sequence->append(item);
    return Ref<Token>(makeObj<BoolSeqTk>(sequence).get());
}

inline Ref<Token> signal() { return Ref<Token>(makeObj<StatelessToken>().get()); }

class TabStripFixture : public ide_test::IdeFixture {
protected:
    void SetUp() override
    {
        if (!plat::activeDisplay())
            plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
        plat::TestClock::enable(100000);
        IdeFixture::SetUp();
        screen = page(false);
        recorder = makeObj<TabRecorder>(&log);
    }
    void TearDown() override
    {
        recorder->disconnectAll();
        IdeFixture::TearDown();
        plat::TestClock::disable();
    }
    // A new strip of that palette type on the page (linked as the palette links it) past its
    // first idle step, which finds no captions and selects nothing; its curTab recorded, its
    // control's marks and the log cleared.
    Ref<TabStripProcessor> placeStrip(const char* type, plat::Rect rect = {10, 10, 250, 40})
    {
        m_manager->setCurrentComponent(Str(type));
        Ref<ProcessorView> view = makeObj<ProcessorView>(control(screen, rect), &state, &sinks, true);
        m_views.push_back(view);
        m_manager->onIdle();
        return adopt(view);
    }
    // A strip loaded from its control's stored texts; linked by the next idle pass.
    Ref<TabStripProcessor> loadStrip(const Str& presentation, const Str& stored, plat::Rect rect = {10, 50, 250, 80})
    {
        Ref<ProcessorView> view = makeObj<ProcessorView>(control(screen, rect), &state, &sinks, presentation, stored);
        m_views.push_back(view);
        return adopt(view);
    }
    Ref<TabStripProcessor> adopt(const Ref<ProcessorView>& view)
    {
        Ref<TabStripProcessor> strip = refCast<TabStripProcessor>(view->getProcessor());
        EXPECT_TRUE(strip && strip->getStripWindow());
        if (strip) {
            EXPECT_TRUE(connectPorts(Ref<OutputPort>(strip->curTab.get()), Ref<InputPort>(recorder->tab.get()),
                                     nullptr, nullptr));
            state.startTracking();
        }
        log.clear();
        return strip;
    }
    static void inject(const Ref<TabStripProcessor>& strip, const char* input, const Ref<Token>& token)
    {
        Ref<InputPort> port = strip->findInput(Str(input));
        ASSERT_TRUE(port) << input;
        port->receive(token);
    }
    // A point of the strip window on tab n; the test fails when there is none.
    static plat::Point pointOnTab(const Ref<TabStripProcessor>& strip, int32_t n)
    {
        std::optional<plat::Point> point = vn::testing::pointOnTab(*strip->getStripWindow(), n);
        EXPECT_TRUE(point) << "no tab " << n;
        return point.value_or(plat::Point{});
    }
    void click(const Ref<TabStripProcessor>& strip, int32_t n)
    {
        const plat::Point point = pointOnTab(strip, n);
        plat::TestClock::advance(2000);
        plat::clickAt(strip->getStripWindow()->handle(), point);
        loop.pumpUntilIdle();
    }
    // The view and control of a strip, taken down as the control's window destruction does.
    void destroyControlOf(const Ref<TabStripProcessor>& strip)
    {
        for (const Ref<ProcessorView>& view : m_views)
            if (view->getProcessor().get() == static_cast<IProcessor*>(strip.get())) {
                plat::WindowHandle control = view->getControlWindow();
                view->close();
                plat::destroyWindow(control);
                return;
            }
    }
    Log take()
    {
        Log taken = log;
        log.clear();
        return taken;
    }

    plat::WindowHandle screen;
    Log log;
    RecordingSinks sinks{log};
    ide_test::FakeStateMan state;
    Ref<TabRecorder> recorder;
    plat::MessageLoop loop;
};

} // namespace tabs_test
