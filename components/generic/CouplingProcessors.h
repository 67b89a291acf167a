// The generic coupling bases, between the two flows of one token type T (given to the
// constructor); the token that leaves is the one that arrived, never a copy.
//   Holder   event set -> data val: val keeps the last token and hands it to later connections
//   EvMaker  keeps the last token of data val; each signal at send emits it on event ev
//   Watcher  data val -> event newVal, unless the watcher emitted before and differs finds the
//            new token equal to the last one emitted; the base finds every pair different,
//            ValueWatcher compares values with a comparison of its token type
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

class Holder : public StdProcessor {
public:
    VN_EV_INPUT(set);
    VN_DATA_OUTPUT(val);

    void onSet(Ref<Token> token);

protected:
    explicit Holder(const Ref<TypeRef>& tokenType);
};

class EvMaker : public StdProcessor {
public:
    VN_EV_INPUT(send);
    VN_DATA_INPUT(val);
    VN_EV_OUTPUT(ev);
    VN_LINK(Token, lastToken);   // empty until a token reaches val

    void onVal(Ref<Token> token);
    void onSend();

protected:
    // The inputs are listed val, then send.
    explicit EvMaker(const Ref<TypeRef>& tokenType);
};

class Watcher : public StdProcessor {
public:
    VN_DATA_INPUT(val);
    VN_EV_OUTPUT(newVal);
    VN_LINK(Token, lastTokenSent);   // empty until the first emission

    void onVal(Ref<Token> token);
    // Whether next is to be emitted after last; true for every pair here.
    virtual bool differs(Ref<Token> last, Ref<Token> next);

protected:
    explicit Watcher(const Ref<TypeRef>& tokenType);
};

// Whether two tokens of one value kind differ; false when either is not of that kind.
using TokenComparison = bool (*)(Token& last, Token& next);

bool booleansDiffer(Token& last, Token& next);
bool integersDiffer(Token& last, Token& next);
// Relative difference above 1e-05 of the larger magnitude; false whenever a NaN takes part.
bool realsDiffer(Token& last, Token& next);
// Byte by byte, case counting.
bool textsDiffer(Token& last, Token& next);
// Red, green or blue unequal, exactly.
bool colorsDiffer(Token& last, Token& next);

// A watcher that emits only values that differ from the last one emitted.
class ValueWatcher : public Watcher {
public:
    bool differs(Ref<Token> last, Ref<Token> next) override;

protected:
    ValueWatcher(const Ref<TypeRef>& tokenType, TokenComparison comparison);

private:
    TokenComparison m_comparison;
};

} // namespace vn
