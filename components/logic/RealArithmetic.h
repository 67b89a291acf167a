// Real arithmetic on 32-bit floats: the bases keep the last value of each operand (0.0 until
// one arrives) and compute on every arrival at any input; each result is rounded once to a
// 32-bit float (to nearest, ties to even). No floating-point condition is trapped or checked:
// overflow, division by zero and invalid operations give infinities and NaNs.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// ---- RealFunction: the result output ------------------------------------------------------------
class RealFunction : public StdProcessor {
public:
    VN_DATA_OUTPUT(res);

protected:
    RealFunction();
    // Rounds to a 32-bit float and emits.
    void send(double result);
};

// ---- SingleParamRealFunction: input a and its last value -----------------------------------------
class SingleParamRealFunction : public RealFunction {
public:
    VN_DATA_INPUT(a);

    // The handlers read the value before they send, so they take the token by pointer.
    void setA(RealToken* token);
    virtual double compute(const float& a) = 0;

protected:
    SingleParamRealFunction();

private:
    float m_curA = 0.0f;
};

// ---- TwoParamsRealFunction: inputs a and b and their last values ---------------------------------
class TwoParamsRealFunction : public RealFunction {
public:
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);

    // The handlers read the value before they send, so they take the token by pointer.
    void setA(RealToken* token);
    void setB(RealToken* token);
    virtual double compute(const float& a, const float& b) = 0;

protected:
    TwoParamsRealFunction();

private:
    float m_curA = 0.0f;
    float m_curB = 0.0f;
};

// ---- UnaryArithOperator, BinaryArithOperator: groupings --------------------------------------------
class UnaryArithOperator : public SingleParamRealFunction {};
class BinaryArithOperator : public TwoParamsRealFunction {};

// ---- Neg: the sign flipped (0.0 gives -0.0) -------------------------------------------------------
class Neg : public UnaryArithOperator {
    VN_OBJ(Neg)
    double compute(const float& a) override { return -double(a); }
};

// ---- Add --------------------------------------------------------------------------------------------
class Add : public BinaryArithOperator {
    VN_OBJ(Add)
    double compute(const float& a, const float& b) override { return a + b; }
};

// ---- Sub --------------------------------------------------------------------------------------------
class Sub : public BinaryArithOperator {
    VN_OBJ(Sub)
    double compute(const float& a, const float& b) override { return a - b; }
};

// ---- Mul --------------------------------------------------------------------------------------------
class Mul : public BinaryArithOperator {
    VN_OBJ(Mul)
    double compute(const float& a, const float& b) override { return a * b; }
};

// ---- Div: no test of the divisor ---------------------------------------------------------------------
class Div : public BinaryArithOperator {
    VN_OBJ(Div)
    double compute(const float& a, const float& b) override { return a / b; }
};

// ---- Abs: the sign cleared (-0.0 gives 0.0) ---------------------------------------------------------
class Abs : public SingleParamRealFunction {
    VN_OBJ(Abs)
    double compute(const float& a) override;
};

// ---- Average: (a + b) * 0.5 in double precision, so it never overflows ------------------------------
class Average : public TwoParamsRealFunction {
    VN_OBJ(Average)
    double compute(const float& a, const float& b) override { return (double(a) + double(b)) * 0.5; }
};

// ---- Min: b when a > b, else a (a on equal values and on a NaN) --------------------------------------
class Min : public TwoParamsRealFunction {
    VN_OBJ(Min)
    double compute(const float& a, const float& b) override { return a > b ? b : a; }
};

// ---- Max: a when a > b, else b -------------------------------------------------------------------------
class Max : public TwoParamsRealFunction {
    VN_OBJ(Max)
    double compute(const float& a, const float& b) override { return a > b ? a : b; }
};

} // namespace vn
