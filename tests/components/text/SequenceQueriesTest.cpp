// Sequence queries through networks: answers as tables of cases, the emissions when a network
// is linked, answers on sequences changed in place, and tokens that carry no sequence.
#include "TextTestSupport.h"

#include "core/Exceptions.h"

using namespace text_test;

namespace {

// ---- single-sequence queries ------------------------------------------------------------------

TEST(SequenceQueries, SingleSequenceAnswers)
{
    struct Case {
        const char* type;
        Texts texts;   // a text sequence; for Boolean queries, "t" / "f" per element
        int32_t answer;
    };
    const Case cases[] = {
        {"TextSeqSize", {}, 0},          {"TextSeqSize", {"a", "", "a"}, 3},   {"BoolSeqSize", {"t", "f"}, 2},
        {"BoolSeqSize", {}, 0},          {"TextSeqIsEmpty", {}, 1},            {"TextSeqIsEmpty", {""}, 0},
        {"TextSeqNotEmpty", {}, 0},      {"TextSeqNotEmpty", {""}, 1},         {"BoolSeqIsEmpty", {}, 1},
        {"BoolSeqIsEmpty", {"f"}, 0},    {"BoolSeqNotEmpty", {}, 0},           {"BoolSeqNotEmpty", {"f"}, 1},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> query = network.add(each.type);
        Ref<TextFeeder> feeder = network.feeder();
        Ref<TextWatcher> watcher = network.watch(query, "res");
        const bool boolean = std::string(each.type).rfind("Bool", 0) == 0;
        if (boolean) {
            Bools values;
            for (const std::string& text : each.texts)
                values.push_back(text == "t");
            network.connect(feeder, "boolSeq", query, "seq");
            feeder->sendBoolSeq(boolSeq(values));
        } else {
            network.connect(feeder, "textSeq", query, "seq");
            feeder->sendTextSeq(textSeq(each.texts));
        }
        ASSERT_EQ(watcher->count(), 1u) << each.type;
        const bool sizeQuery = std::string(each.type).find("Size") != std::string::npos;
        const int32_t answer = sizeQuery ? watcher->seen()[0].integer : watcher->seen()[0].boolean;
        EXPECT_EQ(answer, each.answer) << each.type << " on " << each.texts.size() << " elements";
    }
}

TEST(SequenceQueries, ATokenWithoutASequenceFailsTheSingleSequenceQueries)
{
    const char* boolTypes[] = {"BoolSeqSize", "BoolSeqIsEmpty", "BoolSeqNotEmpty"};
    const char* textTypes[] = {"TextSeqSize", "TextSeqIsEmpty", "TextSeqNotEmpty"};
    TextNetwork network;
    for (const char* type : boolTypes) {
        Ref<Processor> query = network.add(type);
        Ref<TextWatcher> watcher = network.watch(query, "res");
        EXPECT_THROW(TextNetwork::inject(query, "seq", makeObj<BoolSeqTk>()), ConcreteUndefinedExcep) << type;
        EXPECT_EQ(watcher->count(), 0u) << type;
    }
    for (const char* type : textTypes) {
        Ref<Processor> query = network.add(type);
        Ref<TextWatcher> watcher = network.watch(query, "res");
        EXPECT_THROW(TextNetwork::inject(query, "seq", makeObj<TextSeqTk>()), ConcreteUndefinedExcep) << type;
        EXPECT_EQ(watcher->count(), 0u) << type;
        // The port is usable afterwards.
        TextNetwork::inject(query, "seq", makeObj<TextSeqTk>(textSeq({"x"})));
        EXPECT_EQ(watcher->count(), 1u) << type;
    }
}

// ---- element queries --------------------------------------------------------------------------

TEST(SequenceQueries, TextElementAnswers)
{
    struct Case {
        const char* type;
        Texts sequence;
        const char* element;
        int32_t answer;   // Boolean answers as 0 / 1
    };
    const Case cases[] = {
        {"TextSeqIncludes", {"abc", "Abc"}, "ABC", 0},
        {"TextSeqIncludes", {"abc", "Abc"}, "Abc", 1},
        {"TextSeqIncludes", {}, "", 0},
        {"TextSeqIncludes", {"a", ""}, "", 1},
        {"TextSeqCount", {"a", "b", "a", "a "}, "a", 2},
        {"TextSeqCount", {"a", "b"}, "c", 0},
        {"TextSeqCount", {"", "x", ""}, "", 2},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> query = network.add(each.type);
        Ref<TextFeeder> feeder = network.feeder();
        network.connect(feeder, "textSeq", query, "seq");
        network.connect(feeder, "text", query, "elt");
        Ref<TextWatcher> watcher = network.watch(query, "res");
        feeder->sendText(each.element);   // kept; no sequence yet
        EXPECT_EQ(watcher->count(), 0u);
        feeder->sendTextSeq(textSeq(each.sequence));
        ASSERT_EQ(watcher->count(), 1u) << each.type;
        const int32_t answer = std::string(each.type) == "TextSeqCount" ? watcher->seen()[0].integer
                                                                         : watcher->seen()[0].boolean;
        EXPECT_EQ(answer, each.answer) << each.type << " of '" << each.element << "'";
    }
}

TEST(SequenceQueries, BooleanElementAnswers)
{
    struct Case {
        const char* type;
        Bools sequence;
        bool element;
        int32_t answer;
    };
    const Case cases[] = {
        {"BoolSeqCount", {true, false, true}, true, 2}, {"BoolSeqCount", {true, false, true}, false, 1},
        {"BoolSeqCount", {}, false, 0},                 {"BoolSeqIncludes", {}, false, 0},
        {"BoolSeqIncludes", {}, true, 0},               {"BoolSeqIncludes", {true, true}, false, 0},
        {"BoolSeqIncludes", {true, false}, false, 1},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> query = network.add(each.type);
        Ref<TextFeeder> feeder = network.feeder();
        network.connect(feeder, "boolSeq", query, "seq");
        network.connect(feeder, "boolean", query, "elt");
        Ref<TextWatcher> watcher = network.watch(query, "res");
        feeder->sendBoolSeq(boolSeq(each.sequence));
        feeder->sendBool(each.element);
        ASSERT_EQ(watcher->count(), 2u) << each.type;
        const int32_t answer = std::string(each.type) == "BoolSeqCount" ? watcher->seen()[1].integer
                                                                         : watcher->seen()[1].boolean;
        EXPECT_EQ(answer, each.answer) << each.type << " of " << each.element;
    }
}

TEST(SequenceQueries, CompareGivesOneBooleanPerText)
{
    struct Case {
        Texts sequence;
        const char* element;
        Bools answer;
    };
    const Case cases[] = {
        {{"a", "b", "a"}, "a", {true, false, true}},
        {{}, "a", {}},
        {{"", "x", ""}, "", {true, false, true}},
        {{"A", "a "}, "a", {false, false}},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> compare = network.add("TextSeqCompare");
        Ref<TextFeeder> feeder = network.feeder();
        network.connect(feeder, "textSeq", compare, "seq");
        network.connect(feeder, "text", compare, "elt");
        Ref<TextWatcher> watcher = network.watch(compare, "res");
        Ref<TextSequence> input = textSeq(each.sequence);
        feeder->sendText(each.element);
        feeder->sendTextSeq(input);
        ASSERT_EQ(watcher->count(), 1u);
        EXPECT_EQ(watcher->seen()[0].bools, each.answer);
        EXPECT_EQ(textsOf(input), each.sequence);
    }
}

TEST(SequenceQueries, ElementQueriesAnswerEveryArrivalAndSeeChangesInPlace)
{
    TextNetwork network;
    Ref<Processor> count = network.add("TextSeqCount");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "textSeq", count, "seq");
    network.connect(feeder, "text", count, "elt");
    Ref<TextWatcher> watcher = network.watch(count, "res");
    Ref<TextSequence> shared = textSeq({"x"});
    feeder->sendTextSeq(shared);
    feeder->sendText("x");
    feeder->sendText("x");                   // the same element again answers again
    feeder->sendTextSeq(shared);             // the same sequence object again too
    shared->append(Str("x"));                // changed in place upstream
    feeder->sendText("x");
    EXPECT_EQ(watcher->integers(), (std::vector<int32_t>{0, 1, 1, 1, 2}));
    // A token without a sequence empties lastSeq: the element alone is then only kept.
    TextNetwork::inject(count, "seq", makeObj<TextSeqTk>());
    feeder->sendText("y");
    EXPECT_EQ(watcher->count(), 5u);
    feeder->sendTextSeq(textSeq({"y", "y", "y"}));
    EXPECT_EQ(watcher->integers().back(), 3);
}

