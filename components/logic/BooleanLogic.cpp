#include "components/logic/BooleanLogic.h"

#include "core/Exceptions.h"

namespace vn {

int32_t toLogicalState(const Ref<BooleanToken>& token) { return token->value() ? 2 : 1; }

bool logicalStateToBool(int32_t state)
{
    if (state == 1)
        return false;
    if (state == 2)
        return true;
    throw LSConvExcep();
}

// ---- NOT --------------------------------------------------------------------------------------

NOT::NOT()
{
    declareInput<&NOT::setA>(a, "BooleanToken");
    declareOutput(res, "BooleanToken");
}

void NOT::setA(Ref<BooleanToken> token) { res->emit(makeObj<BoolTk>(!token->value())); }

// ---- BinaryBooleanOperator ---------------------------------------------------------------------

BinaryBooleanOperator::BinaryBooleanOperator()
{
    declareInput<&BinaryBooleanOperator::setA>(a, "BooleanToken");
    declareInput<&BinaryBooleanOperator::setB>(b, "BooleanToken");
    declareOutput(res, "BooleanToken");
}

void BinaryBooleanOperator::setA(Ref<BooleanToken> token)
{
    m_stateA = toLogicalState(token);
    evaluate();
}

void BinaryBooleanOperator::setB(Ref<BooleanToken> token)
{
    m_stateB = toLogicalState(token);
    evaluate();
}

void BinaryBooleanOperator::evaluate()
{
    try {
        const bool valueA = logicalStateToBool(m_stateA);
        const bool valueB = logicalStateToBool(m_stateB);
        res->emit(makeObj<BoolTk>(compute(valueA, valueB)));
    } catch (const LSConvExcep&) {
        // An operand without a value yet: nothing to emit.
    }
}

} // namespace vn
