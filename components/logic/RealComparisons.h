// Real comparisons: two 32-bit float operands kept as the real functions keep them, compared
// exactly (no tolerance) on every arrival at either input. 0.0 equals -0.0; the rules below
// fix what a NaN operand answers.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// ---- ComparOperator: the ports, the kept operands and the answer -----------------------------------
class ComparOperator : public StdProcessor {
public:
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);
    VN_DATA_OUTPUT(res);

    // The handlers read the value before they send, so they take the token by pointer.
    void setA(RealToken* token);
    void setB(RealToken* token);
    virtual bool check(const float& a, const float& b) = 0;

protected:
    ComparOperator();

private:
    void send();

    float m_curA = 0.0f;
    float m_curB = 0.0f;
};

// ---- Equal: true unless a < b or a > b (true with a NaN) ---------------------------------------------
class Equal : public ComparOperator {
    VN_OBJ(Equal)
    bool check(const float& a, const float& b) override { return !(a < b || a > b); }
};

// ---- Diff: a < b or a > b --------------------------------------------------------------------------------
class Diff : public ComparOperator {
    VN_OBJ(Diff)
    bool check(const float& a, const float& b) override { return a < b || a > b; }
};

// ---- Greater -------------------------------------------------------------------------------------------
class Greater : public ComparOperator {
    VN_OBJ(Greater)
    bool check(const float& a, const float& b) override { return a > b; }
};

// ---- Less: true unless a >= b (true with a NaN) ----------------------------------------------------------
class Less : public ComparOperator {
    VN_OBJ(Less)
    bool check(const float& a, const float& b) override { return !(a >= b); }
};

// ---- GreaterOrEq -----------------------------------------------------------------------------------------
class GreaterOrEq : public ComparOperator {
    VN_OBJ(GreaterOrEq)
    bool check(const float& a, const float& b) override { return a >= b; }
};

// ---- LessOrEq: true unless a > b (true with a NaN) -------------------------------------------------------
class LessOrEq : public ComparOperator {
    VN_OBJ(LessOrEq)
    bool check(const float& a, const float& b) override { return !(a > b); }
};

} // namespace vn
