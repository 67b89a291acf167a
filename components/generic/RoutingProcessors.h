// The generic routing bases: each handles the tokens of one token type T, given to its
// constructor, and passes on the very token object that arrived, never a copy (the signaler
// alone makes a new signal for every event). The typed classes (GenericProcessors.h) fix T.
//   Switch            event a -> res while the Boolean on is true
//   BinaryMux         data a or b -> res as the Boolean sel says; every sel token makes the
//                     selected input fetch its supplier's current token again
//   BinaryEvMux       event a or b -> res as sel says; sel only selects
//   Relay, EvRelay    src -> val, as data or as events
//   SamplerProcessor  keeps the last token of val; each signal at clk emits it on smp
//   Signaler          each token at ev -> a new pure signal on sig
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

class Switch : public StdProcessor {
public:
    VN_EV_INPUT(a);
    VN_DATA_INPUT(on);
    VN_EV_OUTPUT(res);

    void onA(Ref<Token> token);
    void onOn(Ref<BooleanToken> token);

protected:
    explicit Switch(const Ref<TypeRef>& tokenType);

private:
    bool onState = false;   // closed until a true arrives
};

class BinaryMux : public StdProcessor {
public:
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);
    VN_DATA_INPUT(sel);
    VN_DATA_OUTPUT(res);

    void onA(Ref<Token> token);
    void onB(Ref<Token> token);
    void onSel(Ref<BooleanToken> token);

protected:
    explicit BinaryMux(const Ref<TypeRef>& tokenType);

private:
    bool selState = false;   // a selected
};

class BinaryEvMux : public StdProcessor {
public:
    VN_EV_INPUT(a);
    VN_EV_INPUT(b);
    VN_DATA_INPUT(sel);
    VN_EV_OUTPUT(res);

    void onA(Ref<Token> token);
    void onB(Ref<Token> token);
    void onSel(Ref<BooleanToken> token);

protected:
    explicit BinaryEvMux(const Ref<TypeRef>& tokenType);

private:
    bool selState = false;
};

class Relay : public StdProcessor {
public:
    VN_DATA_INPUT(src);
    VN_DATA_OUTPUT(val);

    void onSrc(Ref<Token> token);

protected:
    explicit Relay(const Ref<TypeRef>& tokenType);
};

class EvRelay : public StdProcessor {
public:
    VN_EV_INPUT(src);
    VN_EV_OUTPUT(val);

    void onSrc(Ref<Token> token);

protected:
    explicit EvRelay(const Ref<TypeRef>& tokenType);
};

class SamplerProcessor : public StdProcessor {
public:
    VN_EV_INPUT(clk);
    VN_DATA_INPUT(val);
    VN_DATA_OUTPUT(smp);
    VN_LINK(Token, lastToken);   // empty until a token reaches val

    void onVal(Ref<Token> token);
    void onClk();

protected:
    // The inputs are listed val, then clk.
    explicit SamplerProcessor(const Ref<TypeRef>& tokenType);
};

class Signaler : public StdProcessor {
public:
    VN_EV_INPUT(ev);
    VN_EV_OUTPUT(sig);

    void onEv(Ref<Token> token);

protected:
    explicit Signaler(const Ref<TypeRef>& tokenType);
};

} // namespace vn
