// Switches, multiplexers, relays, samplers and signalers in networks: what passes and what is
// blocked, selection and fetching again on sel, the very token objects passed on, new signals.
#include "GenericTestSupport.h"

#include "tokens/FontTokens.h"

using namespace generic_test;

namespace {

// A few token types, each with a maker of distinct tokens.
struct TypeCase {
    const char* word;
    const char* tokenType;
    Ref<Token> (*make)(int n);
};

const TypeCase s_types[] = {
    {"Boolean", "BooleanToken", [](int n) { return boolean(n % 2 == 1); }},
    {"Text", "TextToken", [](int n) { return text(std::to_string(n).c_str()); }},
    {"Font", "FontToken", [](int) { return Ref<Token>(makeObj<FontVarTk>()); }},
    {"Signal", "StatelessToken", [](int) { return signal(); }},
};

std::string name(const TypeCase& type, const char* kind)
{
    if (std::string(type.word) == "Signal" && std::string(kind) == "EvMux")
        return "SignalMux";
    return std::string(type.word) + kind;
}

// --- switches ----------------------------------------------------------------------------------

TEST(Switches, ClosedTokensAreLostOpeningEmitsNothingThenTheSameObjectsPassInOrder)
{
    for (const TypeCase& type : s_types) {
        GenericNetwork network;
        Ref<Processor> gate = network.add(name(type, "Switch").c_str());
        Ref<TypedFeeder> values = network.feed(gate, "a");
        Ref<TypedFeeder> on = network.feed(gate, "on");
        Ref<TokenProbe> out = network.watch(gate, "res");
        network.link();
        values->sendEvent(type.make(1));
        on->sendData(boolean(true));
        EXPECT_EQ(out->count(), 0u) << type.word << ": nothing replayed on opening";
        Ref<Token> first = type.make(2);
        Ref<Token> second = type.make(3);
        values->sendEvent(first);
        values->sendEvent(second);
        ASSERT_EQ(out->count(), 2u) << type.word;
        EXPECT_EQ(out->at(0), first.get()) << type.word;
        EXPECT_EQ(out->at(1), second.get()) << type.word;
        on->sendData(boolean(false));
        values->sendEvent(type.make(4));
        EXPECT_EQ(out->count(), 2u) << type.word;
    }
}

TEST(Switches, AnUnwiredOnKeepsItsDefaultAndAnEditedDefaultOpens)
{
    for (bool edited : {false, true}) {
        GenericNetwork network;
        Ref<Processor> gate = network.add("IntegerSwitch");
        if (edited)
            gate->findInput(Str("on"))->setDefaultToken(makeObj<BoolVarTk>(true));
        Ref<TypedFeeder> values = network.feed(gate, "a");
        Ref<TokenProbe> out = network.watch(gate, "res");
        network.link();
        values->sendEvent(integer(7));
        EXPECT_EQ(out->count(), edited ? 1u : 0u) << edited;
    }
}

TEST(Switches, ATokenOfAnotherClassAtOnIsDropped)
{
    GenericNetwork network;
    Ref<Processor> gate = network.add("TextSwitch");
    Ref<TypedFeeder> values = network.feed(gate, "a");
    Ref<TokenProbe> out = network.watch(gate, "res");
    network.inject(gate, "on", boolean(true));
    network.inject(gate, "on", text("false"));   // not a Boolean: the switch stays open
    values->sendEvent(text("x"));
    EXPECT_EQ(out->count(), 1u);
}

// --- data multiplexers -----------------------------------------------------------------------------

TEST(DataMuxes, SelectionFetchesTheSelectedSuppliersCurrentTokenEveryTime)
{
    for (const TypeCase& type : s_types) {
        if (std::string(type.word) == "Signal")
            continue;   // no data multiplexer of signals
        GenericNetwork network;
        Ref<Processor> mux = network.add(name(type, "Mux").c_str());
        Ref<TypedFeeder> a = network.feed(mux, "a");
        Ref<TypedFeeder> b = network.feed(mux, "b");
        Ref<TypedFeeder> sel = network.feed(mux, "sel");
        Ref<TokenProbe> out = network.watch(mux, "res");
        sel->sendData(boolean(true));   // b has nothing yet: nothing leaves
        EXPECT_EQ(out->count(), 0u) << type.word;
        Ref<Token> fromA = type.make(1);
        Ref<Token> fromB = type.make(2);
        a->sendData(fromA);   // unselected: dropped
        EXPECT_EQ(out->count(), 0u) << type.word;
        b->sendData(fromB);
        ASSERT_EQ(out->count(), 1u) << type.word;
        EXPECT_EQ(out->last(), fromB.get());
        sel->sendData(boolean(false));   // a's supplier's current token, at once
        ASSERT_EQ(out->count(), 2u) << type.word;
        EXPECT_EQ(out->last(), fromA.get());
        sel->sendData(boolean(false));   // the same selection fetches again
        ASSERT_EQ(out->count(), 3u) << type.word;
        EXPECT_EQ(out->last(), fromA.get());
    }
}

TEST(DataMuxes, SelectingAnUnconnectedInputEmitsNothingAndResKeepsItsLastToken)
{
    GenericNetwork network;
    Ref<Processor> mux = network.add("IntegerMux");
    Ref<TypedFeeder> a = network.feed(mux, "a");
    Ref<TypedFeeder> sel = network.feed(mux, "sel");
    Ref<TokenProbe> out = network.watch(mux, "res");
    Ref<Token> value = integer(5);
    a->sendData(value);
    sel->sendData(boolean(true));
    EXPECT_EQ(out->count(), 1u);
    Ref<TokenProbe> later = network.watch(mux, "res");   // a new connection gets the last token
    ASSERT_EQ(later->count(), 1u);
    EXPECT_EQ(later->at(0), value.get());
}

TEST(DataMuxes, LinkingFeedsSelWhichFetchesTheConnectedA)
{
    GenericNetwork network;
    Ref<Processor> mux = network.add("TextMux");
    Ref<TypedFeeder> a = network.feed(mux, "a");   // before the link: nothing current yet
    Ref<TokenProbe> out = network.watch(mux, "res");
    Ref<Token> value = text("current");
    a->sendData(value);
    ASSERT_EQ(out->count(), 1u);
    network.link();   // sel and b get their defaults; sel false fetches a again
    ASSERT_EQ(out->count(), 2u);
    EXPECT_EQ(out->last(), value.get());
}

TEST(DataMuxes, AnUnwiredSelectedInputDeliversItsDefaultTokenAtLink)
{
    GenericNetwork network;
    Ref<Processor> mux = network.add("RealMux");
    Ref<TokenProbe> out = network.watch(mux, "res");
    network.link();
    ASSERT_EQ(out->count(), 1u);
    EXPECT_EQ(out->at(0), mux->findInput(Str("a"))->getDefaultToken().get());
}

// --- event multiplexers ----------------------------------------------------------------------------

TEST(EventMuxes, SelChangesOnlyWhichLaterEventsPass)
{
    for (const TypeCase& type : s_types) {
        GenericNetwork network;
        Ref<Processor> mux = network.add(name(type, "EvMux").c_str());
        Ref<TypedFeeder> a = network.feed(mux, "a");
        Ref<TypedFeeder> b = network.feed(mux, "b");
        Ref<TypedFeeder> sel = network.feed(mux, "sel");
        Ref<TokenProbe> out = network.watch(mux, "res");
        network.link();
        Ref<Token> first = type.make(1);
        a->sendEvent(first);
        b->sendEvent(type.make(2));
        sel->sendData(boolean(true));
        EXPECT_EQ(out->count(), 1u) << type.word << ": selection emits nothing";
        Ref<Token> second = type.make(3);
        a->sendEvent(type.make(4));
        b->sendEvent(second);
        ASSERT_EQ(out->count(), 2u) << type.word;
        EXPECT_EQ(out->at(0), first.get()) << type.word;
        EXPECT_EQ(out->at(1), second.get()) << type.word;
    }
}

// --- relays ------------------------------------------------------------------------------------

TEST(Relays, EachTokenLeavesAsTheSameObjectInOrder)
{
    for (const char* kind : {"Relay", "EvRelay"}) {
        for (const TypeCase& type : s_types) {
            if (std::string(type.word) == "Signal")
                continue;
            GenericNetwork network;
            Ref<Processor> relay = network.add(name(type, kind).c_str());
            Ref<TypedFeeder> in = network.feed(relay, "src");
            Ref<TokenProbe> out = network.watch(relay, "val");
            std::vector<Ref<Token>> sent{type.make(1), type.make(2), type.make(3)};
            for (const Ref<Token>& each : sent)
                (std::string(kind) == "Relay" ? in->sendData(each) : in->sendEvent(each));
            ASSERT_EQ(out->count(), 3u) << kind << type.word;
            for (size_t index = 0; index < sent.size(); ++index)
                EXPECT_EQ(out->at(index), sent[index].get()) << kind << type.word;
        }
    }
}

TEST(Relays, ADataRelayHandsItsLastTokenToNewConnectionsAnEventRelayNothing)
{
    for (const char* kind : {"RealRelay", "RealEvRelay"}) {
        GenericNetwork network;
        Ref<Processor> relay = network.add(kind);
        Ref<Token> value = real(2.5f);
        network.inject(relay, "src", value);
        Ref<TokenProbe> later = network.watch(relay, "val");
        const bool data = std::string(kind) == "RealRelay";
        ASSERT_EQ(later->count(), data ? 1u : 0u) << kind;
        if (data) {
            EXPECT_EQ(later->at(0), value.get());
        }
    }
}

TEST(Relays, AnUnwiredSourceDeliversItsDefaultAtLinkOnlyForData)
{
    for (const char* kind : {"ColorRelay", "ColorEvRelay"}) {
        GenericNetwork network;
        Ref<Processor> relay = network.add(kind);
        Ref<TokenProbe> out = network.watch(relay, "val");
        network.link();
        const bool data = std::string(kind) == "ColorRelay";
        ASSERT_EQ(out->count(), data ? 1u : 0u) << kind;
        if (data) {
            EXPECT_EQ(out->at(0), relay->findInput(Str("src"))->getDefaultToken().get());
        }
    }
}

// --- samplers ----------------------------------------------------------------------------------

TEST(Samplers, EverySignalEmitsTheHeldObjectANewValueReplacesItSilently)
{
    for (const TypeCase& type : s_types) {
        if (std::string(type.word) == "Signal")
            continue;
        GenericNetwork network;
        Ref<Processor> sampler = network.add(name(type, "Sampler").c_str());
        Ref<TypedFeeder> values = network.feed(sampler, "val");
        Ref<TypedFeeder> clock = network.feed(sampler, "clk");
        Ref<TokenProbe> out = network.watch(sampler, "smp");
        clock->sendEvent(signal());
        EXPECT_EQ(out->count(), 0u) << type.word << ": nothing held yet";
        Ref<Token> first = type.make(1);
        values->sendData(first);
        EXPECT_EQ(out->count(), 0u) << type.word;
        clock->sendEvent(signal());
        clock->sendEvent(signal());
        Ref<Token> second = type.make(2);
        values->sendData(second);
        values->sendData(second);
        clock->sendEvent(signal());
        ASSERT_EQ(out->count(), 3u) << type.word;
        EXPECT_EQ(out->at(0), first.get());
        EXPECT_EQ(out->at(1), first.get());
        EXPECT_EQ(out->at(2), second.get());
    }
}

TEST(Samplers, AnUnwiredValHoldsItsDefaultAWiredOneWaitsForItsSupplier)
{
    for (bool wired : {false, true}) {
        GenericNetwork network;
        Ref<Processor> sampler = network.add("BooleanSampler");
        if (wired)
            network.feed(sampler, "val");   // a supplier that has emitted nothing
        Ref<TokenProbe> out = network.watch(sampler, "smp");
        network.link();
        network.inject(sampler, "clk", signal());
        ASSERT_EQ(out->count(), wired ? 0u : 1u) << wired;
        if (!wired) {
            EXPECT_EQ(out->at(0), sampler->findInput(Str("val"))->getDefaultToken().get());
            EXPECT_STREQ(out->at(0)->getType()->name(), "BoolVarTk");
        }
    }
}

TEST(Samplers, ApplyingTheClockDefaultTakesOneSample)
{
    GenericNetwork network;
    Ref<Processor> sampler = network.add("TextSampler");
    Ref<TokenProbe> out = network.watch(sampler, "smp");
    network.inject(sampler, "val", text("held"));
    sampler->findInput(Str("clk"))->applyDefaultToken();
    EXPECT_EQ(valueTexts(*out), std::vector<std::string>{"held"});
}

// --- signalers ---------------------------------------------------------------------------------

TEST(Signalers, EachEventMakesANewSignal)
{
    for (const TypeCase& type : s_types) {
        if (std::string(type.word) == "Signal")
            continue;
        GenericNetwork network;
        Ref<Processor> signaler = network.add(name(type, "Signaler").c_str());
        Ref<TypedFeeder> in = network.feed(signaler, "ev");
        Ref<TokenProbe> out = network.watch(signaler, "sig");
        Ref<Token> same = type.make(1);
        in->sendEvent(same);
        in->sendEvent(same);
        in->sendEvent(type.make(2));
        ASSERT_EQ(out->count(), 3u) << type.word;
        for (size_t index = 0; index < 3; ++index) {
            EXPECT_STREQ(out->at(index)->getType()->name(), "StatelessToken");
            EXPECT_NE(out->at(index), same.get());
        }
        EXPECT_NE(out->at(0), out->at(1));
        EXPECT_NE(out->at(1), out->at(2));
    }
}

TEST(Signalers, ApplyingTheEventDefaultEmitsOneSignalLinkingNone)
{
    GenericNetwork network;
    Ref<Processor> signaler = network.add("SizeSignaler");
    Ref<TokenProbe> out = network.watch(signaler, "sig");
    network.link();
    EXPECT_EQ(out->count(), 0u);
    signaler->findInput(Str("ev"))->applyDefaultToken();
    EXPECT_EQ(out->count(), 1u);
}

} // namespace
