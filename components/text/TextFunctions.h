// Text functions: upper and lower case (plain "C" letters only), concatenation and length in
// bytes. The three text-valued ones ignore a text equal to the one last accepted at that input;
// the length answers every token.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// ---- TextFunction: the text output and the computation --------------------------------------
class TextFunction : public StdProcessor {
public:
    VN_DATA_OUTPUT(res);

protected:
    TextFunction();
    // Emits the text in a new token on res.
    void emitResult(const Str& text);
};

// ---- SingleParamTextFunction: one text input --------------------------------------------------
class SingleParamTextFunction : public TextFunction {
public:
    VN_DATA_INPUT(a);

    virtual Str compute(const Str& text) = 0;
    void onA(Ref<TextToken> token);

protected:
    SingleParamTextFunction();
    Str lastA;
};

// ---- TwoParamsTextFunction: two text inputs ---------------------------------------------------
class TwoParamsTextFunction : public TextFunction {
public:
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);

    virtual Str compute(const Str& first, const Str& second) = 0;
    void onA(Ref<TextToken> token);
    void onB(Ref<TextToken> token);

protected:
    TwoParamsTextFunction();
    Str lastA;
    Str lastB;
};

// ---- TextUpcase ------------------------------------------------------------------------------
class TextUpcase : public SingleParamTextFunction {
    VN_OBJ(TextUpcase)
    TextUpcase() = default;
    Str compute(const Str& text) override { return toUpper(text); }
};

// ---- TextLowcase -----------------------------------------------------------------------------
class TextLowcase : public SingleParamTextFunction {
    VN_OBJ(TextLowcase)
    TextLowcase() = default;
    Str compute(const Str& text) override { return toLower(text); }
};

// ---- TextConcat ------------------------------------------------------------------------------
class TextConcat : public TwoParamsTextFunction {
    VN_OBJ(TextConcat)
    TextConcat() = default;
    Str compute(const Str& first, const Str& second) override { return first + second; }
};

// ---- TextLength: the number of bytes, on every token -----------------------------------------
class TextLength : public StdProcessor {
    VN_OBJ(TextLength)
    VN_DATA_INPUT(a);
    VN_DATA_OUTPUT(len);

    TextLength();
    void onA(Ref<TextToken> token);
};

} // namespace vn
