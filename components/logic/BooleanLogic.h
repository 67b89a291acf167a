// Boolean logic: NOT of one input and the six two-input operators. A two-input operator keeps
// each operand as a logical state (0: nothing arrived yet, 1: false, 2: true) and computes
// only once both inputs have a value; until then the conversion of the empty state raises
// LSConvExcep inside evaluate, which swallows it and emits nothing.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

#include <cstdint>

namespace vn {

// 2 for a true token, 1 for false; an empty reference raises ConcreteUndefinedExcep.
int32_t toLogicalState(const Ref<BooleanToken>& token);
// 1 gives false, 2 true; any other state raises LSConvExcep.
bool logicalStateToBool(int32_t state);

// ---- NOT: the negation of every token at a -------------------------------------------------
class NOT : public StdProcessor {
    VN_OBJ(NOT)
    VN_DATA_INPUT(a);
    VN_DATA_OUTPUT(res);

    NOT();
    void setA(Ref<BooleanToken> token);
};

// ---- BinaryBooleanOperator: the ports, the two kept states and the waiting rule ------------
class BinaryBooleanOperator : public StdProcessor {
public:
    VN_DATA_INPUT(a);
    VN_DATA_INPUT(b);
    VN_DATA_OUTPUT(res);

    void setA(Ref<BooleanToken> token);
    void setB(Ref<BooleanToken> token);
    // Converts both states, computes and emits; emits nothing while a state is still 0.
    void evaluate();
    // The Boolean function of the leaf.
    virtual bool compute(const bool& a, const bool& b) = 0;

    int32_t stateA() const { return m_stateA; }
    int32_t stateB() const { return m_stateB; }

protected:
    BinaryBooleanOperator();

private:
    int32_t m_stateA = 0;
    int32_t m_stateB = 0;
};

// ---- AND --------------------------------------------------------------------------------------
class AND : public BinaryBooleanOperator {
    VN_OBJ(AND)
    bool compute(const bool& a, const bool& b) override { return a && b; }
};

// ---- OR ---------------------------------------------------------------------------------------
class OR : public BinaryBooleanOperator {
    VN_OBJ(OR)
    bool compute(const bool& a, const bool& b) override { return a || b; }
};

// ---- XOR --------------------------------------------------------------------------------------
class XOR : public BinaryBooleanOperator {
    VN_OBJ(XOR)
    bool compute(const bool& a, const bool& b) override { return a != b; }
};

// ---- NAND -------------------------------------------------------------------------------------
class NAND : public BinaryBooleanOperator {
    VN_OBJ(NAND)
    bool compute(const bool& a, const bool& b) override { return !(a && b); }
};

// ---- NOR --------------------------------------------------------------------------------------
class NOR : public BinaryBooleanOperator {
    VN_OBJ(NOR)
    bool compute(const bool& a, const bool& b) override { return !(a || b); }
};

// ---- XNOR -------------------------------------------------------------------------------------
class XNOR : public BinaryBooleanOperator {
    VN_OBJ(XNOR)
    bool compute(const bool& a, const bool& b) override { return a == b; }
};

} // namespace vn
