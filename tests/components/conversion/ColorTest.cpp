// The colour converters, both ways and round trip, and the colour maker, event splitter,
// demultiplexer and contrasted colour through networks.
#include "ConversionTestSupport.h"

#include "core/ColorTables.h"

#include <limits>

namespace conversion_test {
namespace {

using ColorTest = ConversionNetworkTest;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(ColorTest, ColoursToTextsAndIntegersAsBytes)
{
    struct Case {
        std::vector<float> rgb;
        const char* text;
        int32_t integer;
    };
    const Case cases[] = {
        {{1.0f, 0.5f, 0.0f}, "255,128,0", 33023},
        {{2.0f, -1.0f, kNaN}, "255,0,0", 255},
        {{0.75f, 1.0f / 255.0f, 1.0f}, "192,1,255", 192 + 256 + 65536 * 255},
        {{1.0f, 1.0f, 1.0f}, "255,255,255", 16777215},
        {{0.0f, 0.0f, 1.0f}, "0,0,255", 16711680},
        {{0.0f, 0.0f, 0.0f}, "0,0,0", 0},
    };
    Ref<Processor> toText = add("ColorToText");
    Ref<Processor> toInt = add("ColorToInt");
    Ref<OutputPort> source = feed(toText, "a");
    ASSERT_TRUE(connectPorts(source, toInt->findInput(Str("a"))));
    watch(toText, "res", "text");
    watch(toInt, "res", "integer");
    for (const Case& each : cases) {
        send("color", color(each.rgb[0], each.rgb[1], each.rgb[2]));
        EXPECT_EQ(take(), (std::vector<std::string>{std::string("text ") + each.text,
                                                    "integer " + std::to_string(each.integer)}))
            << each.text;
    }
}

TEST_F(ColorTest, TextsToColoursTakeTheFirstThreeNumberRunsRoundedAndClamped)
{
    expectTextConversions("TextToColor", {
                                             {"255,128,0", "255,128,0"},
                                             {"300,-5,12.5", "255,0,13"},
                                             {"10 20 30", "10,20,30"},
                                             {"10;20;30", "10,20,30"},
                                             {"rgb 10 20 30", "0,10,20"},   // nothing is skipped before red
                                             {" 10,20,30", "0,10,20"},
                                             {"10,20", "10,20,0"},
                                             {"", "0,0,0"},
                                             {"abc", "0,0,0"},
                                             {"0x1F,0,0", "0,1,0"},
                                             {"127.5,127.4,-0.4", "128,127,0"},
                                             {"1e2,2E1,+3", "100,20,3"},
                                             {"12-5,--5,1e999", "12,0,255"},
                                             {"1,2,3,4", "1,2,3"},
                                         });
    // The components sent are the bytes' fractions.
    send("text", text("255,128,0"));
    EXPECT_EQ(rgbOf(log.back().token), (std::vector<float>{1.0f, byteToUnit[128], 0.0f}));
}

TEST_F(ColorTest, IntegersToColoursIgnoreTheHighByte)
{
    Ref<Processor> converter = add("IntToColor");
    feed(converter, "a");
    watch(converter, "res");
    for (int32_t value : {65280, -1, 16777216, 255, 0x123456})
        send("integer", integer(value));
    EXPECT_EQ(take(), (std::vector<std::string>{"res 0,255,0", "res 255,255,255", "res 0,0,0", "res 255,0,0",
                                                "res 86,52,18"}));
}

TEST_F(ColorTest, CanonicalTextsAndEveryColourIntegerSurviveTheRoundTrip)
{
    Ref<Processor> toColor = add("TextToColor");
    Ref<Processor> toText = add("ColorToText");
    feed(toColor, "a");
    ASSERT_TRUE(connectPorts(toColor->findOutput(Str("res")), toText->findInput(Str("a"))));
    watch(toText, "res");
    for (const char* each : {"0,0,0", "255,255,255", "1,2,3", "128,127,254", "10,200,99"}) {
        send("text", text(each));
        EXPECT_EQ(take(), std::vector<std::string>{std::string("res ") + each});
    }

    Ref<Processor> intToColor = add("IntToColor");
    Ref<Processor> colorToInt = add("ColorToInt");
    Ref<OutputPort> integers = feed(intToColor, "a");
    ASSERT_TRUE(connectPorts(intToColor->findOutput(Str("res")), colorToInt->findInput(Str("a"))));
    watch(colorToInt, "res");
    for (int32_t value = 0; value <= 16777215; value += 4099) {
        integers->emit(integer(value));
        ASSERT_EQ(integerOf(log.back().token), value);
    }
    integers->emit(integer(16777215));
    EXPECT_EQ(integerOf(log.back().token), 16777215);
}

// --- the colour maker, splitter, demultiplexer and contrasted colour --------------------------------

TEST_F(ColorTest, MakerClampsAndSendsOnlyWhenAComponentChanges)
{
    Ref<Processor> linked = add("ColorMaker");
    watch(linked, "col");
    link();   // 0.0 on r, g, b in turn, from white
    EXPECT_EQ(take(), (std::vector<std::string>{"col 0,255,255", "col 0,0,255", "col 0,0,0"}));

    Ref<Processor> maker = add("ColorMaker");
    watch(maker, "col");
    inject(maker, "r", real(1.5f));   // clamped to 1: still white
    EXPECT_TRUE(take().empty());
    inject(maker, "r", real(-3.0f));
    inject(maker, "r", real(kNaN));   // clamped to 0, the same again
    inject(maker, "g", real(0.3f));
    inject(maker, "g", real(0.3f));
    inject(maker, "b", real(0.25f));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(rgbOf(log[0].token), (std::vector<float>{0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(rgbOf(log[1].token), (std::vector<float>{0.0f, 0.3f, 1.0f}));   // the floats, not bytes
    EXPECT_EQ(rgbOf(log[2].token), (std::vector<float>{0.0f, 0.3f, 0.25f}));
    EXPECT_NE(log[1].token.get(), log[2].token.get());
}

TEST_F(ColorTest, EventSplitterSendsRedThenGreenThenBlue)
{
    Ref<Processor> splitter = add("ColorEvSplit");
    for (const char* output : {"b", "g", "r"})
        watch(splitter, output);
    link();
    EXPECT_TRUE(take().empty()) << "an event input gets no default";
    inject(splitter, "col", color(0.2f, 0.4f, 2.0f));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].label + log[1].label + log[2].label, "rgb");
    EXPECT_EQ(realOf(log[0].token), 0.2f);
    EXPECT_EQ(realOf(log[1].token), 0.4f);
    EXPECT_EQ(realOf(log[2].token), 2.0f);
}

TEST_F(ColorTest, DemultiplexerForwardsTheVeryTokenAndResendsOnANewSelection)
{
    Ref<Processor> unconnected = add("ColorDemux");
    watch(unconnected, "col0", "unconnected col0");
    link();   // black on col0; then sel 0 re-sends nothing
    EXPECT_EQ(take(), std::vector<std::string>{"unconnected col0 0,0,0"});
    inject(unconnected, "sel", integer(1));
    EXPECT_TRUE(take().empty()) << "the default colour is not delivered again";

    Ref<Processor> demux = add("ColorDemux");
    feed(demux, "col");
    for (const char* output : {"col0", "col1", "col2", "col3"})
        watch(demux, output);
    Ref<Token> first = color(0.5f, 0.0f, 1.0f);
    send("color", first);
    inject(demux, "sel", integer(2));
    Ref<Token> second = color(1.0f, 0.0f, 0.0f);
    send("color", second);
    ASSERT_EQ(take(), (std::vector<std::string>{"col0 128,0,255", "col2 128,0,255", "col2 255,0,0"}));
    for (int32_t nowhere : {4, -1}) {
        inject(demux, "sel", integer(nowhere));
        send("color", color(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(take().empty()) << nowhere;
    }
    inject(demux, "sel", integer(1));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].label, "col1");
    EXPECT_EQ(rgbOf(log[0].token), (std::vector<float>{0.0f, 1.0f, 0.0f}));
    log.clear();
    // The token that leaves is the one that arrived; the other outputs keep theirs.
    Ref<Token> third = color(0.5f, 0.5f, 0.5f);
    send("color", third);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].token.get(), third.get());
    EXPECT_EQ(demux->findOutput(Str("col0"))->getCurrentToken().get(), first.get());
    EXPECT_EQ(demux->findOutput(Str("col2"))->getCurrentToken().get(), second.get());
}

TEST_F(ColorTest, ContrastedColourTakesEachComponentToTheOppositeExtreme)
{
    Ref<Processor> unconnected = add("ContrastedColor");
    watch(unconnected, "res", "linked");
    link();
    EXPECT_EQ(take(), std::vector<std::string>{"linked 255,255,255"});

    Ref<Processor> contrast = add("ContrastedColor");
    feed(contrast, "a");
    watch(contrast, "res");
    struct Case {
        std::vector<float> in;
        std::vector<float> out;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},      {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}},      {{0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}},
        {{128 / 255.0f, 0.51f, 0.0f}, {0.0f, 0.0f, 1.0f}}, {{kNaN, -2.0f, 7.0f}, {1.0f, 1.0f, 0.0f}},
    };
    for (const Case& each : cases) {
        send("color", color(each.in[0], each.in[1], each.in[2]));
        send("color", color(each.in[0], each.in[1], each.in[2]));
        ASSERT_EQ(log.size(), 2u) << "every token sends";
        EXPECT_EQ(rgbOf(log[0].token), each.out);
        EXPECT_EQ(rgbOf(log[1].token), each.out);
        log.clear();
    }
}

} // namespace
} // namespace conversion_test
