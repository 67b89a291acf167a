// Text functions through networks: results as a table of cases, repeated inputs ignored by the
// text-valued ones, every token answered by the length, and the emissions at link time.
#include "TextTestSupport.h"

using namespace text_test;

namespace {

struct OneTextCase {
    const char* type;
    const char* input;
    const char* result;
};

TEST(TextFunctions, CaseConversionsTouchOnlyPlainLetters)
{
    const OneTextCase cases[] = {
        {"TextUpcase", "abc", "ABC"},
        {"TextUpcase", "Hello, World 42!", "HELLO, WORLD 42!"},
        {"TextUpcase", "z`{a@[", "Z`{A@["},
        {"TextUpcase", "caf\xE9 \xFF\x80", "CAF\xE9 \xFF\x80"},
        {"TextLowcase", "ABC", "abc"},
        {"TextLowcase", "Hello, World 42!", "hello, world 42!"},
        {"TextLowcase", "Z@[A`", "z@[a`"},
        {"TextLowcase", "CAF\xC9 \xDF", "caf\xC9 \xDF"},
    };
    for (const OneTextCase& each : cases) {
        TextNetwork network;
        Ref<Processor> function = network.add(each.type);
        Ref<TextFeeder> feeder = network.feeder();
        network.connect(feeder, "text", function, "a");
        Ref<TextWatcher> watcher = network.watch(function, "res");
        feeder->sendText(each.input);
        EXPECT_EQ(watcher->texts(), Texts{each.result}) << each.type << "(" << each.input << ")";
    }
}

struct Step {
    char input;        // 'a' or 'b'
    const char* text;
};

struct ConcatCase {
    std::vector<Step> steps;
    Texts emitted;
};

TEST(TextFunctions, ConcatEmitsOnlyWhenAnInputChanges)
{
    const ConcatCase cases[] = {
        {{{'a', "x"}, {'b', "y"}, {'a', "x"}}, {"x", "xy"}},
        {{{'b', ""}}, {}},
        {{{'b', "tail"}, {'a', "head "}, {'a', "head "}, {'b', ""}}, {"tail", "head tail", "head "}},
        {{{'a', "a"}, {'a', "A"}, {'b', "\t"}}, {"a", "A", "A\t"}},
    };
    for (const ConcatCase& each : cases) {
        TextNetwork network;
        Ref<Processor> concat = network.add("TextConcat");
        Ref<TextFeeder> feedA = network.feeder();
        Ref<TextFeeder> feedB = network.feeder();
        network.connect(feedA, "text", concat, "a");
        network.connect(feedB, "text", concat, "b");
        Ref<TextWatcher> watcher = network.watch(concat, "res");
        for (const Step& step : each.steps)
            (step.input == 'a' ? feedA : feedB)->sendText(step.text);
        EXPECT_EQ(watcher->texts(), each.emitted);
    }
}

TEST(TextFunctions, RepeatsAreJudgedOnTheInputNotTheResult)
{
    TextNetwork network;
    Ref<Processor> upper = network.add("TextUpcase");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "text", upper, "a");
    Ref<TextWatcher> watcher = network.watch(upper, "res");
    feeder->sendText("abc");
    feeder->sendText("abc");
    feeder->sendText("ABC");
    feeder->sendText("");
    EXPECT_EQ(watcher->texts(), (Texts{"ABC", "ABC", ""}));
    EXPECT_NE(watcher->seen()[0].token.get(), watcher->seen()[1].token.get());
}

TEST(TextFunctions, LengthCountsBytesOnEveryToken)
{
    TextNetwork network;
    Ref<Processor> length = network.add("TextLength");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "text", length, "a");
    Ref<TextWatcher> watcher = network.watch(length, "len");
    const char* inputs[] = {"abc", "abc", "", "\xE9\xE8\xFF", "two words\t"};
    for (const char* each : inputs)
        feeder->sendText(each);
    EXPECT_EQ(watcher->integers(), (std::vector<int32_t>{3, 3, 0, 3, 10}));
}

TEST(TextFunctions, LinkingUnconnectedInputsEmitsOnlyTheLength)
{
    TextNetwork network;
    const char* types[] = {"TextUpcase", "TextLowcase", "TextConcat"};
    std::vector<Ref<TextWatcher>> quiet;
    for (const char* type : types)
        quiet.push_back(network.watch(network.add(type), "res"));
    Ref<TextWatcher> length = network.watch(network.add("TextLength"), "len");
    network.link();
    for (const Ref<TextWatcher>& each : quiet)
        EXPECT_EQ(each->count(), 0u);
    EXPECT_EQ(length->integers(), std::vector<int32_t>{0});
}

TEST(TextFunctions, ALaterConnectionReceivesTheLastResult)
{
    TextNetwork network;
    Ref<Processor> lower = network.add("TextLowcase");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "text", lower, "a");
    feeder->sendText("MiXeD");
    Ref<TextWatcher> late = network.watch(lower, "res");
    EXPECT_EQ(late->texts(), Texts{"mixed"});
}

} // namespace
