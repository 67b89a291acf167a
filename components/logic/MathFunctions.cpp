#include "components/logic/MathFunctions.h"

#include <cmath>

namespace vn {

// ---- MathFunction -----------------------------------------------------------------------------

MathFunction::MathFunction() { declareOutput(res, "RealToken"); }

void MathFunction::send(double result) { res->emit(makeObj<RealTk>(static_cast<float>(result))); }

// ---- SingleParamMathFunction ------------------------------------------------------------------

SingleParamMathFunction::SingleParamMathFunction() { declareInput<&SingleParamMathFunction::onX>(x, "RealToken"); }

void SingleParamMathFunction::onX(RealToken* token) { send(compute(token->value())); }

// ---- TwoParamsMathFunction --------------------------------------------------------------------

TwoParamsMathFunction::TwoParamsMathFunction()
{
    declareInput<&TwoParamsMathFunction::onX>(x, "RealToken");
    declareInput<&TwoParamsMathFunction::onY>(y, "RealToken");
}

void TwoParamsMathFunction::onX(RealToken* token)
{
    m_curX = token->value();
    sendRes();
}

void TwoParamsMathFunction::onY(RealToken* token)
{
    m_curY = token->value();
    sendRes();
}

void TwoParamsMathFunction::sendRes() { send(compute(m_curX, m_curY)); }

// ---- the functions ----------------------------------------------------------------------------

double ArcCos::compute(const float& x) { return std::acos(double(x)); }

double ArcSin::compute(const float& x) { return std::asin(double(x)); }

double ArcTan::compute(const float& x) { return std::atan(double(x)); }

double Cos::compute(const float& x) { return std::cos(double(x)); }

double Sin::compute(const float& x) { return std::sin(double(x)); }

double Tan::compute(const float& x) { return std::tan(double(x)); }

double CosH::compute(const float& x) { return std::cosh(double(x)); }

double SinH::compute(const float& x) { return std::sinh(double(x)); }

double TanH::compute(const float& x) { return std::tanh(double(x)); }

double Exp::compute(const float& x) { return std::exp(double(x)); }

double Log::compute(const float& x) { return std::log(double(x)); }

double Log10::compute(const float& x) { return std::log10(double(x)); }

Power::Power() { y->setDefaultToken(makeObj<RealVarTk>(1.0f)); }

double Power::compute(const float& x, const float& y) { return std::pow(double(x), double(y)); }

double Sqr::compute(const float& x) { return double(x) * double(x); }

double Sqrt::compute(const float& x) { return std::sqrt(double(x)); }

double Ceil::compute(const float& x) { return std::ceil(double(x)); }

double Floor::compute(const float& x) { return std::floor(double(x)); }

double Reciproc::compute(const float& x) { return 1.0 / double(x); }

double NormExp::compute(const float& x) { return (std::exp(double(x)) - std::exp(0.0)) / (std::exp(1.0) - std::exp(0.0)); }

} // namespace vn
