// A property whose value is one of a list of named choices: editors offer the choices and set
// the one picked.
#pragma once

#include "core/Named.h"
#include "tokens/Property.h"

namespace vn {

class IEnumProperty : public virtual IProperty {
public:
    // The allowed values, each an INamed.
    virtual Ref<NamedSeq> getChoices() = 0;
    virtual Ref<INamed> getCurrent() = 0;
    virtual void setCurrent(Ref<INamed> choice) = 0;
    // Whether editors list the choices sorted.
    virtual bool isSorted() const { return false; }
};

} // namespace vn