// ---- two-sequence comparisons -------------------------------------------------------------------

TEST(SequenceQueries, TwoTextSequenceAnswers)
{
    struct Case {
        const char* type;
        Texts first;
        Texts second;
        bool answer;
    };
    const Case cases[] = {
        {"TextSeqEq", {"x", "y"}, {"y", "x"}, false},
        {"TextSeqEq", {"x"}, {"x", "x"}, false},
        {"TextSeqEq", {}, {}, true},
        {"TextSeqEq", {"a", "B"}, {"a", "B"}, true},
        {"TextSeqEq", {"a"}, {"A"}, false},
        {"TextSeqIncludesAll", {"a", "b", "c"}, {"c", "a", "a"}, true},
        {"TextSeqIncludesAll", {"a", "b", "c"}, {"a", "d"}, false},
        {"TextSeqIncludesAll", {"a"}, {}, true},
        {"TextSeqIncludesAll", {}, {}, true},
        {"TextSeqIncludesAll", {}, {"a"}, false},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> query = network.add(each.type);
        Ref<TextFeeder> first = network.feeder();
        Ref<TextFeeder> second = network.feeder();
        network.connect(first, "textSeq", query, "seq1");
        network.connect(second, "textSeq", query, "seq2");
        Ref<TextWatcher> watcher = network.watch(query, "res");
        first->sendTextSeq(textSeq(each.first));
        EXPECT_EQ(watcher->count(), 0u) << "no answer before both sequences";
        second->sendTextSeq(textSeq(each.second));
        ASSERT_EQ(watcher->count(), 1u);
        EXPECT_EQ(watcher->seen()[0].boolean, each.answer) << each.type;
    }
}

