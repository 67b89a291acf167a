// The converter base through small converters made here: conversion on arrival, one emission per
// token, the default value at linking, the last result handed to new receivers, wrong and empty
// tokens.
#include "components/conversion/ConvPro.h"
#include "core/ColorTables.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conversion_test {

using namespace vn;

// Integer to text "n=<value>", counting its calls.
class ConvTestIntToText : public IntToTextConvPro {
    VN_OBJ(ConvTestIntToText)
    Str convert(const int32_t& value) override
    {
        ++calls;
        return Str(("n=" + std::to_string(value)).c_str());
    }
    int calls = 0;
};

// Colour bytes packed as red x 65536 + green x 256 + blue, and back.
class ConvTestColorToInt : public ColorToIntegerConvPro {
    VN_OBJ(ConvTestColorToInt)
    int32_t convert(const Col24& value) override { return value.red * 65536 + value.green * 256 + value.blue; }
};

class ConvTestIntToColor : public IntegerToColorConvPro {
    VN_OBJ(ConvTestIntToColor)
    Col24 convert(const int32_t& value) override
    {
        return Col24(uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
    }
};

// Text to its length.
class ConvTestTextToInt : public TextToIntConvPro {
    VN_OBJ(ConvTestTextToInt)
    int32_t convert(const Str& value) override { return int32_t(std::string(value.c_str()).size()); }
};

// Range to "min..max", text to a size of its length by twice that, boolean to a real.
class ConvTestRangeToText : public RangeToTextConvPro {
    VN_OBJ(ConvTestRangeToText)
    Str convert(const DRange& value) override
    {
        return Str((std::to_string(int(value.min)) + ".." + std::to_string(int(value.max))).c_str());
    }
};

class ConvTestTextToSize : public TextToSizeConvPro {
    VN_OBJ(ConvTestTextToSize)
    Dims convert(const Str& value) override
    {
        const int16_t length = int16_t(std::string(value.c_str()).size());
        return Dims{length, int16_t(2 * length)};
    }
};

class ConvTestBoolToReal : public BoolToRealConvPro {
    VN_OBJ(ConvTestBoolToReal)
    float convert(const bool& value) override { return value ? 1.5f : -0.25f; }
};

class ConvTestFeeder : public StdProcessor {
    VN_OBJ(ConvTestFeeder)
    VN_DATA_OUTPUT(integer);
    VN_DATA_OUTPUT(text);
    VN_DATA_OUTPUT(color);
    ConvTestFeeder()
    {
        declareOutput(integer, "IntegerToken");
        declareOutput(text, "TextToken");
        declareOutput(color, "ColorToken");
    }
};

// Records every token reaching it.
class ConvTestWatcher : public StdProcessor {
    VN_OBJ(ConvTestWatcher)
    VN_DATA_INPUT(integer);
    VN_DATA_INPUT(text);
    VN_DATA_INPUT(color);
    ConvTestWatcher()
    {
        declareInput<&ConvTestWatcher::onInteger>(integer, "IntegerToken");
        declareInput<&ConvTestWatcher::onText>(text, "TextToken");
        declareInput<&ConvTestWatcher::onColor>(color, "ColorToken");
    }
    void onInteger(Ref<IntegerToken> token) { record(token, std::to_string(token->value())); }
    void onText(Ref<TextToken> token) { record(token, token->value().c_str()); }
    void onColor(Ref<ColorToken> token)
    {
        float rgb[3];
        token->getRGB(rgb);
        colors.push_back({rgb[0], rgb[1], rgb[2]});
        record(token, "");
    }
    void record(const Ref<Token>& token, const std::string& text)
    {
        tokens.push_back(token);
        texts.push_back(text);
    }
    std::vector<Ref<Token>> tokens;
    std::vector<std::string> texts;
    std::vector<std::vector<float>> colors;
};

// Connections taken apart at the end.
class ConversionBaseTest : public ::testing::Test {
protected:
    ~ConversionBaseTest() override
    {
        for (const Ref<Processor>& each : m_all)
            each->disconnectAll();
    }
    template <class P>
    Ref<P> make()
    {
        Ref<P> made = makeObj<P>();
        m_all.push_back(made);
        return made;
    }
    static void connect(const Ref<Processor>& from, const char* output, const Ref<Processor>& to, const char* input)
    {
        ASSERT_TRUE(connectPorts(from->findOutput(Str(output)), to->findInput(Str(input))));
    }

