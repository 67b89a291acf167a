#include "core/Port.h"

namespace vn {

Port::Port(const Ref<IProcessor>& owner, const Str& name, const Ref<TypeRef>& type, FlowType* flow, bool isInput)
    : m_name(name), m_isInput(isInput)
{
    tokenType = type;
    flowType = flow;
    owningPro = owner.get();
}

bool Port::getTypeName(Str& out) const
{
    out = tokenType ? tokenType->typeName() : Str();
    return true;
}

} // namespace vn
