#include "components/text/TextFunctions.h"

namespace vn {

// ---- TextFunction ----------------------------------------------------------------------------

TextFunction::TextFunction() { declareOutput(res, "TextToken"); }

void TextFunction::emitResult(const Str& text) { res->emit(makeObj<TextTk>(text)); }

// ---- SingleParamTextFunction -----------------------------------------------------------------

SingleParamTextFunction::SingleParamTextFunction() { declareInput<&SingleParamTextFunction::onA>(a, "TextToken"); }

void SingleParamTextFunction::onA(Ref<TextToken> token)
{
    const Str text = token->value();
    if (text == lastA)
        return;
    lastA = text;
    emitResult(compute(lastA));
}

// ---- TwoParamsTextFunction -------------------------------------------------------------------

TwoParamsTextFunction::TwoParamsTextFunction()
{
    declareInput<&TwoParamsTextFunction::onA>(a, "TextToken");
    declareInput<&TwoParamsTextFunction::onB>(b, "TextToken");
}

void TwoParamsTextFunction::onA(Ref<TextToken> token)
{
    const Str text = token->value();
    if (text == lastA)
        return;
    lastA = text;
    emitResult(compute(lastA, lastB));
}

void TwoParamsTextFunction::onB(Ref<TextToken> token)
{
    const Str text = token->value();
    if (text == lastB)
        return;
    lastB = text;
    emitResult(compute(lastA, lastB));
}

// ---- TextLength ------------------------------------------------------------------------------

TextLength::TextLength()
{
    declareInput<&TextLength::onA>(a, "TextToken");
    declareOutput(len, "IntegerToken");
}

void TextLength::onA(Ref<TextToken> token) { len->emit(makeObj<IntTk>(static_cast<int32_t>(token->value().length()))); }

} // namespace vn
