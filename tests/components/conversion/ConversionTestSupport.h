// Networks for the conversion, colour, range and size tests: processors made by registered type
// name, fed through a ConvFeeder's outputs and watched by ConvProbes, one per watched output,
// which all write into one log in arrival order (label = the watched output's name).
#pragma once

#include "components/ComponentNetwork.h"
#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/RangeSizeTokens.h"
#include "tokens/TokenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace conversion_test {

using namespace vn;

// One token that reached a probe.
struct Seen {
    std::string label;
    std::string text;   // the token's text form
    Ref<Token> token;
};

using Log = std::vector<Seen>;

// An input of each value kind of these tests, data and event ones; each records what arrives.
class ConvProbe : public StdProcessor {
    VN_OBJ(ConvProbe)
    VN_DATA_INPUT(boolean);
    VN_DATA_INPUT(integer);
    VN_DATA_INPUT(real);
    VN_DATA_INPUT(text);
    VN_DATA_INPUT(color);
    VN_DATA_INPUT(range);
    VN_DATA_INPUT(size);
    VN_EV_INPUT(signal);
    VN_EV_INPUT(realEvent);
    VN_EV_INPUT(colorEvent);

    ConvProbe()
    {
        declareInput<&ConvProbe::onToken>(boolean, "BooleanToken");
        declareInput<&ConvProbe::onToken>(integer, "IntegerToken");
        declareInput<&ConvProbe::onToken>(real, "RealToken");
        declareInput<&ConvProbe::onToken>(text, "TextToken");
        declareInput<&ConvProbe::onToken>(color, "ColorToken");
        declareInput<&ConvProbe::onToken>(range, "RangeToken");
        declareInput<&ConvProbe::onToken>(size, "SizeToken");
        declareInput<&ConvProbe::onToken>(signal, "StatelessToken");
        declareInput<&ConvProbe::onToken>(realEvent, "RealToken");
        declareInput<&ConvProbe::onToken>(colorEvent, "ColorToken");
    }
    void onToken(Ref<Token> token) { log->push_back({label, tokenToText(token).c_str(), token}); }

    // The input that takes what leaves that output: same token type and flow kind.
    Ref<InputPort> inputFor(const OutputPort& output) const
    {
        for (InputPort* input : inputs)
            if (input->tokenType.get() == output.tokenType.get() && input->isDataFlow() == output.isDataFlow())
                return Ref<InputPort>(input);
        return Ref<InputPort>();
    }

    Log* log = nullptr;
    std::string label;
};

// A data output of each value kind.
class ConvFeeder : public StdProcessor {
    VN_OBJ(ConvFeeder)
    VN_DATA_OUTPUT(boolean);
    VN_DATA_OUTPUT(integer);
    VN_DATA_OUTPUT(real);
    VN_DATA_OUTPUT(text);
    VN_DATA_OUTPUT(color);
    VN_DATA_OUTPUT(range);
    VN_DATA_OUTPUT(size);

    ConvFeeder()
    {
        declareOutput(boolean, "BooleanToken");
        declareOutput(integer, "IntegerToken");
        declareOutput(real, "RealToken");
        declareOutput(text, "TextToken");
        declareOutput(color, "ColorToken");
        declareOutput(range, "RangeToken");
        declareOutput(size, "SizeToken");
    }
    // The output of the input's token type (data inputs only).
    Ref<OutputPort> outputFor(const InputPort& input) const
    {
        for (OutputPort* output : outputs)
            if (output->tokenType.get() == input.tokenType.get())
                return Ref<OutputPort>(output);
        return Ref<OutputPort>();
    }
};

// Tokens of each kind.
inline Ref<Token> boolean(bool value) { return makeObj<BoolTk>(value); }
inline Ref<Token> integer(int32_t value) { return makeObj<IntTk>(value); }
inline Ref<Token> real(float value) { return makeObj<RealTk>(value); }
inline Ref<Token> text(const char* value) { return makeObj<TextTk>(Str(value)); }
inline Ref<Token> color(float red, float green, float blue) { return makeObj<ColorTk>(red, green, blue); }
inline Ref<Token> range(double min, double max) { return makeObj<RangeTk>(DRange{min, max}); }
inline Ref<Token> size(int16_t width, int16_t height) { return makeObj<SizeTk>(width, height); }

