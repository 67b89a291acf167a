// The choice lists of the named option families: a new NamedSeq of new objects, in list order.
#pragma once

#include "core/Named.h"
#include "core/Type.h"

namespace vn {

template <class... Options>
Ref<NamedSeq> makeChoiceList(const Ref<Options>&... choices)
{
    Ref<NamedSeq> list = makeObj<NamedSeq>();
    (list->elts.append(static_cast<INamed*>(choices.get())), ...);
    return list;
}

} // namespace vn