TEST(SequenceQueries, BooleanSequenceEquality)
{
    struct Case {
        Bools first;
        Bools second;
        bool answer;
    };
    const Case cases[] = {
        {{true, false}, {false, true}, false},
        {{true, false}, {true, false}, true},
        {{}, {}, true},
        {{false}, {false, false}, false},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> query = network.add("BoolSeqEq");
        Ref<TextFeeder> first = network.feeder();
        Ref<TextFeeder> second = network.feeder();
        network.connect(first, "boolSeq", query, "seq1");
        network.connect(second, "boolSeq", query, "seq2");
        Ref<TextWatcher> watcher = network.watch(query, "res");
        second->sendBoolSeq(boolSeq(each.second));
        first->sendBoolSeq(boolSeq(each.first));
        first->sendBoolSeq(boolSeq(each.first));   // every later arrival answers again
        EXPECT_EQ(watcher->booleans(), (Bools{each.answer, each.answer}));
    }
}

TEST(SequenceQueries, ComparisonsForgetASequenceThatIsMissing)
{
    TextNetwork network;
    Ref<Processor> query = network.add("TextSeqEq");
    Ref<TextWatcher> watcher = network.watch(query, "res");
    TextNetwork::inject(query, "seq1", makeObj<TextSeqTk>(textSeq({"a"})));
    TextNetwork::inject(query, "seq2", makeObj<TextSeqTk>(textSeq({"a"})));
    TextNetwork::inject(query, "seq1", makeObj<TextSeqTk>());
    TextNetwork::inject(query, "seq2", makeObj<TextSeqTk>(textSeq({"b"})));
    EXPECT_EQ(watcher->booleans(), Bools{true});
}

// ---- link time ----------------------------------------------------------------------------------

