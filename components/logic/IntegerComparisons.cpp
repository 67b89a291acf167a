#include "components/logic/IntegerComparisons.h"

namespace vn {

IntComparOperator::IntComparOperator()
{
    declareInput<&IntComparOperator::setA>(a, "IntegerToken");
    declareInput<&IntComparOperator::setB>(b, "IntegerToken");
    declareOutput(res, "BooleanToken");
}

void IntComparOperator::setA(IntegerToken* token)
{
    m_curA = token->value();
    send();
}

void IntComparOperator::setB(IntegerToken* token)
{
    m_curB = token->value();
    send();
}

void IntComparOperator::send() { res->emit(makeObj<BoolTk>(check(m_curA, m_curB))); }

} // namespace vn
