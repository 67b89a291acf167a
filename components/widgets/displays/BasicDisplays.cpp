#include "components/widgets/displays/BasicDisplays.h"

#include "core/ValueText.h"

namespace vn {

BooleanDisplay::BooleanDisplay() { declareInput<&BooleanDisplay::onVal>(val, "BooleanToken"); }

void BooleanDisplay::onVal(Ref<BooleanToken> token)
{
    value = token->value();
    showText(boolToText(value));
}

IntegerDisplay::IntegerDisplay() { declareInput<&IntegerDisplay::onVal>(val, "IntegerToken"); }

void IntegerDisplay::onVal(Ref<IntegerToken> token)
{
    value = token->value();
    showText(intToText(value.get()));
}

HexaDisplay::HexaDisplay() { declareInput<&HexaDisplay::onVal>(val, "IntegerToken"); }

void HexaDisplay::onVal(Ref<IntegerToken> token)
{
    value = token->value();
    showText(intToHexText(value.get()));
}

RealDisplay::RealDisplay() { declareInput<&RealDisplay::onVal>(val, "RealToken"); }

void RealDisplay::onVal(Ref<RealToken> token)
{
    value = token->value();
    showText(floatToText(value.get()));
}

TextDisplay::TextDisplay() { declareInput<&TextDisplay::onVal>(val, "TextToken"); }

void TextDisplay::onVal(Ref<TextToken> token)
{
    curStr = token->value();
    showText(curStr.get());
}

} // namespace vn
