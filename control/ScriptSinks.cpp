#include "control/ScriptSinks.h"

#include "control/FireCommands.h"
#include "core/Vandrel.h"

namespace vn {

SignalScriptSink::SignalScriptSink() { declareInput<&SignalScriptSink::onSig>(sig, "StatelessToken"); }

void SignalScriptSink::onSig() { getVandrel()->postCommand(makeObj<FireSignalCmd>(this)); }

BooleanScriptSink::BooleanScriptSink() { declareInput<&BooleanScriptSink::onVal>(val, "BooleanToken"); }

void BooleanScriptSink::onVal(Ref<BooleanToken> token)
{
    getVandrel()->postCommand(makeObj<FireBooleanCmd>(this, token->value()));
}

IntegerScriptSink::IntegerScriptSink() { declareInput<&IntegerScriptSink::onVal>(val, "IntegerToken"); }

void IntegerScriptSink::onVal(Ref<IntegerToken> token)
{
    getVandrel()->postCommand(makeObj<FireIntegerCmd>(this, token->value()));
}

RealScriptSink::RealScriptSink() { declareInput<&RealScriptSink::onVal>(val, "RealToken"); }

void RealScriptSink::onVal(Ref<RealToken> token)
{
    getVandrel()->postCommand(makeObj<FireRealCmd>(this, token->value()));
}

TextScriptSink::TextScriptSink() { declareInput<&TextScriptSink::onVal>(val, "TextToken"); }

void TextScriptSink::onVal(Ref<TextToken> token)
{
    getVandrel()->postCommand(makeObj<FireTextCmd>(this, token->value()));
}

} // namespace vn
