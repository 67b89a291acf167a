#include "components/conversion/ConvPro.h"

#include "core/ColorTables.h"
#include "core/Exceptions.h"

namespace vn {

Ref<Token> ColorKind::make(const Value& value)
{
    return makeObj<ColorTk>(byteToUnit[value.red], byteToUnit[value.green], byteToUnit[value.blue]);
}

void throwNoConversionToken() { throwUndefined("converter input: no token"); }

template class ConvPro<ColorKind, TextKind>;
template class ConvPro<TextKind, ColorKind>;
template class ConvPro<ColorKind, IntegerKind>;
template class ConvPro<IntegerKind, ColorKind>;
template class ConvPro<RangeKind, TextKind>;
template class ConvPro<TextKind, RangeKind>;
template class ConvPro<SizeKind, TextKind>;
template class ConvPro<TextKind, SizeKind>;
template class ConvPro<BooleanKind, IntegerKind>;
template class ConvPro<BooleanKind, RealKind>;
template class ConvPro<BooleanKind, TextKind>;
template class ConvPro<IntegerKind, BooleanKind>;
template class ConvPro<IntegerKind, RealKind>;
template class ConvPro<IntegerKind, TextKind>;
template class ConvPro<RealKind, BooleanKind>;
template class ConvPro<RealKind, IntegerKind>;
template class ConvPro<RealKind, TextKind>;
template class ConvPro<TextKind, BooleanKind>;
template class ConvPro<TextKind, IntegerKind>;
template class ConvPro<TextKind, RealKind>;

} // namespace vn
