// Displays of the quantity family: one-line read-only text windows (StrDisplay) that replace
// their whole text at once when a token arrives.
//   UnitDisplay      val: UnitToken      the unit's name and symbol, "kilometer [km]"
//   QuantityDisplay  val: QuantityToken  the quantity's name, "length"
//   MeasureDisplay   val: RealToken, unit: UnitToken
//                    the last value (held in the standard unit of the unit's quantity)
//                    converted into the last unit, "%g", a blank and the unit's symbol:
//                    "1.5 km". Nothing is shown while it has no unit. The unit is not checked
//                    against any quantity: only its transform is applied.
#pragma once

#include "components/quantities/QuantityTokens.h"
#include "tokens/BasicTokens.h"
#include "ui/StrDisplay.h"

namespace vn {

// Shows Kind::shownText of the value of every arriving token.
template <class Kind>
class PoolNameDisplay : public StrDisplay {
public:
    VN_DATA_INPUT(val);

    void onVal(Ref<typename Kind::TokenClass> token);

protected:
    PoolNameDisplay();
};

class UnitDisplay : public PoolNameDisplay<UnitKind> {
    VN_OBJ(UnitDisplay)
    UnitDisplay() = default;
};

class QuantityDisplay : public PoolNameDisplay<QuantityKind> {
    VN_OBJ(QuantityDisplay)
    QuantityDisplay() = default;
};

class MeasureDisplay : public StrDisplay {
    VN_OBJ(MeasureDisplay)
    VN_DATA_INPUT(val);
    VN_ATOM(double, value, 0.0);
    VN_DATA_INPUT(unit);
    VN_LINK(IUnit, curUnit);

    MeasureDisplay();
    // Keeps the value and shows the measure.
    void onVal(Ref<RealToken> token);
    // Keeps the unit (none when the token carries none) and shows the measure, also when the
    // unit did not change.
    void onUnit(Ref<UnitToken> token);
    // The value in curUnit and its symbol; nothing when there is no unit.
    void showMeasure();
};

} // namespace vn
