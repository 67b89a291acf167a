// Property interfaces of tokens: a token shown and edited as a property. Editors only
// down-cast to these.
#pragma once

#include "core/Str.h"
#include "core/Type.h"

namespace vn {

class IProperty : public virtual Obj {};

class IReadableProperty : public virtual IProperty {
public:
    // The value as text.
    virtual Str getText() const = 0;
};

class IWritableProperty : public virtual IProperty {
public:
    // True when the text was accepted and set; a refused text leaves the value unchanged.
    virtual bool setText(const Str& text) = 0;
};

} // namespace vn
