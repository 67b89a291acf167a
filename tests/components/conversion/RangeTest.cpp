// The range processors through networks: the range text both ways, the maker and the range
// functions, the range-and-value processors with their change rules, and the range check.
#include "ConversionTestSupport.h"

#include <cfloat>
#include <cmath>

namespace conversion_test {
namespace {

using RangeTest = ConversionNetworkTest;

TEST_F(RangeTest, TextsToRangesTakeTheFirstTwoNumbersSmallerFirst)
{
    expectTextConversions("TextToRange",
                          {
                              {"[ 1 ; 5 ]", "[ 1 ; 5 ]"},
                              {"1;5", "[ 1 ; 5 ]"},
                              {"1 5", "[ 1 ; 5 ]"},
                              {"1,5", "[ 1 ; 5 ]"},
                              {"[ 5 ; 1 ]", "[ 1 ; 5 ]"},
                              {"[ 3 ; -1 ]", "[ -1 ; 3 ]"},
                              {"", "[ 0 ; 0 ]"},
                              {"abc", "[ 0 ; 0 ]"},
                              {"7", "[ 7 ; 7 ]"},
                              {"[ 7 ; ]", "[ 7 ; 7 ]"},
                              {"42", "[ 42 ; 42 ]"},
                              {"1 2 3", "[ 1 ; 2 ]"},
                              {"[ -1e3 ; 2 ]", "[ -1000 ; 2 ]"},
                              {"1-2", "[ 1 ; 1 ]"},
                              {"- 5", "[ 0 ; 5 ]"},
                              {"[ E ; 3 ]", "[ 0 ; 3 ]"},
                              {"[ Eleven ; 3 ]", "[ 0 ; 0 ]"},   // 'E' reads as 0, and so does the 'e' of "leven"
                              {"from 2.5 to 0.25", "[ 0.25 ; 2.5 ]"},
                              {"[ 1e999 ; -1e999 ]", "[ -1.#INF ; 1.#INF ]"},
                          });
    send("text", text("[ 0.1 ; 2 ]"));
    EXPECT_EQ(rangeOf(log.back().token), (DRange{0.1, 2.0})) << "read in double precision";
}

TEST_F(RangeTest, RangesToTextsWithSixSignificantDigitsAndBack)
{
    Ref<Processor> toText = add("RangeToText");
    Ref<Processor> back = add("TextToRange");
    feed(toText, "a");
    watch(toText, "res", "text");
    ASSERT_TRUE(connectPorts(toText->findOutput(Str("res")), back->findInput(Str("a"))));
    watch(back, "res", "range");
    send("range", range(-0.5, 2.0));
    send("range", range(-0.5, 2.0));
    send("range", range(0.1, 123456789.0));
    send("range", range(1.0 / 3.0, 1e-5));
    EXPECT_EQ(take(), (std::vector<std::string>{
                          "text [ -0.5 ; 2 ]", "range [ -0.5 ; 2 ]", "text [ -0.5 ; 2 ]", "range [ -0.5 ; 2 ]",
                          "text [ 0.1 ; 1.23457e+008 ]", "range [ 0.1 ; 1.23457e+008 ]",
                          "text [ 0.333333 ; 1e-005 ]", "range [ 1e-005 ; 0.333333 ]"}));
}

TEST_F(RangeTest, MakerOrdersItsTwoValuesOnEveryToken)
{
    Ref<Processor> linked = add("RangeMaker");
    watch(linked, "r", "linked");
    link();   // a's 0.0 while b is still 0.0, then b's 1.0
    EXPECT_EQ(take(), (std::vector<std::string>{"linked [ 0 ; 0 ]", "linked [ 0 ; 1 ]"}));

    Ref<Processor> maker = add("RangeMaker");
    watch(maker, "r");
    inject(maker, "a", real(5.0f));
    inject(maker, "b", real(2.0f));
    inject(maker, "a", real(2.0f));
    inject(maker, "b", real(5.0f));
    inject(maker, "b", real(5.0f));
    inject(maker, "a", real(5.0f));
    EXPECT_EQ(take(), (std::vector<std::string>{"r [ 0 ; 5 ]", "r [ 2 ; 5 ]", "r [ 2 ; 2 ]", "r [ 2 ; 5 ]",
                                                "r [ 2 ; 5 ]", "r [ 5 ; 5 ]"}));
}

TEST_F(RangeTest, WidthAndMiddleInDoublePrecisionSentAsFloats)
{
    Ref<Processor> width = add("RangeWidth");
    Ref<Processor> middle = add("RangeMiddle");
    watch(width, "res", "width");
    watch(middle, "res", "middle");
    link();
    EXPECT_EQ(take(), (std::vector<std::string>{"width 1", "middle 0.5"}));

    Ref<OutputPort> ranges = feed(width, "r");
    ASSERT_TRUE(connectPorts(ranges, middle->findInput(Str("r"))));
    struct Case {
        DRange range;
        float width;
        float middle;
    };
    const Case cases[] = {
        {{-1.0, 3.0}, 4.0f, 1.0f},
        {{2.0, 2.0}, 0.0f, 2.0f},
        {{0.0, 1e10}, 1e10f, 5e9f},
        {{-1e300, 1e300}, INFINITY, 0.0f},
    };
    for (const Case& each : cases) {
        ranges->emit(range(each.range.min, each.range.max));
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(realOf(log[0].token), each.width) << each.range.max;
        EXPECT_EQ(realOf(log[1].token), each.middle) << each.range.max;
        log.clear();
    }
}

// --- range and value -------------------------------------------------------------------------------

TEST_F(RangeTest, UnconnectedRangeAndValueProcessorsSendOnceAtLinking)
{
    watch(add("RangeFit"), "res", "fit");
    watch(add("RangeOppositeVal"), "res", "opposite");
    Ref<Processor> position = add("RangeRelPos");
    for (const char* output : {"left", "in", "right"})
        watch(position, output);
    link();   // bounds [ 0 ; 1 ] computes with the kept 0.0; val 0.0 changes nothing
    EXPECT_EQ(take(), (std::vector<std::string>{"fit 0", "opposite 1", "left False", "in True", "right False"}));
}

TEST_F(RangeTest, FitForcesTheValueIntoTheRangeAndSnapsToNearBounds)
{
    Ref<Processor> fit = add("RangeFit");
    watch(fit, "res");
    inject(fit, "bounds", range(0.0, 10.0));
    inject(fit, "val", real(0.0f));   // unchanged: nothing
    struct Case {
        float value;
        float fitted;
    };
    const Case cases[] = {{12.0f, 10.0f}, {-3.0f, 0.0f},      {4.0f, 4.0f},       {10.0f, 10.0f},
                          {0.000001f, 0.0f}, {9.999995f, 10.0f}, {0.00002f, 0.00002f}, {-FLT_MAX, 0.0f}};
    for (const Case& each : cases)
        inject(fit, "val", real(each.value));
    ASSERT_EQ(log.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(realOf(log[i + 1].token), cases[i].fitted) << cases[i].value;
    log.clear();

    inject(fit, "val", real(-FLT_MAX));
    inject(fit, "bounds", range(0.0, 10.0));
    EXPECT_TRUE(log.empty()) << "the same value or range again computes nothing";
    inject(fit, "bounds", range(5.0, 5.0));
    inject(fit, "val", real(7.0f));
    inject(fit, "val", real(-1e30f));
    EXPECT_EQ(take(), (std::vector<std::string>{"res 5", "res 5", "res 5"}));
}

TEST_F(RangeTest, OppositeValueMirrorsAboutTheMiddleAlsoFromOutside)
{
    Ref<Processor> opposite = add("RangeOppositeVal");
    watch(opposite, "res");
    inject(opposite, "bounds", range(0.0, 10.0));
    for (float value : {2.0f, 12.0f, 2.0f, 2.0f})
        inject(opposite, "val", real(value));
    EXPECT_EQ(take(), (std::vector<std::string>{"res 10", "res 8", "res -2", "res 8"}));
}

TEST_F(RangeTest, RelativePositionSendsAllThreeOnlyWhenThePositionChanges)
{
    Ref<Processor> position = add("RangeRelPos");
    for (const char* output : {"left", "in", "right"})
        watch(position, output);
    inject(position, "bounds", range(0.0, 10.0));
    EXPECT_EQ(take(), (std::vector<std::string>{"left False", "in True", "right False"}));
    for (float value : {3.0f, 4.0f, 10.0f, 0.0f})
        inject(position, "val", real(value));
    EXPECT_TRUE(take().empty()) << "in all along, bounds included";
    inject(position, "val", real(-0.5f));
    inject(position, "val", real(10.5f));
    inject(position, "val", real(11.0f));
    EXPECT_EQ(take(), (std::vector<std::string>{"left True", "in False", "right False", "left False", "in False",
                                                "right True"}));
    // New bounds that leave the kept value inside again.
    inject(position, "bounds", range(-20.0, 20.0));
    EXPECT_EQ(take(), (std::vector<std::string>{"left False", "in True", "right False"}));
    // The one false token goes on both false outputs.
    inject(position, "bounds", range(12.0, 20.0));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].token.get(), log[2].token.get());
    EXPECT_NE(log[0].token.get(), log[1].token.get());
}

TEST_F(RangeTest, CheckAnswersEveryValueWithOneSignal)
{
    Ref<Processor> checker = add("RangeCheck");
    for (const char* output : {"tooHigh", "ok", "tooLow"})
        watch(checker, output);
    // Before any range: [ 0 ; 0 ].
    for (float value : {0.0f, 0.1f, -0.1f})
        inject(checker, "check", real(value));
    EXPECT_EQ(take(), (std::vector<std::string>{"ok signal", "tooHigh signal", "tooLow signal"}));
    link();   // bounds [ 0 ; 1 ]; check, an event input, gets nothing
    EXPECT_TRUE(take().empty());
    inject(checker, "bounds", range(1.0, 5.0));
    for (float value : {1.0f, 5.0f, 0.5f, 5.5f, 5.5f})
        inject(checker, "check", real(value));
    EXPECT_EQ(take(), (std::vector<std::string>{"ok signal", "ok signal", "tooLow signal", "tooHigh signal",
                                                "tooHigh signal"}));
    inject(checker, "bounds", range(6.0, 7.0));
    EXPECT_TRUE(take().empty()) << "a new range tests nothing again";
}

} // namespace
} // namespace conversion_test
