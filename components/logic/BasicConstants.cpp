#include "components/logic/BasicConstants.h"

#include "core/ValueText.h"

namespace vn {

BooleanConstant::BooleanConstant() { declareOutput(val, "BooleanToken"); }

void BooleanConstant::emitText(const Str& text) { val->emit(makeObj<BoolTk>(textToBool(text))); }

IntegerConstant::IntegerConstant() { declareOutput(val, "IntegerToken"); }

void IntegerConstant::emitText(const Str& text) { val->emit(makeObj<IntTk>(textToLong(text))); }

HexaConstant::HexaConstant() { declareOutput(val, "IntegerToken"); }

void HexaConstant::emitText(const Str& text) { val->emit(makeObj<IntTk>(hexTextToInt(text))); }

RealConstant::RealConstant() { declareOutput(val, "RealToken"); }

void RealConstant::emitText(const Str& text) { val->emit(makeObj<RealTk>(static_cast<float>(textToReal(text)))); }

TextConstant::TextConstant() { declareOutput(val, "TextToken"); }

void TextConstant::emitText(const Str& text) { val->emit(makeObj<TextTk>(text)); }

} // namespace vn
