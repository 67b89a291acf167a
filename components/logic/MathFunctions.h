// Math functions: one real function per processor, evaluated in double precision from the
// 32-bit operand and rounded once to a 32-bit float. Nothing is checked: poles, overflows and
// operands outside a domain give infinities and NaNs, which travel on as ordinary values.
// The one-input functions compute from each arriving value; Power keeps the last x and y
// (0.0 until one arrives) and computes on every arrival at either input.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// ---- MathFunction: the result output ------------------------------------------------------------
class MathFunction : public StdProcessor {
public:
    VN_DATA_OUTPUT(res);

protected:
    MathFunction();
    // Rounds to a 32-bit float and emits.
    void send(double result);
};

// ---- SingleParamMathFunction: one input x --------------------------------------------------------
class SingleParamMathFunction : public MathFunction {
public:
    VN_DATA_INPUT(x);

    // The handlers read the value before they send, so they take the token by pointer.
    void onX(RealToken* token);
    // The function value before rounding.
    virtual double compute(const float& x) = 0;

protected:
    SingleParamMathFunction();
};

// ---- TwoParamsMathFunction: inputs x and y and their last values ---------------------------------
class TwoParamsMathFunction : public MathFunction {
public:
    VN_DATA_INPUT(x);
    VN_DATA_INPUT(y);

    // The handlers read the value before they send, so they take the token by pointer.
    void onX(RealToken* token);
    void onY(RealToken* token);
    // Computes from the kept operands and emits.
    void sendRes();
    virtual double compute(const float& x, const float& y) = 0;

protected:
    TwoParamsMathFunction();

private:
    float m_curX = 0.0f;
    float m_curY = 0.0f;
};

// ---- ArcCos ------------------------------------------------------------------------------------
class ArcCos : public SingleParamMathFunction {
    VN_OBJ(ArcCos)
    double compute(const float& x) override;
};

// ---- ArcSin ------------------------------------------------------------------------------------
class ArcSin : public SingleParamMathFunction {
    VN_OBJ(ArcSin)
    double compute(const float& x) override;
};

// ---- ArcTan ------------------------------------------------------------------------------------
class ArcTan : public SingleParamMathFunction {
    VN_OBJ(ArcTan)
    double compute(const float& x) override;
};

// ---- Cos ---------------------------------------------------------------------------------------
class Cos : public SingleParamMathFunction {
    VN_OBJ(Cos)
    double compute(const float& x) override;
};

// ---- Sin ---------------------------------------------------------------------------------------
class Sin : public SingleParamMathFunction {
    VN_OBJ(Sin)
    double compute(const float& x) override;
};

// ---- Tan ---------------------------------------------------------------------------------------
class Tan : public SingleParamMathFunction {
    VN_OBJ(Tan)
    double compute(const float& x) override;
};

// ---- CosH --------------------------------------------------------------------------------------
class CosH : public SingleParamMathFunction {
    VN_OBJ(CosH)
    double compute(const float& x) override;
};

// ---- SinH --------------------------------------------------------------------------------------
class SinH : public SingleParamMathFunction {
    VN_OBJ(SinH)
    double compute(const float& x) override;
};

// ---- TanH --------------------------------------------------------------------------------------
class TanH : public SingleParamMathFunction {
    VN_OBJ(TanH)
    double compute(const float& x) override;
};

// ---- Exp ---------------------------------------------------------------------------------------
class Exp : public SingleParamMathFunction {
    VN_OBJ(Exp)
    double compute(const float& x) override;
};

// ---- Log ---------------------------------------------------------------------------------------
class Log : public SingleParamMathFunction {
    VN_OBJ(Log)
    double compute(const float& x) override;
};

// ---- Log10 -------------------------------------------------------------------------------------
class Log10 : public SingleParamMathFunction {
    VN_OBJ(Log10)
    double compute(const float& x) override;
};

// ---- Power: x raised to the power of y (y starts at 1.0) ----------------------------------------
class Power : public TwoParamsMathFunction {
    VN_OBJ(Power)
    Power();
    double compute(const float& x, const float& y) override;
};

// ---- Sqr ---------------------------------------------------------------------------------------
class Sqr : public SingleParamMathFunction {
    VN_OBJ(Sqr)
    double compute(const float& x) override;
};

// ---- Sqrt --------------------------------------------------------------------------------------
class Sqrt : public SingleParamMathFunction {
    VN_OBJ(Sqrt)
    double compute(const float& x) override;
};

// ---- Ceil --------------------------------------------------------------------------------------
class Ceil : public SingleParamMathFunction {
    VN_OBJ(Ceil)
    double compute(const float& x) override;
};

// ---- Floor -------------------------------------------------------------------------------------
class Floor : public SingleParamMathFunction {
    VN_OBJ(Floor)
    double compute(const float& x) override;
};

// ---- Reciproc ----------------------------------------------------------------------------------
class Reciproc : public SingleParamMathFunction {
    VN_OBJ(Reciproc)
    double compute(const float& x) override;
};

// ---- NormExp -----------------------------------------------------------------------------------
class NormExp : public SingleParamMathFunction {
    VN_OBJ(NormExp)
    double compute(const float& x) override;
};

} // namespace vn
