// Converters of the quantity and unit tokens. None keeps state between tokens; each arriving
// token is converted at once and the result, a new token, leaves before the handler returns.
//   UnitToText       a: UnitToken      res: TextToken      the unit's name (never its symbol)
//   TextToUnit       a: TextToken      res: UnitToken      the unit of that name, else "neutral"
//   QuantityToText   a: QuantityToken  res: TextToken      the quantity's name
//   TextToQuantity   a: TextToken      res: QuantityToken  the quantity of that name, else "pure number"
//   QuantityDetails  val: QuantityToken  stdUnit: UnitToken, then allUnits: TextSeqToken
// Names are looked up in the unit pool ignoring ASCII case. A token carrying no unit or
// quantity raises ConcreteUndefinedExcep out of the handler, and nothing is emitted.
#pragma once

#include "components/conversion/ConversionProcessor.h"
#include "components/quantities/QuantityTokens.h"
#include "tokens/BasicTokens.h"

namespace vn {

// The name of the value of an arriving Kind token, as a text token.
template <class Kind>
class NameToTextPro : public ConversionProcessor {
public:
    void onA(Ref<typename Kind::TokenClass> token);

protected:
    NameToTextPro();
};

// The pool's value of Kind named by an arriving text (or the kind's default), as a token.
template <class Kind>
class TextToNamePro : public ConversionProcessor {
public:
    void onA(Ref<TextToken> token);

protected:
    TextToNamePro();
};

class UnitToText : public NameToTextPro<UnitKind> {
    VN_OBJ(UnitToText)
    UnitToText() = default;
};

class TextToUnit : public TextToNamePro<UnitKind> {
    VN_OBJ(TextToUnit)
    TextToUnit() = default;
};

class QuantityToText : public NameToTextPro<QuantityKind> {
    VN_OBJ(QuantityToText)
    QuantityToText() = default;
};

class TextToQuantity : public TextToNamePro<QuantityKind> {
    VN_OBJ(TextToQuantity)
    TextToQuantity() = default;
};

class QuantityDetails : public StdProcessor {
    VN_OBJ(QuantityDetails)
    VN_DATA_INPUT(val);
    VN_DATA_OUTPUT(stdUnit);
    VN_DATA_OUTPUT(allUnits);

    QuantityDetails();
    // The standard unit leaves first and runs through the network it reaches; then the list
    // of unit names, standard unit first.
    void onVal(Ref<QuantityToken> token);
};

} // namespace vn
