#include "core/Named.h"

namespace vn {

bool ICombinable::canCombine(Ref<ICombinable> other)
{
    other.release();
    return false;
}

bool ICombinable::combine(Ref<ICombinable> other)
{
    other.release();
    return false;
}

void NamedObj::getDecoration(Str& out, bool& before) const
{
    out = "";
    before = false;
}

Str NamedObj::displayName() const
{
    Str name;
    getName(name);
    Str decoration;
    bool before = false;
    getDecoration(decoration, before);
    return before ? decoration + name : name + decoration;
}

bool NamedObj::getTypeName(Str& out) const
{
    out = "";
    return false;
}

Ref<INamed> NamedSeq::find(const Str& name) const
{
    for (INamed* element : elts)
        if (element && element->getName() == name)
            return Ref<INamed>(element);
    return Ref<INamed>();
}

} // namespace vn
