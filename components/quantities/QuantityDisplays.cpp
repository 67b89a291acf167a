#include "components/quantities/QuantityDisplays.h"

#include "core/ValueText.h"

namespace vn {

template <class Kind>
PoolNameDisplay<Kind>::PoolNameDisplay()
{
    this->template declareInput<&PoolNameDisplay::onVal>(val, Kind::tokenTypeName);
}

template <class Kind>
void PoolNameDisplay<Kind>::onVal(Ref<typename Kind::TokenClass> token)
{
    this->showText(Kind::shownText(Kind::valueOf(*token)));
}

template class PoolNameDisplay<UnitKind>;
template class PoolNameDisplay<QuantityKind>;

MeasureDisplay::MeasureDisplay()
{
    declareInput<&MeasureDisplay::onVal>(val, "RealToken");
    declareInput<&MeasureDisplay::onUnit>(unit, "UnitToken");
}

void MeasureDisplay::onVal(Ref<RealToken> token)
{
    value = static_cast<double>(token->value());
    showMeasure();
}

void MeasureDisplay::onUnit(Ref<UnitToken> token)
{
    curUnit.setSupplier(token->getUnit().get());
    showMeasure();
}

void MeasureDisplay::showMeasure()
{
    if (!curUnit)
        return;
    double converted = 0.0;
    curUnit->getTransform()->forward(value.get(), converted);
    showText(realToText(converted) + Str(" ") + curUnit->getSymbol());
}

} // namespace vn
