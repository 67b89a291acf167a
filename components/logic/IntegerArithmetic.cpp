#include "components/logic/IntegerArithmetic.h"

#include <limits>

namespace vn {

namespace {

// Arithmetic modulo 2^32, done on unsigned values so that no overflow is undefined.
uint32_t bits(int32_t value) { return static_cast<uint32_t>(value); }
int32_t wrapped(uint32_t value) { return static_cast<int32_t>(value); }

constexpr int32_t s_minimum = std::numeric_limits<int32_t>::min();
// What a division by zero answers for a positive dividend (its negation for a negative one).
constexpr int32_t s_divisionByZero = 0x7FFF0000;

} // namespace

// ---- IntegerFunction --------------------------------------------------------------------------

IntegerFunction::IntegerFunction() { declareOutput(res, "IntegerToken"); }

void IntegerFunction::send(int32_t result) { res->emit(makeObj<IntTk>(result)); }

// ---- SingleParamIntegerFunction ---------------------------------------------------------------

SingleParamIntegerFunction::SingleParamIntegerFunction()
{
    declareInput<&SingleParamIntegerFunction::setA>(a, "IntegerToken");
}

void SingleParamIntegerFunction::setA(IntegerToken* token) { send(compute(token->value())); }

// ---- TwoParamsIntegerFunction -----------------------------------------------------------------

TwoParamsIntegerFunction::TwoParamsIntegerFunction()
{
    declareInput<&TwoParamsIntegerFunction::setA>(a, "IntegerToken");
    declareInput<&TwoParamsIntegerFunction::setB>(b, "IntegerToken");
}

void TwoParamsIntegerFunction::setA(IntegerToken* token)
{
    m_curA = token->value();
    send(compute(m_curA, m_curB));
}

void TwoParamsIntegerFunction::setB(IntegerToken* token)
{
    m_curB = token->value();
    send(compute(m_curA, m_curB));
}

// ---- the arithmetic leaves ---------------------------------------------------------------------

int32_t IntNeg::compute(const int32_t& a) { return wrapped(0u - bits(a)); }

int32_t IntAdd::compute(const int32_t& a, const int32_t& b) { return wrapped(bits(a) + bits(b)); }

int32_t IntSub::compute(const int32_t& a, const int32_t& b) { return wrapped(bits(a) - bits(b)); }

int32_t IntMul::compute(const int32_t& a, const int32_t& b) { return wrapped(bits(a) * bits(b)); }

int32_t IntDiv::compute(const int32_t& a, const int32_t& b)
{
    if (b == 0)
        return a == 0 ? 0 : (a > 0 ? s_divisionByZero : -s_divisionByZero);
    // The one quotient beyond 32 bits wraps like the rest of the arithmetic.
    if (a == s_minimum && b == -1)
        return s_minimum;
    return a / b;
}

int32_t IntRemain::compute(const int32_t& a, const int32_t& b)
{
    if (b == 0 || b == -1)
        return 0;
    return a % b;
}

int32_t IntAbs::compute(const int32_t& a) { return a >= 0 ? a : wrapped(0u - bits(a)); }

} // namespace vn
