// Integer comparisons: two 32-bit signed operands kept as the two-input integer functions keep
// them (0 until a value arrives), a Boolean answer sent for every arriving token.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

#include <cstdint>

namespace vn {

// ---- IntComparOperator: the ports, the kept operands and the answer ------------------------------
class IntComparOperator : public StdProcessor {
public:
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);
    VN_DATA_OUTPUT(res);

    // The handlers read the value before they send, so they take the token by pointer.
    void setA(IntegerToken* token);
    void setB(IntegerToken* token);
    virtual bool check(const int32_t& a, const int32_t& b) = 0;

protected:
    IntComparOperator();

private:
    void send();

    int32_t m_curA = 0;
    int32_t m_curB = 0;
};

// ---- IntEqual ---------------------------------------------------------------------------------------
class IntEqual : public IntComparOperator {
    VN_OBJ(IntEqual)
    bool check(const int32_t& a, const int32_t& b) override { return a == b; }
};

// ---- IntDiff ----------------------------------------------------------------------------------------
class IntDiff : public IntComparOperator {
    VN_OBJ(IntDiff)
    bool check(const int32_t& a, const int32_t& b) override { return a != b; }
};

// ---- IntGreater -------------------------------------------------------------------------------------
class IntGreater : public IntComparOperator {
    VN_OBJ(IntGreater)
    bool check(const int32_t& a, const int32_t& b) override { return a > b; }
};

// ---- IntLess ----------------------------------------------------------------------------------------
class IntLess : public IntComparOperator {
    VN_OBJ(IntLess)
    bool check(const int32_t& a, const int32_t& b) override { return a < b; }
};

// ---- IntGreaterOrEq ---------------------------------------------------------------------------------
class IntGreaterOrEq : public IntComparOperator {
    VN_OBJ(IntGreaterOrEq)
    bool check(const int32_t& a, const int32_t& b) override { return a >= b; }
};

// ---- IntLessOrEq ------------------------------------------------------------------------------------
class IntLessOrEq : public IntComparOperator {
    VN_OBJ(IntLessOrEq)
    bool check(const int32_t& a, const int32_t& b) override { return a <= b; }
};

} // namespace vn
