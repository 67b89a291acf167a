// Sequence makers and iterators through networks: exact emission lists, the one sequence a
// maker changes in place, an iterator following its element through such changes, and what
// linking emits.
#include "TextTestSupport.h"

#include "core/Exceptions.h"

using namespace text_test;

namespace {

// ---- makers -------------------------------------------------------------------------------------

TEST(SequenceMakers, BooleanMakerChangesOneSequenceInPlace)
{
    TextNetwork network;
    Ref<Processor> maker = network.add("BoolSeqMaker");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "boolEvent", maker, "append");
    Ref<TextFeeder> front = network.feeder();
    network.connect(front, "boolEvent", maker, "prepend");
    Ref<TextWatcher> watcher = network.watch(maker, "seq");
    feeder->sendBoolEvent(true);
    feeder->sendBoolEvent(false);
    front->sendBoolEvent(false);
    EXPECT_EQ(watcher->boolLists(), (std::vector<Bools>{{true}, {true, false}, {false, true, false}}));
    // Three new token objects, all on the same sequence, which shows its present elements.
    ASSERT_EQ(watcher->count(), 3u);
    std::vector<const Token*> tokens;
    for (const Seen& each : watcher->seen()) {
        Ref<BooleanSeqToken> token = refCast<BooleanSeqToken>(each.token);
        EXPECT_EQ(boolsOf(token->value()), (Bools{false, true, false}));
        EXPECT_EQ(token->value().get(), refCast<BooleanSeqToken>(watcher->seen()[0].token)->value().get());
        tokens.push_back(each.token.get());
    }
    EXPECT_NE(tokens[0], tokens[1]);
    EXPECT_NE(tokens[1], tokens[2]);
}

TEST(SequenceMakers, ClearEmptiesTheSequenceSeenThroughEveryEarlierToken)
{
    TextNetwork network;
    Ref<Processor> maker = network.add("TextSeqMaker");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "textEvent", maker, "append");
    network.connect(feeder, "signal", maker, "clear");
    Ref<TextWatcher> watcher = network.watch(maker, "seq");
    feeder->sendSignal();   // on a new maker: an empty sequence is sent
    feeder->sendTextEvent("a");
    feeder->sendTextEvent("a");
    feeder->sendSignal();
    feeder->sendSignal();
    EXPECT_EQ(watcher->textLists(), (std::vector<Texts>{{}, {"a"}, {"a", "a"}, {}, {}}));
    for (const Seen& each : watcher->seen())
        EXPECT_TRUE(textsOf(refCast<TextSeqToken>(each.token)->value()).empty());
}

TEST(SequenceMakers, TextMakerOrderAndEmptyTexts)
{
    TextNetwork network;
    Ref<Processor> maker = network.add("TextSeqMaker");
    Ref<TextFeeder> back = network.feeder();
    Ref<TextFeeder> front = network.feeder();
    network.connect(back, "textEvent", maker, "append");
    network.connect(front, "textEvent", maker, "prepend");
    Ref<TextWatcher> watcher = network.watch(maker, "seq");
    back->sendTextEvent("b");
    front->sendTextEvent("a");
    back->sendTextEvent("c");
    back->sendTextEvent("");
    EXPECT_EQ(watcher->textLists(), (std::vector<Texts>{{"b"}, {"a", "b"}, {"a", "b", "c"}, {"a", "b", "c", ""}}));
}

TEST(SequenceMakers, NothingIsSentByLinkingAndALateConnectionGetsTheLatestToken)
{
    TextNetwork network;
    Ref<Processor> maker = network.add("BoolSeqMaker");
    Ref<TextWatcher> early = network.watch(maker, "seq");
    network.link();
    EXPECT_EQ(early->count(), 0u);
    Ref<TextWatcher> beforeChange = network.watch(maker, "seq");
    EXPECT_EQ(beforeChange->count(), 0u);
    TextNetwork::inject(maker, "append", makeObj<BoolTk>(true));
    Ref<TextWatcher> late = network.watch(maker, "seq");
    EXPECT_EQ(late->boolLists(), std::vector<Bools>{{true}});
}

// ---- iterators ----------------------------------------------------------------------------------

// An iterator fed by a feeder: sequence on seq, signals on the four moves, loop on loop.
struct Walker {
    TextNetwork network;
    Ref<Processor> iterator;
    Ref<TextFeeder> feeder;
    Ref<TextFeeder> first, prev, next, last;
    Ref<TextWatcher> watcher;

