#include "components/generic/CouplingProcessors.h"

#include "components/generic/GenericSupport.h"
#include "tokens/ColorTokens.h"

#include <cmath>
#include <cstring>

namespace vn {

// --- Holder ------------------------------------------------------------------------------------

Holder::Holder(const Ref<TypeRef>& tokenType)
{
    declareInput<&Holder::onSet>(set, requireTokenType(tokenType));
    declareOutput(val, tokenType);
}

// No test: the data output keeps the token when it is another object and sends it in any case.
void Holder::onSet(Ref<Token> token) { val->emit(token); }

// --- EvMaker -----------------------------------------------------------------------------------

EvMaker::EvMaker(const Ref<TypeRef>& tokenType)
{
    declareInput<&EvMaker::onVal>(val, requireTokenType(tokenType));
    declareInput<&EvMaker::onSend>(send, "StatelessToken");
    declareOutput(ev, tokenType);
}

void EvMaker::onVal(Ref<Token> token) { keepToken(lastToken, token); }

// The same object at every signal until val brings another one.
void EvMaker::onSend() { emitKept(*ev, lastToken); }

// --- Watcher -----------------------------------------------------------------------------------

Watcher::Watcher(const Ref<TypeRef>& tokenType)
{
    declareInput<&Watcher::onVal>(val, requireTokenType(tokenType));
    declareOutput(newVal, tokenType);
}

// The first token goes out without a comparison. The last token is replaced before the
// emission, so a token that loops back during it is compared with the one being emitted.
void Watcher::onVal(Ref<Token> token)
{
    if (lastTokenSent && !differs(Ref<Token>(lastTokenSent.get()), token))
        return;
    keepToken(lastTokenSent, token);
    newVal->emit(token);
}

bool Watcher::differs(Ref<Token>, Ref<Token>) { return true; }

ValueWatcher::ValueWatcher(const Ref<TypeRef>& tokenType, TokenComparison comparison)
    : Watcher(tokenType), m_comparison(comparison)
{
}

bool ValueWatcher::differs(Ref<Token> last, Ref<Token> next)
{
    if (!last || !next)
        return false;
    return m_comparison(*last, *next);
}

namespace {

// Both tokens as the value kind T, or false from the caller when either is not one.
template <class T>
bool bothAre(Token& last, Token& next, T*& lastValue, T*& nextValue)
{
    lastValue = dynamic_cast<T*>(&last);
    nextValue = dynamic_cast<T*>(&next);
    return lastValue && nextValue;
}

} // namespace

bool booleansDiffer(Token& last, Token& next)
{
    BooleanToken* a;
    BooleanToken* b;
    return bothAre(last, next, a, b) && a->value() != b->value();
}

bool integersDiffer(Token& last, Token& next)
{
    IntegerToken* a;
    IntegerToken* b;
    return bothAre(last, next, a, b) && a->value() != b->value();
}

bool realsDiffer(Token& last, Token& next)
{
    RealToken* lastReal;
    RealToken* nextReal;
    if (!bothAre(last, next, lastReal, nextReal))
        return false;
    const float a = lastReal->value();
    const float b = nextReal->value();
    // The difference is a float; the threshold is formed and compared in double precision.
    const float difference = std::fabs(a - b);
    const float larger = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    return double(difference) > double(larger) * 1e-05;
}

bool textsDiffer(Token& last, Token& next)
{
    TextToken* a;
    TextToken* b;
    return bothAre(last, next, a, b) && std::strcmp(a->value().c_str(), b->value().c_str()) != 0;
}

bool colorsDiffer(Token& last, Token& next)
{
    ColorToken* a;
    ColorToken* b;
    if (!bothAre(last, next, a, b))
        return false;
    float lastRgb[3];
    float nextRgb[3];
    a->getRGB(lastRgb);
    b->getRGB(nextRgb);
    return lastRgb[0] != nextRgb[0] || lastRgb[1] != nextRgb[1] || lastRgb[2] != nextRgb[2];
}

} // namespace vn
