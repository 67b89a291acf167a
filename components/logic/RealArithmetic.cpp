#include "components/logic/RealArithmetic.h"

#include <cmath>

namespace vn {

// ---- RealFunction -----------------------------------------------------------------------------

RealFunction::RealFunction() { declareOutput(res, "RealToken"); }

void RealFunction::send(double result) { res->emit(makeObj<RealTk>(static_cast<float>(result))); }

// ---- SingleParamRealFunction ------------------------------------------------------------------

SingleParamRealFunction::SingleParamRealFunction() { declareInput<&SingleParamRealFunction::setA>(a, "RealToken"); }

void SingleParamRealFunction::setA(RealToken* token)
{
    m_curA = token->value();
    send(compute(m_curA));
}

// ---- TwoParamsRealFunction --------------------------------------------------------------------

TwoParamsRealFunction::TwoParamsRealFunction()
{
    declareInput<&TwoParamsRealFunction::setA>(a, "RealToken");
    declareInput<&TwoParamsRealFunction::setB>(b, "RealToken");
}

void TwoParamsRealFunction::setA(RealToken* token)
{
    m_curA = token->value();
    send(compute(m_curA, m_curB));
}

void TwoParamsRealFunction::setB(RealToken* token)
{
    m_curB = token->value();
    send(compute(m_curA, m_curB));
}

// ---- Abs --------------------------------------------------------------------------------------

double Abs::compute(const float& a) { return std::fabs(double(a)); }

} // namespace vn
