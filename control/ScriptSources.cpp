#include "control/ScriptSources.h"

#include "tokens/BasicTokens.h"

namespace vn {

SignalScriptSrc::SignalScriptSrc() { declareOutput(sig, "StatelessToken"); }

void SignalScriptSrc::fire() { sig->emit(makeObj<StatelessToken>()); }

BooleanScriptSrc::BooleanScriptSrc() { declareOutput(val, "BooleanToken"); }

void BooleanScriptSrc::send(bool value) { val->emit(makeObj<BoolTk>(value)); }

IntegerScriptSrc::IntegerScriptSrc() { declareOutput(val, "IntegerToken"); }

void IntegerScriptSrc::send(int32_t value) { val->emit(makeObj<IntTk>(value)); }

RealScriptSrc::RealScriptSrc() { declareOutput(val, "RealToken"); }

void RealScriptSrc::send(float value) { val->emit(makeObj<RealTk>(value)); }

TextScriptSrc::TextScriptSrc() { declareOutput(val, "TextToken"); }

// The token holds its own copy: the caller's text may change or go once the call returns.
void TextScriptSrc::send(const Str& value) { val->emit(makeObj<TextTk>(Str(value))); }

} // namespace vn
