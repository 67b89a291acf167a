// TeskMan: every ActiveX token fires InsertControl at once, with the mode and size it carries.
#include "ControlTestSupport.h"

#include "control/TeskMan.h"

using namespace control_test;

namespace {

struct InsertCase {
    const char* name;
    bool sized;
    Dims size;
    int16_t mode, width, height;
};

const InsertCase s_cases[] = {
    {"sized 80 x 40", true, {80, 40}, 1, 80, 40},
    {"sized 1 x 1", true, {1, 1}, 1, 1, 1},
    {"without size", false, {}, 0, -1, -1},
    {"valid flag off keeps the stored size out", false, {300, 200}, 0, -1, -1},
};

Ref<ActiveXToken> controlToken(const InsertCase& each, const char* classId)
{
    if (each.sized)
        return makeObj<ActiveXTk>(Str(classId), each.size);
    Ref<ActiveXTk> token = makeObj<ActiveXTk>(Str(classId));
    token->size = each.size;
    return token;
}

TEST(TeskMan, EachTokenFiresInsertControlAtOnceWithItsModeAndSize)
{
    for (const InsertCase& each : s_cases) {
        FakeEvents events;
        Network network;
        Ref<Processor> tesk = network.add("TeskMan");
        placeInControl(tesk, &events);
        tesk->findInput(Str("insertControl"))->receive(controlToken(each, "{ABC-1}"));
        ASSERT_EQ(events.names(), std::vector<std::string>{"InsertControl"}) << each.name;
        const Fired& fired = events.fired()[0];
        EXPECT_EQ(fired.text, "{ABC-1}") << each.name;
        EXPECT_EQ(fired.mode, each.mode) << each.name;
        EXPECT_EQ(fired.width, each.width) << each.name;
        EXPECT_EQ(fired.height, each.height) << each.name;
        EXPECT_EQ(getVandrel()->pendingCommandCount(), 0) << "nothing is queued";
    }
}

TEST(TeskMan, TwoTokensOfOneRunFireTwoEventsInArrivalOrderDuringTheRun)
{
    FakeEvents events;
    Network network;
    Ref<Processor> source = network.add("SignalScriptSrc");
    Ref<Burst> burst = network.burst();
    Ref<Processor> tesk = network.add("TeskMan");
    placeInControl(tesk, &events);
    Network::connect(source, "sig", burst, "go");
    Network::connect(burst, "control", tesk, "insertControl");
    burst->addControl(makeObj<ActiveXTk>(Str("first"), Dims{80, 40}));
    burst->addControl(makeObj<ActiveXTk>(Str("second")));

    refCast<ISignalSource>(source)->fire();
    ASSERT_EQ(events.fired().size(), 2u) << "fired inside the call";
    EXPECT_EQ(events.fired()[0].text, "first");
    EXPECT_EQ(events.fired()[0].mode, 1);
    EXPECT_EQ(events.fired()[1].text, "second");
    EXPECT_EQ(events.fired()[1].mode, 0);
}

TEST(TeskMan, OutsideAControlNothingFiresAndAHostWithoutHandlersIgnoresTheEvent)
{
    SilentSinks silent;
    Network network;
    Ref<Processor> unplaced = network.add("TeskMan");
    Ref<Processor> silenced = network.add("TeskMan");
    placeInControl(silenced, &silent);
    const InsertCase& sized = s_cases[0];
    EXPECT_NO_THROW(unplaced->findInput(Str("insertControl"))->receive(controlToken(sized, "x")));
    EXPECT_EQ(silent.ignored, 0);
    EXPECT_NO_THROW(silenced->findInput(Str("insertControl"))->receive(controlToken(sized, "x")));
    EXPECT_EQ(silent.ignored, 1) << "fired at once";
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 0);
}

} // namespace
