#include "components/generic/RoutingProcessors.h"

#include "components/generic/GenericSupport.h"
#include "core/Exceptions.h"

namespace vn {

const Ref<TypeRef>& requireTokenType(const Ref<TypeRef>& tokenType)
{
    if (!tokenType)
        throwUndefined("generic processor without a token type");
    return tokenType;
}

// --- Switch ------------------------------------------------------------------------------------

Switch::Switch(const Ref<TypeRef>& tokenType)
{
    declareInput<&Switch::onA>(a, requireTokenType(tokenType));
    declareInput<&Switch::onOn>(on, "BooleanToken");
    declareOutput(res, tokenType);
}

void Switch::onA(Ref<Token> token)
{
    if (onState)
        res->emit(token);
}

// Nothing is emitted, and what reached a while the switch was off is gone.
void Switch::onOn(Ref<BooleanToken> token) { onState = token->value(); }

// --- BinaryMux -----------------------------------------------------------------------------------

BinaryMux::BinaryMux(const Ref<TypeRef>& tokenType)
{
    declareInput<&BinaryMux::onA>(a, requireTokenType(tokenType));
    declareInput<&BinaryMux::onB>(b, tokenType);
    declareInput<&BinaryMux::onSel>(sel, "BooleanToken");
    declareOutput(res, tokenType);
}

void BinaryMux::onA(Ref<Token> token)
{
    if (!selState)
        res->emit(token);
}

void BinaryMux::onB(Ref<Token> token)
{
    if (selState)
        res->emit(token);
}

// Every token, changed or not, fetches the selected supplier's current token again; it comes
// back through onA or onB and leaves on res before this returns. An unconnected input or a
// supplier without a token leaves res as it was.
void BinaryMux::onSel(Ref<BooleanToken> token)
{
    selState = token->value();
    DataInputPort* selected = selState ? b.get() : a.get();
    selected->pullToken();
}

// --- BinaryEvMux ---------------------------------------------------------------------------------

BinaryEvMux::BinaryEvMux(const Ref<TypeRef>& tokenType)
{
    declareInput<&BinaryEvMux::onA>(a, requireTokenType(tokenType));
    declareInput<&BinaryEvMux::onB>(b, tokenType);
    declareInput<&BinaryEvMux::onSel>(sel, "BooleanToken");
    declareOutput(res, tokenType);
}

void BinaryEvMux::onA(Ref<Token> token)
{
    if (!selState)
        res->emit(token);
}

void BinaryEvMux::onB(Ref<Token> token)
{
    if (selState)
        res->emit(token);
}

void BinaryEvMux::onSel(Ref<BooleanToken> token) { selState = token->value(); }

// --- Relay, EvRelay ------------------------------------------------------------------------------

Relay::Relay(const Ref<TypeRef>& tokenType)
{
    declareInput<&Relay::onSrc>(src, requireTokenType(tokenType));
    declareOutput(val, tokenType);
}

void Relay::onSrc(Ref<Token> token) { val->emit(token); }

EvRelay::EvRelay(const Ref<TypeRef>& tokenType)
{
    declareInput<&EvRelay::onSrc>(src, requireTokenType(tokenType));
    declareOutput(val, tokenType);
}

void EvRelay::onSrc(Ref<Token> token) { val->emit(token); }

// --- SamplerProcessor ----------------------------------------------------------------------------

SamplerProcessor::SamplerProcessor(const Ref<TypeRef>& tokenType)
{
    declareInput<&SamplerProcessor::onVal>(val, requireTokenType(tokenType));
    declareInput<&SamplerProcessor::onClk>(clk, "StatelessToken");
    declareOutput(smp, tokenType);
}

void SamplerProcessor::onVal(Ref<Token> token) { keepToken(lastToken, token); }

// The same object leaves again at every signal until val brings another one.
void SamplerProcessor::onClk() { emitKept(*smp, lastToken); }

// --- Signaler ------------------------------------------------------------------------------------

Signaler::Signaler(const Ref<TypeRef>& tokenType)
{
    declareInput<&Signaler::onEv>(ev, requireTokenType(tokenType));
    declareOutput(sig, "StatelessToken");
}

void Signaler::onEv(Ref<Token>) { sig->emit(makeObj<StatelessToken>()); }

} // namespace vn
