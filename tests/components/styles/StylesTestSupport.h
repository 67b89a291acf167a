// Shared by the style tests: a look of five distinct shades, pixel tables of small drawings
// (one character per pixel), and networks of makers with probes on their outputs and silent
// feeders on their inputs.
#pragma once

#include "components/ComponentNetwork.h"
#include "core/StdProcessor.h"
#include "tests/ui/UiTestSupport.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/FontTokens.h"
#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace styles_test {

using namespace vn;
using component_test::ComponentNetwork;

inline constexpr Col24 kFace{200, 200, 200};
inline constexpr Col24 kDarkShadow{10, 10, 10};
inline constexpr Col24 kShadow{100, 100, 100};
inline constexpr Col24 kLight{220, 220, 220};
inline constexpr Col24 kHighlight{255, 255, 255};

class ShadesLook : public IWidgetLook {
    VN_OBJ(ShadesLook)
    ShadesLook() = default;
    void getColors(Col24& face, Col24& darkShadow, Col24& shadow, Col24& light, Col24& highlight) override
    {
        ++calls;
        face = kFace;
        darkShadow = kDarkShadow;
        shadow = kShadow;
        light = kLight;
        highlight = kHighlight;
    }
    int calls = 0;
};

inline plat::Pixel pixelOf(const Col24& color) { return plat::rgbPixel(color.red, color.green, color.blue); }

// The letters of the pixel tables: '.' the canvas background, f d s l h the five shades, and any
// further ones the test gives; '?' for a pixel of no known colour.
using Legend = std::vector<std::pair<char, plat::Pixel>>;

inline Legend shadesLegend(Legend more = {})
{
    Legend legend{{'.', vn::testing::kBackground}, {'f', pixelOf(kFace)},  {'d', pixelOf(kDarkShadow)},
                  {'s', pixelOf(kShadow)},          {'l', pixelOf(kLight)}, {'h', pixelOf(kHighlight)}};
    legend.insert(legend.end(), more.begin(), more.end());
    return legend;
}

inline std::vector<std::string> pixelRows(const vn::testing::Canvas& canvas, const Legend& legend)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < canvas.surface.height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < canvas.surface.width(); ++x) {
            char letter = '?';
            for (const auto& [key, pixel] : legend)
                if (canvas.at(x, y) == pixel) {
                    letter = key;
                    break;
                }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// Records every token that reaches its one data input, whose token type it is given.
class Probe : public StdProcessor {
    VN_OBJ(Probe)
    VN_DATA_INPUT(in);
    explicit Probe(const char* tokenType) { declareInput<&Probe::onToken>(in, tokenType); }
    void onToken(Ref<Token> token)
    {
        seen.push_back(token);
        if (order)
            order->push_back(label);
    }
    template <class T>
    Ref<T> last() const
    {
        return seen.empty() ? Ref<T>() : refCast<T>(seen.back());
    }
    template <class T>
    Ref<T> at(size_t index) const
    {
        return index < seen.size() ? refCast<T>(seen[index]) : Ref<T>();
    }
    std::vector<Ref<Token>> seen;
    // When set, every arrival also writes the label here (one log shared by several probes).
    std::vector<std::string>* order = nullptr;
    std::string label;
};

// A data output of a given token type that sends only what the test gives it.
class Feeder : public StdProcessor {
    VN_OBJ(Feeder)
    VN_DATA_OUTPUT(out);
    explicit Feeder(const char* tokenType) { declareOutput(out, tokenType); }
    void send(const Ref<Token>& token) { out->emit(token); }
};

// A probe on that output of the processor.
inline Ref<Probe> watch(ComponentNetwork& network, const Ref<Processor>& from, const char* output)
{
    Ref<OutputPort> port = from->findOutput(Str(output));
    EXPECT_TRUE(port) << output;
    if (!port)
        return Ref<Probe>();
    Ref<Probe> probe = network.keep(makeObj<Probe>(port->tokenType->typeName().c_str()));
    network.connect(from, output, Ref<Processor>(probe.get()), "in");
    return probe;
}

// A feeder on that input of the processor (so the input is connected and gets no default).
inline Ref<Feeder> feed(ComponentNetwork& network, const Ref<Processor>& to, const char* input)
{
    Ref<InputPort> port = to->findInput(Str(input));
    EXPECT_TRUE(port) << input;
    if (!port)
        return Ref<Feeder>();
    Ref<Feeder> feeder = network.keep(makeObj<Feeder>(port->tokenType->typeName().c_str()));
    network.connect(Ref<Processor>(feeder.get()), "out", to, input);
    return feeder;
}

template <class T>
Ref<Token> token(Ref<T> made)
{
    return Ref<Token>(made.get());
}

} // namespace styles_test
