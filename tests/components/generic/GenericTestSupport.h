// Networks for the generic typed processors: processors made by registered type name, fed by a
// feeder whose outputs carry any one token type, and watched by a probe that keeps the very
// token objects reaching it.
#pragma once

#include "components/ComponentNetwork.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"
#include "tokens/Property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace generic_test {

using namespace vn;

// A data output "data" and an event output "event" of one token type.
class TypedFeeder : public StdProcessor {
    VN_OBJ(TypedFeeder)
    VN_DATA_OUTPUT(data);
    VN_EV_OUTPUT(event);

    explicit TypedFeeder(const char* tokenType)
    {
        declareOutput(data, tokenType);
        declareOutput(event, tokenType);
    }
    void sendData(const Ref<Token>& token) { data->emit(token); }
    void sendEvent(const Ref<Token>& token) { event->emit(token); }
};

// A data input "data" and an event input "event" of one token type; keeps every token that
// reaches either, in arrival order.
class TokenProbe : public StdProcessor {
    VN_OBJ(TokenProbe)
    VN_DATA_INPUT(data);
    VN_EV_INPUT(event);

    explicit TokenProbe(const char* tokenType)
    {
        declareInput<&TokenProbe::onToken>(data, tokenType);
        declareInput<&TokenProbe::onToken>(event, tokenType);
    }
    void onToken(Ref<Token> token) { tokens.emplace_back(token.get()); }

    size_t count() const { return tokens.size(); }
    Token* at(size_t index) const { return index < tokens.size() ? tokens[index].get() : nullptr; }
    Token* last() const { return tokens.empty() ? nullptr : tokens.back().get(); }

    std::vector<Ref<Token>> tokens;
};

class GenericNetwork : public component_test::ComponentNetwork {
public:
    Ref<TypedFeeder> feeder(const char* tokenType) { return keep(makeObj<TypedFeeder>(tokenType)); }
    Ref<TokenProbe> probe(const char* tokenType) { return keep(makeObj<TokenProbe>(tokenType)); }
    // A new probe on that output, on its input of the output's flow.
    Ref<TokenProbe> watch(const Ref<Processor>& from, const char* output)
    {
        Ref<OutputPort> out = from->findOutput(Str(output));
        EXPECT_TRUE(out) << output;
        Ref<TokenProbe> made = probe(out ? out->tokenType->typeName().c_str() : "UnknownToken");
        if (out)
            connect(from, output, made, out->isDataFlow() ? "data" : "event");
        return made;
    }
    // Feeder output of the input's flow -> that input.
    Ref<TypedFeeder> feed(const Ref<Processor>& to, const char* input)
    {
        Ref<InputPort> in = to->findInput(Str(input));
        EXPECT_TRUE(in) << input;
        Ref<TypedFeeder> made = feeder(in ? in->tokenType->typeName().c_str() : "UnknownToken");
        if (in)
            connect(made, in->isDataFlow() ? "data" : "event", to, input);
        return made;
    }
};

inline Ref<Token> boolean(bool value) { return makeObj<BoolTk>(value); }
inline Ref<Token> integer(int32_t value) { return makeObj<IntTk>(value); }
inline Ref<Token> real(float value) { return makeObj<RealTk>(value); }
inline Ref<Token> text(const char* value) { return makeObj<TextTk>(Str(value)); }
inline Ref<Token> signal() { return makeObj<StatelessToken>(); }

// The token's value as its text form ("1", "abc"); "?" for a token without one.
inline std::string valueText(Token* token)
{
    auto* readable = dynamic_cast<IReadableProperty*>(token);
    return readable ? readable->getText().c_str() : "?";
}

inline std::vector<std::string> valueTexts(const TokenProbe& probe)
{
    std::vector<std::string> texts;
    for (const Ref<Token>& each : probe.tokens)
        texts.push_back(valueText(each.get()));
    return texts;
}

} // namespace generic_test