TEST(SequenceQueries, LinkingUnconnectedInputs)
{
    struct Case {
        const char* type;
        std::vector<int32_t> answers;   // Booleans as 0 / 1
        bool boolSequenceAnswer;
    };
    const Case cases[] = {
        {"BoolSeqSize", {0}, false},        {"TextSeqSize", {0}, false},       {"BoolSeqIsEmpty", {1}, false},
        {"TextSeqIsEmpty", {1}, false},     {"BoolSeqNotEmpty", {0}, false},   {"TextSeqNotEmpty", {0}, false},
        {"BoolSeqIncludes", {0, 0}, false}, {"TextSeqIncludes", {0, 0}, false}, {"BoolSeqCount", {0, 0}, false},
        {"TextSeqCount", {0, 0}, false},    {"BoolSeqEq", {1}, false},         {"TextSeqEq", {1}, false},
        {"TextSeqIncludesAll", {1}, false}, {"TextSeqCompare", {0, 0}, true},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> query = network.add(each.type);
        Ref<TextWatcher> watcher = network.watch(query, "res");
        network.link();
        ASSERT_EQ(watcher->count(), each.answers.size()) << each.type;
        for (size_t position = 0; position < each.answers.size(); ++position) {
            const Seen& seen = watcher->seen()[position];
            if (each.boolSequenceAnswer) {
                EXPECT_TRUE(seen.bools.empty()) << each.type;
                continue;
            }
            const bool integer = std::string(each.type).find("Size") != std::string::npos ||
                                 std::string(each.type).find("Count") != std::string::npos;
            EXPECT_EQ(integer ? seen.integer : static_cast<int32_t>(seen.boolean), each.answers[position]) << each.type;
        }
    }
}

// ---- huge sequences -----------------------------------------------------------------------------

TEST(SequenceQueries, HugeSequencesAreAnsweredWithoutTrouble)
{
    constexpr int32_t count = 100000;
    Ref<TextSequence> texts = makeObj<TextSequence>();
    Ref<BooleanSequence> booleans = makeObj<BooleanSequence>();
    for (int32_t position = 0; position < count; ++position) {
        texts->append(Str(position % 2 ? "odd" : "even"));
        booleans->append(position % 4 == 0);
    }
    TextNetwork network;
    Ref<Processor> size = network.add("TextSeqSize");
    Ref<Processor> countTexts = network.add("TextSeqCount");
    Ref<Processor> compare = network.add("TextSeqCompare");
    Ref<Processor> countBooleans = network.add("BoolSeqCount");
    Ref<Processor> equal = network.add("TextSeqEq");
    Ref<TextWatcher> sizes = network.watch(size, "res");
    Ref<TextWatcher> counts = network.watch(countTexts, "res");
    Ref<TextWatcher> compared = network.watch(compare, "res");
    Ref<TextWatcher> booleanCounts = network.watch(countBooleans, "res");
    Ref<TextWatcher> equality = network.watch(equal, "res");
    TextNetwork::inject(size, "seq", makeObj<TextSeqTk>(texts));
    TextNetwork::inject(countTexts, "elt", makeObj<TextTk>(Str("odd")));
    TextNetwork::inject(countTexts, "seq", makeObj<TextSeqTk>(texts));
    TextNetwork::inject(compare, "elt", makeObj<TextTk>(Str("even")));
    TextNetwork::inject(compare, "seq", makeObj<TextSeqTk>(texts));
    TextNetwork::inject(countBooleans, "elt", makeObj<BoolTk>(true));
    TextNetwork::inject(countBooleans, "seq", makeObj<BoolSeqTk>(booleans));
    TextNetwork::inject(equal, "seq1", makeObj<TextSeqTk>(texts));
    TextNetwork::inject(equal, "seq2", makeObj<TextSeqTk>(texts));
    EXPECT_EQ(sizes->integers(), std::vector<int32_t>{count});
    EXPECT_EQ(counts->integers(), std::vector<int32_t>{count / 2});
    ASSERT_EQ(compared->count(), 1u);
    EXPECT_EQ(compared->seen()[0].bools.size(), static_cast<size_t>(count));
    EXPECT_TRUE(compared->seen()[0].bools[0]);
    EXPECT_FALSE(compared->seen()[0].bools[1]);
    EXPECT_EQ(booleanCounts->integers(), std::vector<int32_t>{count / 4});
    EXPECT_EQ(equality->booleans(), Bools{true});
}

} // namespace
