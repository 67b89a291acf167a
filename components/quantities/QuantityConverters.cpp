#include "components/quantities/QuantityConverters.h"

#include "tokens/SequenceTokens.h"

namespace vn {

template <class Kind>
NameToTextPro<Kind>::NameToTextPro()
{
    declareInput<&NameToTextPro::onA>(a, Kind::tokenTypeName);
    declareOutput(res, "TextToken");
}

template <class Kind>
void NameToTextPro<Kind>::onA(Ref<typename Kind::TokenClass> token)
{
    res->emit(makeObj<TextTk>(Kind::nameText(Kind::valueOf(*token))));
}

template <class Kind>
TextToNamePro<Kind>::TextToNamePro()
{
    declareInput<&TextToNamePro::onA>(a, "TextToken");
    declareOutput(res, Kind::tokenTypeName);
}

template <class Kind>
void TextToNamePro<Kind>::onA(Ref<TextToken> token)
{
    Ref<UnitPool> pool = UnitPool::instance();
    Ref<typename Kind::Value> found = Kind::find(*pool, token->value());
    if (!found)
        found = Kind::find(*pool, Str(Kind::defaultName));
    if (!found)
        return;
    res->emit(makeObj<typename Kind::Carrier>(found));
}

template class NameToTextPro<UnitKind>;
template class NameToTextPro<QuantityKind>;
template class TextToNamePro<UnitKind>;
template class TextToNamePro<QuantityKind>;

QuantityDetails::QuantityDetails()
{
    declareInput<&QuantityDetails::onVal>(val, "QuantityToken");
    declareOutput(stdUnit, "UnitToken");
    declareOutput(allUnits, "TextSeqToken");
}

void QuantityDetails::onVal(Ref<QuantityToken> token)
{
    Ref<IQuantity> quantity = token->getQuantity();
    stdUnit->emit(makeObj<UnitTk>(Ref<IUnit>(quantity->getStandardUnit().get())));
    allUnits->emit(makeObj<TextSeqTk>(unitNamesOf(quantity)));
}

} // namespace vn
