// Holders, event makers and watchers in networks: the very token objects passed on, holders'
// late connections, event makers re-emitting their default, and the watchers' rules of change.
#include "GenericTestSupport.h"

#include "tokens/ColorTokens.h"

#include <cmath>
#include <limits>

using namespace generic_test;

namespace {

// --- holders -------------------------------------------------------------------------------------

TEST(Holders, EachTokenLeavesAsTheSameObjectEvenTwice)
{
    for (const char* holder : {"IntegerHolder", "TextHolder", "ColorHolder"}) {
        GenericNetwork network;
        Ref<Processor> made = network.add(holder);
        Ref<TypedFeeder> in = network.feed(made, "set");
        Ref<TokenProbe> out = network.watch(made, "val");
        Ref<Token> token = made->findInput(Str("set"))->getDefaultToken();   // any token of the type
        in->sendEvent(token);
        in->sendEvent(token);
        ASSERT_EQ(out->count(), 2u) << holder;
        EXPECT_EQ(out->at(0), token.get()) << holder;
        EXPECT_EQ(out->at(1), token.get()) << holder;
    }
}

TEST(Holders, LateConnectionsGetTheLastTokenOnlyOnceOneArrived)
{
    GenericNetwork network;
    Ref<Processor> holder = network.add("RealHolder");
    network.link();   // an event input gets no default at link time
    EXPECT_EQ(network.watch(holder, "val")->count(), 0u);
    Ref<Token> value = real(3.0f);
    network.inject(holder, "set", value);
    Ref<TokenProbe> later = network.watch(holder, "val");
    ASSERT_EQ(later->count(), 1u);
    EXPECT_EQ(later->at(0), value.get());
}

TEST(Holders, ApplyingTheDefaultOfSetHoldsIt)
{
    GenericNetwork network;
    Ref<Processor> holder = network.add("BooleanHolder");
    holder->findInput(Str("set"))->applyDefaultToken();
    Ref<TokenProbe> later = network.watch(holder, "val");
    ASSERT_EQ(later->count(), 1u);
    EXPECT_EQ(later->at(0), holder->findInput(Str("set"))->getDefaultToken().get());
}

// --- event makers --------------------------------------------------------------------------------

TEST(EventMakers, EverySignalSendsTheStoredObjectAgain)
{
    GenericNetwork network;
    Ref<Processor> maker = network.add("IntegerEvMaker");
    Ref<TypedFeeder> values = network.feed(maker, "val");
    Ref<TypedFeeder> send = network.feed(maker, "send");
    Ref<TokenProbe> out = network.watch(maker, "ev");
    network.link();
    send->sendEvent(signal());
    EXPECT_EQ(out->count(), 0u) << "a connected val whose supplier has nothing";
    Ref<Token> first = integer(42);
    values->sendData(first);
    EXPECT_EQ(out->count(), 0u) << "storing emits nothing";
    send->sendEvent(signal());
    send->sendEvent(signal());
    Ref<Token> second = integer(43);
    values->sendData(second);
    send->sendEvent(signal());
    ASSERT_EQ(out->count(), 3u);
    EXPECT_EQ(out->at(0), first.get());
    EXPECT_EQ(out->at(1), first.get());
    EXPECT_EQ(out->at(2), second.get());
}

TEST(EventMakers, AnUnwiredValReEmitsItsDefaultOrTheStoredValue)
{
    for (bool stored : {false, true}) {
        GenericNetwork network;
        Ref<Processor> maker = network.add("ColorEvMaker");
        Ref<InputPort> val = maker->findInput(Str("val"));
        if (stored)
            val->setDefaultToken(makeObj<ColorVarTk>(1.0f, 0.5f, 0.0f));   // as a loaded input value
        Token* expected = val->getDefaultToken().get();
        Ref<TokenProbe> out = network.watch(maker, "ev");
        network.link();
        for (int n = 0; n < 3; ++n)
            network.inject(maker, "send", signal());
        ASSERT_EQ(out->count(), 3u) << stored;
        for (size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(out->at(index), expected) << stored;
            EXPECT_STREQ(out->at(index)->getType()->name(), "ColorVarTk");
        }
    }
}

TEST(EventMakers, AnyTokenAtSendCountsAsASignal)
{
    GenericNetwork network;
    Ref<Processor> maker = network.add("TextEvMaker");
    Ref<TokenProbe> out = network.watch(maker, "ev");
    network.inject(maker, "val", text("kept"));
    network.inject(maker, "send", integer(1));
    network.inject(maker, "send", text("also a signal"));
    EXPECT_EQ(valueTexts(*out), (std::vector<std::string>{"kept", "kept"}));
}

TEST(EventMakers, AReplacedTokenIsCollectedTheSameObjectStays)
{
    GenericNetwork network;
    Ref<Processor> maker = network.add("TextEvMaker");
    WeakRef<Token> first;
    {
        Ref<Token> made = text("first");
        first = made;
        network.inject(maker, "val", made);
        network.inject(maker, "val", made);
    }
    EXPECT_TRUE(first) << "kept by the event maker";
    network.inject(maker, "val", text("second"));
    EXPECT_FALSE(first) << "collected once replaced";
}

// --- watchers ------------------------------------------------------------------------------------

TEST(Watchers, TheFirstTokenAlwaysLeavesAndTheSameObjectAgainOnlyFromTheBase)
{
    struct Case {
        const char* watcher;
        bool compares;
    };
    const Case cases[] = {
        {"BooleanWatcher", true}, {"IntegerWatcher", true}, {"RealWatcher", true}, {"TextWatcher", true},
        {"ColorWatcher", true},   {"DicoWatcher", false},   {"FontWatcher", false}, {"RangeWatcher", false},
        {"TextSeqWatcher", false}, {"UniverseWatcher", false},
    };
    for (const Case& each : cases) {
        GenericNetwork network;
        Ref<Processor> watcher = network.add(each.watcher);
        Ref<TokenProbe> out = network.watch(watcher, "newVal");
        Ref<Token> token = watcher->findInput(Str("val"))->getDefaultToken();
        network.inject(watcher, "val", token);
        network.inject(watcher, "val", token);
        ASSERT_EQ(out->count(), each.compares ? 1u : 2u) << each.watcher;
        EXPECT_EQ(out->at(0), token.get()) << each.watcher;
    }
}

struct ChangeCase {
    const char* watcher;
    std::vector<Ref<Token>> sent;
    std::vector<size_t> emitted;   // indices into sent
};

TEST(Watchers, ValuesLeaveOnlyWhenTheyDifferFromTheLastOneEmitted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ChangeCase cases[] = {
        {"BooleanWatcher", {boolean(true), boolean(true), boolean(false)}, {0, 2}},
        {"IntegerWatcher", {integer(5), integer(5), integer(6)}, {0, 2}},
        // Compared with the last one emitted (1.0), not with the dropped one.
        {"RealWatcher", {real(1.0f), real(1.000001f), real(1.00002f)}, {0, 2}},
        {"RealWatcher", {real(0.0f), real(0.0f), real(-0.0f), real(1e-30f)}, {0, 3}},
        {"RealWatcher", {real(2.0f), real(nan), real(3.0f)}, {0, 2}},
        {"RealWatcher", {real(nan), real(1.0f), real(nan), real(0.0f)}, {0}},
        {"TextWatcher", {text("abc"), text("ABC"), text("ABC"), text(""), text("a")}, {0, 1, 3, 4}},
        {"ColorWatcher",
         {makeObj<ColorTk>(0.1f, 0.2f, 0.3f), makeObj<ColorVarTk>(0.1f, 0.2f, 0.3f), makeObj<ColorTk>(0.1f, 0.2f, 0.4f)},
         {0, 2}},
    };
    for (const ChangeCase& each : cases) {
        GenericNetwork network;
        Ref<Processor> watcher = network.add(each.watcher);
        Ref<TypedFeeder> in = network.feed(watcher, "val");
        Ref<TokenProbe> out = network.watch(watcher, "newVal");
        for (const Ref<Token>& token : each.sent)
            in->sendData(token);
        std::vector<Token*> expected;
        for (size_t index : each.emitted)
            expected.push_back(each.sent[index].get());
        std::vector<Token*> found;
        for (const Ref<Token>& token : out->tokens)
            found.push_back(token.get());
        EXPECT_EQ(found, expected) << each.watcher << " case " << (&each - cases);
    }
}

TEST(Watchers, ATokenOfAnotherKindIsDroppedByATypedWatcher)
{
    GenericNetwork network;
    Ref<Processor> watcher = network.add("IntegerWatcher");
    Ref<TokenProbe> out = network.watch(watcher, "newVal");
    network.inject(watcher, "val", integer(1));
    network.inject(watcher, "val", text("1"));
    network.inject(watcher, "val", integer(2));
    EXPECT_EQ(valueTexts(*out), (std::vector<std::string>{"1", "2"}));
}

TEST(Watchers, TheObjectIsHeldNotItsValue)
{
    GenericNetwork network;
    Ref<Processor> watcher = network.add("IntegerWatcher");
    Ref<TokenProbe> out = network.watch(watcher, "newVal");
    Ref<IntVarTk> token = makeObj<IntVarTk>(1);
    network.inject(watcher, "val", token);
    token->setText(Str("9"));   // changed after it was emitted: compared with itself, dropped
    network.inject(watcher, "val", token);
    EXPECT_EQ(out->count(), 1u);
}

TEST(Watchers, TheLinkedDefaultIsComparedWithALaterSupplier)
{
    for (bool supplied : {false, true}) {
        GenericNetwork network;
        Ref<Processor> watcher = network.add("BooleanWatcher");
        Ref<TokenProbe> out = network.watch(watcher, "newVal");
        network.link();
        ASSERT_EQ(out->count(), 1u) << "the default token, once";
        Ref<TypedFeeder> supplier = network.feeder("BooleanToken");
        supplier->sendData(boolean(supplied));
        network.connect(supplier, "data", watcher, "val");   // hands its current token over
        EXPECT_EQ(out->count(), supplied ? 2u : 1u) << supplied;
    }
}

TEST(Watchers, WithNothingConnectedTheLastTokenIsStillKept)
{
    GenericNetwork network;
    Ref<Processor> watcher = network.add("TextWatcher");
    network.inject(watcher, "val", text("seen"));
    Ref<TokenProbe> out = network.watch(watcher, "newVal");
    network.inject(watcher, "val", text("seen"));
    network.inject(watcher, "val", text("new"));
    EXPECT_EQ(valueTexts(*out), std::vector<std::string>{"new"});
}

} // namespace
