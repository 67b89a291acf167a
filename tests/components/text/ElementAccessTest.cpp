// Text sequence element access and the Boolean-to-text sequence converter through networks.
#include "TextTestSupport.h"

using namespace text_test;

namespace {

// ---- TextSeqAt / TextSeqAtEv ---------------------------------------------------------------------

TEST(TextSeqElementAccess, IndexCasesOnBothForms)
{
    struct Case {
        Texts sequence;
        int32_t index;
        const char* text;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, 1, "a"}, {{"a", "b", "c"}, 3, "c"},  {{"a", "b", "c"}, 0, ""},
        {{"a", "b", "c"}, -1, ""}, {{"a", "b", "c"}, 4, ""},   {{}, 1, ""},
        {{"same", "same"}, 2, "same"}, {{"a", "b"}, INT32_MIN, ""}, {{"a", "b"}, INT32_MAX, ""},
    };
    for (const Case& each : cases) {
        {
            TextNetwork network;
            Ref<Processor> at = network.add("TextSeqAt");
            Ref<TextFeeder> feeder = network.feeder();
            network.connect(feeder, "textSeq", at, "seq");
            network.connect(feeder, "integer", at, "i");
            Ref<TextWatcher> watcher = network.watch(at, "res");
            feeder->sendInt(each.index);
            feeder->sendTextSeq(textSeq(each.sequence));
            EXPECT_EQ(watcher->texts(), (Texts{"", each.text})) << "TextSeqAt " << each.index;
        }
        {
            TextNetwork network;
            Ref<Processor> at = network.add("TextSeqAtEv");
            Ref<TextFeeder> feeder = network.feeder();
            network.connect(feeder, "textSeq", at, "seq");
            network.connect(feeder, "intEvent", at, "i");
            Ref<TextWatcher> watcher = network.watch(at, "res");
            feeder->sendTextSeq(textSeq(each.sequence));
            EXPECT_EQ(watcher->count(), 0u);
            feeder->sendIntEvent(each.index);
            EXPECT_EQ(watcher->texts(), Texts{each.text}) << "TextSeqAtEv " << each.index;
        }
    }
}

TEST(TextSeqElementAccess, DataFormAnswersEveryArrivalEvenWhenEqual)
{
    TextNetwork network;
    Ref<Processor> at = network.add("TextSeqAt");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "textSeq", at, "seq");
    network.connect(feeder, "integer", at, "i");
    Ref<TextWatcher> watcher = network.watch(at, "res");
    feeder->sendTextSeq(textSeq({"a", "b"}));   // index 0 at construction: ""
    feeder->sendInt(2);
    feeder->sendInt(2);
    feeder->sendTextSeq(textSeq({"x", "y", "z"}));
    TextNetwork::inject(at, "seq", makeObj<TextSeqTk>());   // no sequence: ""
    EXPECT_EQ(watcher->texts(), (Texts{"", "b", "b", "y", ""}));
}

TEST(TextSeqElementAccess, EventFormReadsTheHeldSequenceAsItIsNow)
{
    TextNetwork network;
    Ref<Processor> at = network.add("TextSeqAtEv");
    Ref<TextWatcher> watcher = network.watch(at, "res");
    Ref<TextSequence> shared = textSeq({"one"});
    TextNetwork::inject(at, "seq", makeObj<TextSeqTk>(shared));
    shared->append(Str("two"));
    TextNetwork::inject(at, "i", makeObj<IntTk>(2));
    shared->prepend(Str("zero"));
    TextNetwork::inject(at, "i", makeObj<IntTk>(2));
    EXPECT_EQ(watcher->texts(), (Texts{"two", "one"}));
}

TEST(TextSeqElementAccess, LinkingEmitsOnceForEachDefaultOfTheDataFormOnly)
{
    TextNetwork network;
    Ref<Processor> data = network.add("TextSeqAt");
    Ref<Processor> event = network.add("TextSeqAtEv");
    Ref<TextWatcher> dataWatcher = network.watch(data, "res");
    Ref<TextWatcher> eventWatcher = network.watch(event, "res");
    network.link();
    EXPECT_EQ(dataWatcher->texts(), (Texts{"", ""}));
    EXPECT_EQ(eventWatcher->count(), 0u);
    // The event input's default token is 1, delivered when applied explicitly.
    Ref<InputPort> index = event->findInput(Str("i"));
    ASSERT_TRUE(index);
    TextNetwork::inject(event, "seq", makeObj<TextSeqTk>(textSeq({"first", "second"})));
    index->applyDefaultToken();
    EXPECT_EQ(eventWatcher->texts(), Texts{"first"});
}