    std::vector<Ref<Processor>> m_all;
};

TEST_F(ConversionBaseTest, PortsAreAThenResWithTheKindsTokenTypes)
{
    struct Case {
        Ref<ConversionProcessor> converter;
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {make<ConvTestIntToText>(), "IntegerToken", "TextToken"},
        {make<ConvTestColorToInt>(), "ColorToken", "IntegerToken"},
        {make<ConvTestIntToColor>(), "IntegerToken", "ColorToken"},
        {make<ConvTestTextToInt>(), "TextToken", "IntegerToken"},
    };
    for (const Case& each : cases) {
        const Ref<ConversionProcessor>& converter = each.converter;
        ASSERT_EQ(converter->inputs.size(), 1);
        ASSERT_EQ(converter->outputs.size(), 1);
        EXPECT_EQ(converter->findInput(Str("a")).get(), converter->a.get());
        EXPECT_EQ(converter->findOutput(Str("res")).get(), converter->res.get());
        EXPECT_STREQ(converter->a->tokenType->typeName().c_str(), each.input);
        EXPECT_STREQ(converter->res->tokenType->typeName().c_str(), each.output);
        EXPECT_TRUE(converter->a->isDataFlow());
        EXPECT_TRUE(converter->res->isDataFlow());
        EXPECT_FALSE(converter->res->getCurrentToken());
    }
}

TEST_F(ConversionBaseTest, ConvertsEachArrivingTokenAtOnceAlsoTheSameValueTwice)
{
    Ref<ConvTestFeeder> feeder = make<ConvTestFeeder>();
    Ref<ConvTestIntToText> converter = make<ConvTestIntToText>();
    Ref<ConvTestWatcher> watcher = make<ConvTestWatcher>();
    connect(feeder, "integer", converter, "a");
    connect(converter, "res", watcher, "text");

    for (int32_t value : {7, 7, -3})
        feeder->integer->emit(makeObj<IntTk>(value));

    EXPECT_EQ(watcher->texts, (std::vector<std::string>{"n=7", "n=7", "n=-3"}));
    EXPECT_EQ(converter->calls, 3);
    // Each result is a new plain token, kept by res as its current one.
    ASSERT_EQ(watcher->tokens.size(), 3u);
    EXPECT_NE(watcher->tokens[0].get(), watcher->tokens[1].get());
    EXPECT_NE(dynamic_cast<TextTk*>(watcher->tokens[2].get()), nullptr);
    EXPECT_EQ(converter->res->getCurrentToken().get(), watcher->tokens[2].get());
}

TEST_F(ConversionBaseTest, AtLinkingAnUnconnectedInputConvertsItsDefaultValueOnce)
{
    struct Case {
        Ref<ConversionProcessor> converter;
        const char* watched;
        std::string expected;
    };
    const Case cases[] = {
        {make<ConvTestIntToText>(), "text", "n=0"},
        {make<ConvTestTextToInt>(), "integer", "0"},
        {make<ConvTestColorToInt>(), "integer", "0"},
    };
    for (const Case& each : cases) {
        Ref<ConvTestWatcher> watcher = make<ConvTestWatcher>();
        connect(each.converter, "res", watcher, each.watched);
        each.converter->feedDefaultTokens();
        EXPECT_EQ(watcher->texts, (std::vector<std::string>{each.expected}));
    }
    // The colour default is black.
    Ref<ConvTestIntToColor> toColor = make<ConvTestIntToColor>();
    Ref<ConvTestWatcher> watcher = make<ConvTestWatcher>();
    connect(toColor, "res", watcher, "color");
    toColor->feedDefaultTokens();
    EXPECT_EQ(watcher->colors, (std::vector<std::vector<float>>{{0.0f, 0.0f, 0.0f}}));
}

TEST_F(ConversionBaseTest, ConnectedInputGetsNoDefaultButTheSuppliersCurrentTokenAtConnection)
{
    Ref<ConvTestFeeder> feeder = make<ConvTestFeeder>();
    Ref<ConvTestTextToInt> converter = make<ConvTestTextToInt>();
    Ref<ConvTestWatcher> watcher = make<ConvTestWatcher>();
    connect(converter, "res", watcher, "integer");
    feeder->text->emit(makeObj<TextTk>(Str("abcd")));
    EXPECT_TRUE(watcher->texts.empty());

    connect(feeder, "text", converter, "a");
    EXPECT_EQ(watcher->texts, (std::vector<std::string>{"4"}));
    converter->feedDefaultTokens();
    EXPECT_EQ(watcher->texts.size(), 1u);
}

TEST_F(ConversionBaseTest, NewReceiverOfResGetsTheLastResultWithoutConversionAndNothingBefore)
{
    Ref<ConvTestFeeder> feeder = make<ConvTestFeeder>();
    Ref<ConvTestIntToText> converter = make<ConvTestIntToText>();
    connect(feeder, "integer", converter, "a");

    Ref<ConvTestWatcher> early = make<ConvTestWatcher>();
    connect(converter, "res", early, "text");
    EXPECT_TRUE(early->texts.empty());

    feeder->integer->emit(makeObj<IntTk>(12));
    Ref<ConvTestWatcher> late = make<ConvTestWatcher>();
    connect(converter, "res", late, "text");
    EXPECT_EQ(late->texts, (std::vector<std::string>{"n=12"}));
    ASSERT_EQ(early->tokens.size(), 1u);
    EXPECT_EQ(late->tokens[0].get(), early->tokens[0].get());
    EXPECT_EQ(converter->calls, 1);
}

TEST_F(ConversionBaseTest, ColoursAreConvertedAsBytesBothWays)
{
    Ref<ConvTestFeeder> feeder = make<ConvTestFeeder>();
    Ref<ConvTestColorToInt> toInt = make<ConvTestColorToInt>();
    Ref<ConvTestIntToColor> toColor = make<ConvTestIntToColor>();
    Ref<ConvTestWatcher> ints = make<ConvTestWatcher>();
    Ref<ConvTestWatcher> colors = make<ConvTestWatcher>();
    connect(feeder, "color", toInt, "a");
    connect(toInt, "res", ints, "integer");
    connect(toInt, "res", toColor, "a");
    connect(toColor, "res", colors, "color");

    // 1.0 -> 255, 0.5 -> 128, out-of-range components are clamped.
    feeder->color->emit(makeObj<ColorTk>(1.0f, 0.5f, -2.0f));
    EXPECT_EQ(ints->texts, (std::vector<std::string>{std::to_string(255 * 65536 + 128 * 256)}));
    ASSERT_EQ(colors->colors.size(), 1u);
    EXPECT_EQ(colors->colors[0], (std::vector<float>{1.0f, byteToUnit[128], 0.0f}));
    EXPECT_NE(dynamic_cast<ColorTk*>(colors->tokens[0].get()), nullptr);
}

TEST_F(ConversionBaseTest, OtherKindsReadTheirValueAndSendTheirPlainToken)
{
    Ref<ConvTestRangeToText> rangeToText = make<ConvTestRangeToText>();
    rangeToText->a->receive(makeObj<RangeVarTk>(DRange{-4.0, 9.0}));
    Ref<TextTk> text = refCast<TextTk>(rangeToText->res->getCurrentToken());
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->value().c_str(), "-4..9");

