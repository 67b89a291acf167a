// Script sources and sinks in networks: values injected through a source run the network
// inside the call; a sink's events (its turns on the hand-off) fire only at the next idle pass,
// in arrival order, and not at all once the sink is gone.
#include "ControlTestSupport.h"

#include "control/FireCommands.h"
#include "control/ScriptSinks.h"
#include "control/ScriptSources.h"
#include "core/HandOff.h"

#include <cmath>

using namespace control_test;

namespace {

// The sinks' events waiting for the next idle pass.
int sinkEventsWaiting() { return int(HandOff::engine()->pendingCount()); }

class ScriptBridges : public ::testing::Test {
protected:
    void SetUp() override { getVandrel()->onIdle(); }   // nothing left over from another test
    void TearDown() override { getVandrel()->onIdle(); }
    static void idle() { idlePass(); }

    FakeEvents m_events;
    Network m_network;
};

TEST_F(ScriptBridges, InjectedTextReachesTheSinkAndFiresOnceAtTheNextIdlePass)
{
    Ref<Processor> source = m_network.add("TextScriptSrc");
    Ref<Processor> sink = m_network.add("TextScriptSink");
    placeInControl(source, &m_events);
    placeInControl(sink, &m_events);
    Network::connect(source, "val", sink, "val");

    Ref<ITextSource> text = refCast<ITextSource>(source);
    ASSERT_TRUE(text);
    std::string hostText = "hello";
    text->send(Str(hostText.c_str()));
    hostText = "changed";   // the host's text after the call does not matter
    EXPECT_TRUE(m_events.fired().empty()) << "no event inside the call";
    EXPECT_EQ(sinkEventsWaiting(), 1);

    idle();
    ASSERT_EQ(m_events.names(), std::vector<std::string>{"SendText"});
    EXPECT_EQ(m_events.fired()[0].text, "hello");
    idle();
    EXPECT_EQ(m_events.fired().size(), 1u) << "an event fires once";
}

TEST_F(ScriptBridges, SeveralValuesOfOneCallFireInArrivalOrder)
{
    Ref<Processor> source = m_network.add("SignalScriptSrc");
    Ref<Burst> burst = m_network.burst();
    Ref<Processor> booleans = m_network.add("BooleanScriptSink");
    Ref<Processor> integers = m_network.add("IntegerScriptSink");
    Ref<Processor> reals = m_network.add("RealScriptSink");
    Ref<Processor> texts = m_network.add("TextScriptSink");
    for (const Ref<Processor>& sink : {booleans, integers, reals, texts})
        placeInControl(sink, &m_events);
    Network::connect(source, "sig", burst, "go");
    Network::connect(burst, "boolean", booleans, "val");
    Network::connect(burst, "integer", integers, "val");
    Network::connect(burst, "real", reals, "val");
    Network::connect(burst, "text", texts, "val");
    burst->addBoolean(true);
    burst->addBoolean(false);
    burst->addInteger(-7);
    burst->addBoolean(true);
    burst->addReal(0.1f);
    burst->addText("");
    burst->addInteger(2147483647);

    refCast<ISignalSource>(source)->fire();
    EXPECT_TRUE(m_events.fired().empty());
    idle();

    const std::vector<Fired>& fired = m_events.fired();
    ASSERT_EQ(m_events.names(), (std::vector<std::string>{"SendBoolean", "SendBoolean", "SendInteger", "SendBoolean",
                                                          "SendReal", "SendText", "SendInteger"}));
    EXPECT_TRUE(fired[0].boolean);
    EXPECT_FALSE(fired[1].boolean);
    EXPECT_EQ(fired[2].integer, -7);
    EXPECT_TRUE(fired[3].boolean);
    // The float travels as it arrived; widened, it is the double nearest to the float 0.1.
    EXPECT_EQ(fired[4].real, 0.1f);
    EXPECT_NEAR(double(fired[4].real), 0.100000001490116, 1e-15);
    EXPECT_EQ(fired[5].text, "");
    EXPECT_EQ(fired[6].integer, 2147483647);
}

TEST_F(ScriptBridges, EverySourceEmitsItsValueAsANewTokenOfItsKind)
{
    struct Case {
        const char* source;
        const char* sink;
        std::function<void(Processor*)> inject;
        const char* event;
    };
    const Case cases[] = {
        {"SignalScriptSrc", "SignalScriptSink", [](Processor* p) { dynamic_cast<ISignalSource*>(p)->fire(); }, "SendSignal"},
        {"BooleanScriptSrc", "BooleanScriptSink", [](Processor* p) { dynamic_cast<IBooleanSource*>(p)->send(true); },
         "SendBoolean"},
        {"IntegerScriptSrc", "IntegerScriptSink", [](Processor* p) { dynamic_cast<IIntegerSource*>(p)->send(-5); },
         "SendInteger"},
        {"RealScriptSrc", "RealScriptSink", [](Processor* p) { dynamic_cast<IRealSource*>(p)->send(1.5f); }, "SendReal"},
        {"TextScriptSrc", "TextScriptSink", [](Processor* p) { dynamic_cast<ITextSource*>(p)->send(Str("abc")); },
         "SendText"},
    };
    for (const Case& each : cases) {
        FakeEvents events;
        Network network;
        Ref<Processor> source = network.add(each.source);
        Ref<Processor> sink = network.add(each.sink);
        placeInControl(sink, &events);
        const char* port = std::string(each.source) == "SignalScriptSrc" ? "sig" : "val";
        Network::connect(source, port, sink, port);
        each.inject(source.get());
        EXPECT_TRUE(events.fired().empty()) << each.source;
        idle();
        ASSERT_EQ(events.names(), std::vector<std::string>{each.event}) << each.source;
        const Fired& fired = events.fired()[0];
        EXPECT_TRUE(fired.event != "SendBoolean" || fired.boolean);
        EXPECT_TRUE(fired.event != "SendInteger" || fired.integer == -5);
        EXPECT_TRUE(fired.event != "SendReal" || fired.real == 1.5f);
        EXPECT_TRUE(fired.event != "SendText" || fired.text == "abc");
    }
}

// Records every token object reaching it.
class TokenRecorder : public StdProcessor {
    VN_OBJ(TokenRecorder)
    VN_EV_INPUT(integer);
    TokenRecorder() { declareInput<&TokenRecorder::onInteger>(integer, "IntegerToken"); }
    void onInteger(Ref<IntegerToken> token) { seen.push_back(Ref<IntegerToken>(token)); }
    std::vector<Ref<IntegerToken>> seen;
};

TEST_F(ScriptBridges, EachCallEmitsADistinctTokenAndTheSharedOutputServesEveryInput)
{
    Ref<Processor> source = m_network.add("IntegerScriptSrc");
    Ref<TokenRecorder> first = makeObj<TokenRecorder>();
    Ref<TokenRecorder> second = makeObj<TokenRecorder>();
    Network::connect(source, "val", first, "integer");
    Network::connect(source, "val", second, "integer");
    refCast<IIntegerSource>(source)->send(5);
    refCast<IIntegerSource>(source)->send(5);
    ASSERT_EQ(first->seen.size(), 2u);
    ASSERT_EQ(second->seen.size(), 2u);
    EXPECT_NE(first->seen[0].get(), first->seen[1].get());
    EXPECT_EQ(first->seen[0].get(), second->seen[0].get()) << "one token object per run";
    EXPECT_EQ(first->seen[1]->value(), 5);
    first->disconnectAll();
    second->disconnectAll();
}

TEST_F(ScriptBridges, ASourceWithoutConnectionsEmitsIntoNothing)
{
    Ref<Processor> source = m_network.add("SignalScriptSrc");
    EXPECT_NO_THROW(refCast<ISignalSource>(source)->fire());
    EXPECT_EQ(sinkEventsWaiting(), 0);
}

TEST_F(ScriptBridges, ASourceAnswersOnlyItsOwnInterface)
{
    Ref<Processor> text = m_network.add("TextScriptSrc");
    EXPECT_TRUE(refCast<ITextSource>(text));
    EXPECT_FALSE(refCast<IIntegerSource>(text));
    EXPECT_FALSE(refCast<IRealSource>(text));
    EXPECT_FALSE(refCast<IBooleanSource>(text));
    EXPECT_FALSE(refCast<ISignalSource>(text));
}

TEST_F(ScriptBridges, ASinkDestroyedWithEventsWaitingFiresNothing)
{
    Ref<Processor> source = m_network.add("IntegerScriptSrc");
    Ref<Processor> sink = m_network.add("IntegerScriptSink");
    Ref<Processor> survivor = m_network.add("IntegerScriptSink");
    placeInControl(sink, &m_events);
    placeInControl(survivor, &m_events);
    Network::connect(source, "val", sink, "val");
    Network::connect(source, "val", survivor, "val");
    refCast<IIntegerSource>(source)->send(1);
    refCast<IIntegerSource>(source)->send(2);
    EXPECT_EQ(sinkEventsWaiting(), 4);

    m_network.forget(sink);
    sink.destroySupplier();   // as the view does when the control's window goes
    EXPECT_FALSE(sink);
    idle();
    // Only the survivor's two events fire; the others were discarded without a trace.
    ASSERT_EQ(m_events.names(), (std::vector<std::string>{"SendInteger", "SendInteger"}));
    EXPECT_EQ(m_events.fired()[0].integer, 1);
    EXPECT_EQ(m_events.fired()[1].integer, 2);
    EXPECT_EQ(sinkEventsWaiting(), 0);
}

TEST_F(ScriptBridges, ASinkLetGoWithEventsWaitingFiresNothing)
{
    Ref<Processor> sink = m_network.add("TextScriptSink");
    placeInControl(sink, &m_events);
    sink->findInput(Str("val"))->receive(makeObj<TextTk>(Str("late")));
    EXPECT_EQ(sinkEventsWaiting(), 1);
    m_network.forget(sink);
    sink.release();   // the last keeping reference: the engine collects the sink
    idle();
    EXPECT_TRUE(m_events.fired().empty());
}

TEST_F(ScriptBridges, SinksOutsideAControlFireNothing)
{
    SilentSinks silent;
    Ref<Processor> unplaced = m_network.add("SignalScriptSink");
    Ref<Processor> silenced = m_network.add("SignalScriptSink");
    placeInControl(silenced, &silent);
    EXPECT_EQ(refCast<IScriptSinkOwner>(unplaced)->getScriptSinks(), nullptr);
    EXPECT_EQ(refCast<IScriptSinkOwner>(silenced)->getScriptSinks(), &silent);
    unplaced->findInput(Str("sig"))->receive(makeObj<StatelessToken>());
    silenced->findInput(Str("sig"))->receive(makeObj<StatelessToken>());
    EXPECT_EQ(sinkEventsWaiting(), 2);
    EXPECT_NO_THROW(idle());
    EXPECT_EQ(sinkEventsWaiting(), 0);
    EXPECT_EQ(silent.ignored, 1) << "only the sink inside a control fires";
}

TEST_F(ScriptBridges, AHandlerThatInjectsAgainGetsItsNextEventInTheSameIdlePass)
{
    Ref<Processor> source = m_network.add("IntegerScriptSrc");
    Ref<Processor> sink = m_network.add("IntegerScriptSink");
    placeInControl(sink, &m_events);
    Network::connect(source, "val", sink, "val");
    Ref<IIntegerSource> inject = refCast<IIntegerSource>(source);
    m_events.setOnInteger([&inject](int32_t value) {
        if (value < 3)
            inject->send(value + 1);
    });
    inject->send(1);
    idle();
    ASSERT_EQ(m_events.fired().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_events.fired()[i].integer, i + 1);
}

TEST_F(ScriptBridges, AFireCommandRunAtOnceFiresAtOnce)
{
    Ref<Processor> sink = m_network.add("TextScriptSink");
    placeInControl(sink, &m_events);
    Ref<FireTextCmd> command = makeObj<FireTextCmd>(dynamic_cast<IScriptSinkOwner*>(sink.get()), Str("tab"));
    command->execute();
    ASSERT_EQ(m_events.names(), std::vector<std::string>{"SendText"});
    EXPECT_EQ(m_events.fired()[0].text, "tab");
}

} // namespace
