#include "components/conversion/RangeFunctions.h"

#include <cmath>

namespace vn {

namespace {

void sendReal(OutputPort* output, double value) { output->emit(makeObj<RealTk>(static_cast<float>(value))); }

} // namespace

// --- RangeMaker ---------------------------------------------------------------------------------

RangeMaker::RangeMaker()
{
    declareInput<&RangeMaker::onA>(a, "RealToken");
    declareInput<&RangeMaker::onB>(b, "RealToken");
    declareOutput(r, "RangeToken");
    a->setDefaultToken(makeObj<RealVarTk>(0.0f));
    b->setDefaultToken(makeObj<RealVarTk>(1.0f));
}

void RangeMaker::onA(Ref<RealToken> token)
{
    m_a = token->value();
    update();
}

void RangeMaker::onB(Ref<RealToken> token)
{
    m_b = token->value();
    update();
}

void RangeMaker::update()
{
    const double first = m_a;
    const double second = m_b;
    r->emit(makeObj<RangeTk>(first > second ? DRange{second, first} : DRange{first, second}));
}

// --- RangeFunction ------------------------------------------------------------------------------

RangeFunction::RangeFunction()
{
    declareInput<&RangeFunction::onR>(r, "RangeToken");
    declareOutput(res, "RealToken");
}

void RangeFunction::onR(Ref<RangeToken> token) { sendReal(res.get(), compute(token->value())); }

// --- RangeAndValPro -----------------------------------------------------------------------------

RangeAndValPro::RangeAndValPro()
{
    declareInput<&RangeAndValPro::onBounds>(bounds, "RangeToken");
    declareInput<&RangeAndValPro::onVal>(val, "RealToken");
}

void RangeAndValPro::onBounds(Ref<RangeToken> token)
{
    const DRange range = token->value();
    if (range.min == m_bounds.min && range.max == m_bounds.max)
        return;
    m_bounds = range;
    compute(m_bounds, m_value);
}

void RangeAndValPro::onVal(Ref<RealToken> token)
{
    const float value = token->value();
    if (value == m_value)
        return;
    m_value = value;
    compute(m_bounds, m_value);
}

RangeFit::RangeFit() { declareOutput(res, "RealToken"); }

void RangeFit::compute(const DRange& bounds, double value)
{
    if (value < bounds.min)
        value = bounds.min;
    else if (value > bounds.max)
        value = bounds.max;
    // Snaps to a bound closer than a millionth of the width (the float 1e-6, applied in double).
    const double epsilon = (bounds.max - bounds.min) * static_cast<double>(1e-6f);
    if (std::fabs(static_cast<float>(value - bounds.min)) < epsilon)
        value = bounds.min;
    if (std::fabs(static_cast<float>(value - bounds.max)) < epsilon)
        value = bounds.max;
    sendReal(res.get(), value);
}

RangeOppositeVal::RangeOppositeVal() { declareOutput(res, "RealToken"); }

void RangeOppositeVal::compute(const DRange& bounds, double value) { sendReal(res.get(), (bounds.max + bounds.min) - value); }

RangeRelPos::RangeRelPos()
{
    declareOutput(left, "BooleanToken");
    declareOutput(in, "BooleanToken");
    declareOutput(right, "BooleanToken");
}

void RangeRelPos::compute(const DRange& bounds, double value)
{
    const int position = value < bounds.min ? 0 : value > bounds.max ? 2 : 1;
    if (position == m_position)
        return;
    m_position = position;
    Ref<Token> no = makeObj<BoolTk>(false);
    Ref<Token> yes = makeObj<BoolTk>(true);
    left->emit(position == 0 ? yes : no);
    in->emit(position == 1 ? yes : no);
    right->emit(position == 2 ? yes : no);
}

// --- RangeCheck ---------------------------------------------------------------------------------

RangeCheck::RangeCheck()
{
    declareInput<&RangeCheck::onBounds>(bounds, "RangeToken");
    declareInput<&RangeCheck::onCheck>(check, "RealToken");
    declareOutput(tooHigh, "StatelessToken");
    declareOutput(ok, "StatelessToken");
    declareOutput(tooLow, "StatelessToken");
}

void RangeCheck::onBounds(Ref<RangeToken> token) { m_bounds = token->value(); }

void RangeCheck::onCheck(Ref<RealToken> token)
{
    const double value = token->value();
    OutputPort* signalled = value > m_bounds.max ? tooHigh.get() : value < m_bounds.min ? tooLow.get() : ok.get();
    signalled->emit(makeObj<StatelessToken>());
}

} // namespace vn
