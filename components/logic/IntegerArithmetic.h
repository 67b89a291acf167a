// Integer functions: 32-bit two's-complement values on IntegerToken ports. IntegerFunction owns
// the result output; the one-input base computes from each arriving value, the two-input base
// keeps the last value of each operand (0 until one arrives) and computes on every arrival at
// either input, so each token sends exactly one result. Sums, differences, products and
// negations wrap modulo 2^32; division by zero is no error (see IntDiv, IntRemain).
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

#include <cstdint>

namespace vn {

// ---- IntegerFunction: the result output ---------------------------------------------------------
class IntegerFunction : public StdProcessor {
public:
    VN_DATA_OUTPUT(res);

protected:
    IntegerFunction();
    void send(int32_t result);
};

// ---- SingleParamIntegerFunction: one input, no kept operand -------------------------------------
class SingleParamIntegerFunction : public IntegerFunction {
public:
    VN_DATA_INPUT(a);

    // The handlers read the value before they send, so they take the token by pointer.
    void setA(IntegerToken* token);
    virtual int32_t compute(const int32_t& a) = 0;

protected:
    SingleParamIntegerFunction();
};

// ---- TwoParamsIntegerFunction: two inputs and their last values ---------------------------------
class TwoParamsIntegerFunction : public IntegerFunction {
public:
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);

    // The handlers read the value before they send, so they take the token by pointer.
    void setA(IntegerToken* token);
    void setB(IntegerToken* token);
    virtual int32_t compute(const int32_t& a, const int32_t& b) = 0;

    int32_t curA() const { return m_curA; }
    int32_t curB() const { return m_curB; }

protected:
    TwoParamsIntegerFunction();

private:
    int32_t m_curA = 0;
    int32_t m_curB = 0;
};

// ---- UnaryIntArithOperator, BinaryIntArithOperator: groupings ------------------------------------
class UnaryIntArithOperator : public SingleParamIntegerFunction {};
class BinaryIntArithOperator : public TwoParamsIntegerFunction {};

// ---- IntNeg -----------------------------------------------------------------------------------------
class IntNeg : public UnaryIntArithOperator {
    VN_OBJ(IntNeg)
    int32_t compute(const int32_t& a) override;
};

// ---- IntAdd -----------------------------------------------------------------------------------------
class IntAdd : public BinaryIntArithOperator {
    VN_OBJ(IntAdd)
    int32_t compute(const int32_t& a, const int32_t& b) override;
};

// ---- IntSub -----------------------------------------------------------------------------------------
class IntSub : public BinaryIntArithOperator {
    VN_OBJ(IntSub)
    int32_t compute(const int32_t& a, const int32_t& b) override;
};

// ---- IntMul -----------------------------------------------------------------------------------------
class IntMul : public BinaryIntArithOperator {
    VN_OBJ(IntMul)
    int32_t compute(const int32_t& a, const int32_t& b) override;
};

// ---- IntDiv: truncated quotient; by zero 0, 2147418112 or -2147418112 after the dividend's sign ---
class IntDiv : public BinaryIntArithOperator {
    VN_OBJ(IntDiv)
    int32_t compute(const int32_t& a, const int32_t& b) override;
};

// ---- IntRemain: a - (a / b) * b; by zero 0 ---------------------------------------------------------
class IntRemain : public BinaryIntArithOperator {
    VN_OBJ(IntRemain)
    int32_t compute(const int32_t& a, const int32_t& b) override;
};

// ---- IntAbs -----------------------------------------------------------------------------------------
class IntAbs : public SingleParamIntegerFunction {
    VN_OBJ(IntAbs)
    int32_t compute(const int32_t& a) override;
};

// ---- IntMin -----------------------------------------------------------------------------------------
class IntMin : public TwoParamsIntegerFunction {
    VN_OBJ(IntMin)
    int32_t compute(const int32_t& a, const int32_t& b) override { return a <= b ? a : b; }
};

// ---- IntMax -----------------------------------------------------------------------------------------
class IntMax : public TwoParamsIntegerFunction {
    VN_OBJ(IntMax)
    int32_t compute(const int32_t& a, const int32_t& b) override { return a <= b ? b : a; }
};

} // namespace vn