    Ref<ConvTestTextToSize> textToSize = make<ConvTestTextToSize>();
    textToSize->a->receive(makeObj<TextVarTk>(Str("abc")));
    Ref<SizeTk> size = refCast<SizeTk>(textToSize->res->getCurrentToken());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->value(), (Dims{3, 6}));

    Ref<ConvTestBoolToReal> boolToReal = make<ConvTestBoolToReal>();
    for (bool value : {true, false}) {
        boolToReal->a->receive(makeObj<BoolTk>(value));
        Ref<RealTk> real = refCast<RealTk>(boolToReal->res->getCurrentToken());
        ASSERT_TRUE(real);
        EXPECT_EQ(real->value(), value ? 1.5f : -0.25f);
    }
}

TEST_F(ConversionBaseTest, TokenOfAnotherClassIsIgnored)
{
    Ref<ConvTestIntToText> converter = make<ConvTestIntToText>();
    Ref<ConvTestWatcher> watcher = make<ConvTestWatcher>();
    connect(converter, "res", watcher, "text");
    converter->a->receive(makeObj<TextTk>(Str("5")));
    EXPECT_EQ(converter->calls, 0);
    EXPECT_TRUE(watcher->texts.empty());
    EXPECT_FALSE(converter->res->getCurrentToken());
    // A subclass of the kind's token class passes.
    converter->a->receive(makeObj<IntVarTk>(5));
    EXPECT_EQ(watcher->texts, (std::vector<std::string>{"n=5"}));
}

TEST_F(ConversionBaseTest, EmptyTokenReferenceRaisesAndEmitsNothing)
{
    Ref<ConvTestIntToText> converter = make<ConvTestIntToText>();
    EXPECT_THROW(converter->onA(Ref<IntegerToken>()), ConcreteUndefinedExcep);
    EXPECT_EQ(converter->calls, 0);
    EXPECT_FALSE(converter->res->getCurrentToken());
}

TEST_F(ConversionBaseTest, InstancesOfOneBaseShareOneInputManager)
{
    Ref<ConvTestIntToText> first = make<ConvTestIntToText>();
    Ref<ConvTestIntToText> second = make<ConvTestIntToText>();
    Ref<ConvTestIntToColor> other = make<ConvTestIntToColor>();
    EXPECT_EQ(first->a->getInputManager(), second->a->getInputManager());
    EXPECT_NE(first->a->getInputManager(), other->a->getInputManager());
}

} // namespace conversion_test