// The value a token carries, for exact comparisons.
inline float realOf(const Ref<Token>& token) { return refCast<RealToken>(token)->value(); }
inline int32_t integerOf(const Ref<Token>& token) { return refCast<IntegerToken>(token)->value(); }
inline std::vector<float> rgbOf(const Ref<Token>& token)
{
    float rgb[3];
    refCast<ColorToken>(token)->getRGB(rgb);
    return {rgb[0], rgb[1], rgb[2]};
}
inline DRange rangeOf(const Ref<Token>& token) { return refCast<RangeToken>(token)->value(); }

// A new probe on that output, logging under the label (by default the output's name); the
// caller keeps it for the network's life.
inline Ref<ConvProbe> probeOutput(const Ref<Processor>& from, const char* output, Log& log, const char* label = nullptr)
{
    Ref<ConvProbe> probe = makeObj<ConvProbe>();
    probe->log = &log;
    probe->label = label ? label : output;
    Ref<OutputPort> out = from->findOutput(Str(output));
    Ref<InputPort> in = out ? probe->inputFor(*out) : Ref<InputPort>();
    EXPECT_TRUE(in && connectPorts(out, in, nullptr, nullptr)) << output;   // a loose helper, on no work screen
    return probe;
}

// The text forms of the log, which is emptied.
inline std::vector<std::string> textsOf(Log& log)
{
    std::vector<std::string> texts;
    for (const Seen& each : log)
        texts.push_back(each.text);
    log.clear();
    return texts;
}

// A text and the text form of its conversion.
struct TextCase {
    const char* text;
    const char* result;
};

class ConversionNetworkTest : public ::testing::Test {
protected:
    Ref<Processor> add(const char* typeName) { return m_network.add(typeName); }
    // Every token leaving that output is logged under the label (by default the output's name).
    void watch(const Ref<Processor>& from, const char* output, const char* label = nullptr)
    {
        m_network.keep(probeOutput(from, output, log, label));
    }
    // Connects a new feeder's output of the input's type to that data input and answers it;
    // send goes through that feeder from then on.
    Ref<OutputPort> feed(const Ref<Processor>& to, const char* input)
    {
        m_feeder = m_network.keep(makeObj<ConvFeeder>());
        Ref<InputPort> in = to->findInput(Str(input));
        Ref<OutputPort> out = in ? m_feeder->outputFor(*in) : Ref<OutputPort>();
        EXPECT_TRUE(out && connectPorts(out, in)) << input;
        return out;
    }
    // Emits the token on the last feeder's output of that kind.
    void send(const char* kind, const Ref<Token>& token)
    {
        ASSERT_TRUE(m_feeder) << "nothing fed yet";
        m_feeder->findOutput(Str(kind))->emit(token);
    }
    static void inject(const Ref<Processor>& to, const char* input, const Ref<Token>& token)
    {
        component_test::ComponentNetwork::inject(to, input, token);
    }
    void link() { m_network.link(); }
    // Each text in turn through one converter of that type gives one result of that text form.
    void expectTextConversions(const char* type, std::initializer_list<TextCase> cases)
    {
        Ref<Processor> converter = add(type);
        feed(converter, "a");
        watch(converter, "res");
        for (const TextCase& each : cases) {
            send("text", makeObj<TextTk>(Str(each.text)));
            EXPECT_EQ(textsOf(log), std::vector<std::string>{each.result}) << type << " of '" << each.text << "'";
        }
    }
    // The log as "label text" lines, emptied.
    std::vector<std::string> take()
    {
        std::vector<std::string> lines;
        for (const Seen& each : log)
            lines.push_back(each.label + " " + each.text);
        log.clear();
        return lines;
    }

    Log log;

private:
    component_test::ComponentNetwork m_network;
    Ref<ConvFeeder> m_feeder;
};

} // namespace conversion_test