    explicit Walker(const char* type)
    {
        iterator = network.add(type);
        feeder = network.feeder();
        network.connect(feeder, std::string(type) == "TextSeqIterate" ? "textSeq" : "boolSeq", iterator, "seq");
        network.connect(feeder, "boolean", iterator, "loop");
        first = moveFeeder("first");
        prev = moveFeeder("prev");
        next = moveFeeder("next");
        last = moveFeeder("last");
        watcher = network.watch(iterator, "cur");
    }
    Ref<TextFeeder> moveFeeder(const char* input)
    {
        Ref<TextFeeder> made = network.feeder();
        network.connect(made, "signal", iterator, input);
        return made;
    }
    // Runs the moves named by letters: f first, p prev, n next, l last.
    void moves(const char* letters)
    {
        for (const char* letter = letters; *letter; ++letter)
            (*letter == 'f' ? first : *letter == 'p' ? prev : *letter == 'n' ? next : last)->sendSignal();
    }
};

struct WalkCase {
    Texts sequence;
    bool looping;
    const char* moves;
    Texts emitted;   // including the element sent when the sequence arrives
};

TEST(SequenceIterators, TextWalksAsTableOfCases)
{
    const WalkCase cases[] = {
        {{"a", "b", "c"}, false, "nnn", {"a", "b", "c", "c"}},
        {{"a", "b", "c"}, true, "nnn", {"a", "b", "c", "a"}},
        {{"a", "b", "c"}, false, "p", {"a", "a"}},
        {{"a", "b", "c"}, true, "p", {"a", "c"}},
        {{"a", "b", "c"}, false, "lf", {"a", "c", "a"}},
        {{"a", "b", "c"}, true, "lnpp", {"a", "c", "a", "c", "b"}},
        {{"only"}, false, "pnpn", {"only", "only", "only", "only", "only"}},
        {{"only"}, true, "pnpn", {"only", "only", "only", "only", "only"}},
        {{}, false, "fpnl", {}},
        {{}, true, "fpnl", {}},
        {{"", "x"}, false, "n", {"", "x"}},
    };
    for (const WalkCase& each : cases) {
        Walker walker("TextSeqIterate");
        walker.feeder->sendBool(each.looping);
        EXPECT_EQ(walker.watcher->count(), 0u) << "loop alone sends nothing";
        walker.feeder->sendTextSeq(textSeq(each.sequence));
        walker.moves(each.moves);
        EXPECT_EQ(walker.watcher->texts(), each.emitted) << each.moves << (each.looping ? " looping" : "");
    }
}

TEST(SequenceIterators, BooleanWalkAndNewTokensForEveryEmission)
{
    Walker walker("BoolSeqIterate");
    walker.feeder->sendBoolSeq(boolSeq({true, false, false}));
    walker.moves("nnnfp");
    EXPECT_EQ(walker.watcher->booleans(), (Bools{true, false, false, false, true, true}));
    EXPECT_NE(walker.watcher->seen()[2].token.get(), walker.watcher->seen()[3].token.get());
}

TEST(SequenceIterators, ANewSequenceKeepsTheIndexClampedToItsSize)
{
    Walker walker("TextSeqIterate");
    walker.feeder->sendTextSeq(textSeq({"1", "2", "3", "4", "5"}));
    walker.moves("nn");
    walker.feeder->sendTextSeq(textSeq({"a", "b"}));   // at 3 of 5: element 2 of the new one
    walker.feeder->sendTextSeq(textSeq({"v", "w", "x", "y", "z"}));   // at 2: element 2
    walker.feeder->sendTextSeq(textSeq({}));   // nothing, and no current element
    walker.moves("pn");
    walker.feeder->sendTextSeq(textSeq({"p", "q"}));   // element 1 again
    EXPECT_EQ(walker.watcher->texts(), (Texts{"1", "2", "3", "b", "w", "p"}));
}

TEST(SequenceIterators, AnEmptySequenceLeavesTheOutputsLastToken)
{
    Walker walker("TextSeqIterate");
    walker.feeder->sendTextSeq(textSeq({"kept"}));
    walker.feeder->sendTextSeq(textSeq({}));
    walker.moves("fpnl");
    EXPECT_EQ(walker.watcher->texts(), Texts{"kept"});
    Ref<TextWatcher> late = walker.network.watch(walker.iterator, "cur");
    EXPECT_EQ(late->texts(), Texts{"kept"});
}

