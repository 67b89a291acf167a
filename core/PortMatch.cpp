#include "core/PortMatch.h"

namespace vn {

PortMismatch portMismatch(const Port& output, const Port& input)
{
    TypeRef* type = output.tokenType.get();
    const bool sameType = type && type == input.tokenType.get();
    const bool sameFlow = output.flowType.get() == input.flowType.get();
    if (sameType)
        return sameFlow ? PortMismatch::none : PortMismatch::flowKind;
    return sameFlow ? PortMismatch::tokenType : PortMismatch::tokenTypeAndFlow;
}

} // namespace vn
