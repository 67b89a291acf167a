#include "control/ScriptSinks.h"

#include "control/FireCommands.h"

namespace vn {

namespace {

// A sink's turn: the fire command of its event, run at once. The target is the sink as its
// IScriptSinkOwner; the command holds it weakly, as a queued one did.
void fireSignal(void* sink) { makeObj<FireSignalCmd>(static_cast<IScriptSinkOwner*>(sink))->execute(); }

template <class Command, class Value>
void fireValue(void* sink, std::any& value)
{
    makeObj<Command>(static_cast<IScriptSinkOwner*>(sink), std::any_cast<const Value&>(value))->execute();
}

} // namespace

ScriptSinkProcessor::~ScriptSinkProcessor() { m_fires.close(); }

void ScriptSinkProcessor::beforeDestroy()
{
    m_fires.close();
    StdProcessor::beforeDestroy();
}

SignalScriptSink::SignalScriptSink() { declareInput<&SignalScriptSink::onSig>(sig, "StatelessToken"); }

void SignalScriptSink::onSig() { postFire(fireSignal); }

BooleanScriptSink::BooleanScriptSink() { declareInput<&BooleanScriptSink::onVal>(val, "BooleanToken"); }

void BooleanScriptSink::onVal(Ref<BooleanToken> token) { postFire(fireValue<FireBooleanCmd, bool>, token->value()); }

IntegerScriptSink::IntegerScriptSink() { declareInput<&IntegerScriptSink::onVal>(val, "IntegerToken"); }

void IntegerScriptSink::onVal(Ref<IntegerToken> token)
{
    postFire(fireValue<FireIntegerCmd, int32_t>, int32_t(token->value()));
}

RealScriptSink::RealScriptSink() { declareInput<&RealScriptSink::onVal>(val, "RealToken"); }

void RealScriptSink::onVal(Ref<RealToken> token) { postFire(fireValue<FireRealCmd, float>, float(token->value())); }

TextScriptSink::TextScriptSink() { declareInput<&TextScriptSink::onVal>(val, "TextToken"); }

void TextScriptSink::onVal(Ref<TextToken> token) { postFire(fireValue<FireTextCmd, Str>, Str(token->value())); }

} // namespace vn