// ---- BoolToTextSeq -------------------------------------------------------------------------------

struct ConvertStep {
    char input;   // 's' sequence, 'f' falseText, 't' trueText
    Bools sequence;
    const char* text;
};

TEST(BoolToTextSeq, EmissionListsAsTableOfCases)
{
    struct Case {
        std::vector<ConvertStep> steps;
        std::vector<Texts> emitted;
    };
    const Case cases[] = {
        {{{'t', {}, "yes"}, {'f', {}, "no"}, {'s', {true, false, false}, ""}},
         {{}, {}, {"yes", "no", "no"}}},
        {{{'s', {}, ""}}, {{}}},
        {{{'s', {true, false}, ""}}, {{"", ""}}},
        {{{'f', {}, ""}, {'t', {}, ""}}, {}},
        {{{'t', {}, "on"}, {'t', {}, "on"}, {'t', {}, "On"}}, {{}, {}}},
        {{{'s', {false}, ""}, {'s', {false}, ""}, {'f', {}, "off"}, {'f', {}, "off"}}, {{""}, {""}, {"off"}}},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> convert = network.add("BoolToTextSeq");
        Ref<TextFeeder> sequences = network.feeder();
        Ref<TextFeeder> falses = network.feeder();
        Ref<TextFeeder> trues = network.feeder();
        network.connect(sequences, "boolSeq", convert, "selSeq");
        network.connect(falses, "text", convert, "falseText");
        network.connect(trues, "text", convert, "trueText");
        Ref<TextWatcher> watcher = network.watch(convert, "res");
        for (const ConvertStep& step : each.steps) {
            if (step.input == 's')
                sequences->sendBoolSeq(boolSeq(step.sequence));
            else
                (step.input == 'f' ? falses : trues)->sendText(step.text);
        }
        EXPECT_EQ(watcher->textLists(), each.emitted);
    }
}

TEST(BoolToTextSeq, ReadsTheHeldSequenceAtEachBuildAndSendsNewSequences)
{
    TextNetwork network;
    Ref<Processor> maker = network.add("BoolSeqMaker");
    Ref<Processor> convert = network.add("BoolToTextSeq");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "boolEvent", maker, "append");
    network.connect(maker, "seq", convert, "selSeq");
    network.connect(feeder, "text", convert, "trueText");
    Ref<TextWatcher> watcher = network.watch(convert, "res");
    network.link();   // selSeq connected: only the two texts' defaults, equal to the held ones
    EXPECT_EQ(watcher->count(), 0u);
    feeder->sendBoolEvent(true);
    feeder->sendText("T");
    EXPECT_EQ(watcher->textLists(), (std::vector<Texts>{{""}, {"T"}}));
    EXPECT_NE(refCast<TextSeqToken>(watcher->seen()[0].token)->value().get(),
              refCast<TextSeqToken>(watcher->seen()[1].token)->value().get());
    // Changed in place upstream without a token reaching selSeq: the next build sees it.
    Ref<BooleanSeqToken> held = refCast<BooleanSeqToken>(maker->findOutput(Str("seq"))->getCurrentToken());
    ASSERT_TRUE(held);
    held->value()->append(false);
    feeder->sendText("yes");
    EXPECT_EQ(watcher->textLists().back(), (Texts{"yes", ""}));
}

TEST(BoolToTextSeq, LinkingUnconnectedSendsOneEmptySequenceAndMissingSequenceSendsEmpty)
{
    TextNetwork network;
    Ref<Processor> convert = network.add("BoolToTextSeq");
    Ref<TextWatcher> watcher = network.watch(convert, "res");
    network.link();
    EXPECT_EQ(watcher->textLists(), std::vector<Texts>{{}});
    TextNetwork::inject(convert, "selSeq", makeObj<BoolSeqTk>(boolSeq({true})));
    TextNetwork::inject(convert, "selSeq", makeObj<BoolSeqTk>());
    EXPECT_EQ(watcher->textLists(), (std::vector<Texts>{{}, {""}, {}}));
}

} // namespace