TEST(SequenceIterators, FollowsItsElementThroughChangesMadeInPlaceByAMaker)
{
    TextNetwork network;
    Ref<Processor> maker = network.add("TextSeqMaker");
    Ref<Processor> iterator = network.add("TextSeqIterate");
    Ref<TextFeeder> back = network.feeder();
    Ref<TextFeeder> front = network.feeder();
    Ref<TextFeeder> moves = network.feeder();
    network.connect(back, "textEvent", maker, "append");
    network.connect(front, "textEvent", maker, "prepend");
    network.connect(back, "signal", maker, "clear");
    network.connect(maker, "seq", iterator, "seq");
    network.connect(moves, "signal", iterator, "prev");
    Ref<TextWatcher> watcher = network.watch(iterator, "cur");
    network.link();   // the maker has sent nothing: the iterator got nothing yet
    EXPECT_EQ(watcher->count(), 0u);
    back->sendTextEvent("b");     // element 1 becomes current: b
    front->sendTextEvent("a");    // same element object, now element 2: b again
    moves->sendSignal();          // prev: the new element 1, a
    back->sendSignal();           // cleared: nothing, no current element
    moves->sendSignal();          // prev without a current element: nothing
    back->sendTextEvent("c");     // element 1 becomes current: c
    EXPECT_EQ(watcher->texts(), (Texts{"b", "b", "a", "c"}));
}

TEST(SequenceIterators, AnElementRemovedWithoutANewTokenIsSentAgainByPrevAndNext)
{
    TextNetwork network;
    Ref<Processor> iterator = network.add("BoolSeqIterate");
    Ref<TextWatcher> watcher = network.watch(iterator, "cur");
    Ref<BooleanSequence> shared = boolSeq({false, true});
    TextNetwork::inject(iterator, "seq", makeObj<BoolSeqTk>(shared));
    TextNetwork::inject(iterator, "next", makeObj<StatelessToken>());   // true, element 2
    shared->elts.removeAll();
    shared->append(false);
    TextNetwork::inject(iterator, "next", makeObj<StatelessToken>());   // left the sequence: sent again
    TextNetwork::inject(iterator, "prev", makeObj<StatelessToken>());
    TextNetwork::inject(iterator, "last", makeObj<StatelessToken>());   // the new last: false
    EXPECT_EQ(watcher->booleans(), (Bools{false, true, true, true, false}));
}

TEST(SequenceIterators, ATokenWithoutASequenceFailsAndKeepsTheCurrentElement)
{
    TextNetwork network;
    Ref<Processor> iterator = network.add("TextSeqIterate");
    Ref<TextWatcher> watcher = network.watch(iterator, "cur");
    TextNetwork::inject(iterator, "seq", makeObj<TextSeqTk>(textSeq({"x", "y"})));
    EXPECT_THROW(TextNetwork::inject(iterator, "seq", makeObj<TextSeqTk>()), ConcreteUndefinedExcep);
    const char* moves[] = {"first", "next", "last", "prev"};
    for (const char* move : moves)
        TextNetwork::inject(iterator, move, makeObj<StatelessToken>());
    EXPECT_EQ(watcher->texts(), (Texts{"x", "x", "x", "x", "x"}));
    TextNetwork::inject(iterator, "seq", makeObj<TextSeqTk>(textSeq({"p", "q"})));
    EXPECT_EQ(watcher->texts().back(), "p");
}

TEST(SequenceIterators, LinkingAnUnconnectedIteratorSendsNothing)
{
    const char* types[] = {"BoolSeqIterate", "TextSeqIterate"};
    for (const char* type : types) {
        TextNetwork network;
        Ref<Processor> iterator = network.add(type);
        Ref<TextWatcher> watcher = network.watch(iterator, "cur");
        network.link();
        TextNetwork::inject(iterator, "next", makeObj<StatelessToken>());
        TextNetwork::inject(iterator, "first", makeObj<StatelessToken>());
        EXPECT_EQ(watcher->count(), 0u) << type;
    }
}

TEST(SequenceIterators, HugeSequenceWalkedFromEnd)
{
    constexpr int32_t count = 20000;
    Ref<BooleanSequence> values = makeObj<BooleanSequence>();
    for (int32_t position = 0; position < count; ++position)
        values->append(position == count - 2);
    TextNetwork network;
    Ref<Processor> iterator = network.add("BoolSeqIterate");
    Ref<TextWatcher> watcher = network.watch(iterator, "cur");
    TextNetwork::inject(iterator, "seq", makeObj<BoolSeqTk>(values));
    TextNetwork::inject(iterator, "last", makeObj<StatelessToken>());
    TextNetwork::inject(iterator, "prev", makeObj<StatelessToken>());
    TextNetwork::inject(iterator, "loop", makeObj<BoolTk>(true));
    TextNetwork::inject(iterator, "next", makeObj<StatelessToken>());
    TextNetwork::inject(iterator, "next", makeObj<StatelessToken>());
    EXPECT_EQ(watcher->booleans(), (Bools{false, false, true, false, false}));
}

} // namespace
