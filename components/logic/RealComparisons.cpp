#include "components/logic/RealComparisons.h"

namespace vn {

ComparOperator::ComparOperator()
{
    declareInput<&ComparOperator::setA>(a, "RealToken");
    declareInput<&ComparOperator::setB>(b, "RealToken");
    declareOutput(res, "BooleanToken");
}

void ComparOperator::setA(RealToken* token)
{
    m_curA = token->value();
    send();
}

void ComparOperator::setB(RealToken* token)
{
    m_curB = token->value();
    send();
}

void ComparOperator::send() { res->emit(makeObj<BoolTk>(check(m_curA, m_curB))); }

} // namespace vn
