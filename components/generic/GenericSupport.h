// What the generic bases share: the token type handed to their constructors, and a token kept
// from a data input to be emitted again.
#pragma once

#include "core/OutputPort.h"
#include "core/TypeRegistry.h"

namespace vn {

// The token type given to a generic base; an empty one raises ConcreteUndefinedExcep, so no
// processor is built without its typed ports.
const Ref<TypeRef>& requireTokenType(const Ref<TypeRef>& tokenType);

// The kept token becomes the arriving one unless it is that very object already; the token it
// replaces is collected when nothing else keeps it.
inline void keepToken(Link<Token>& kept, const Ref<Token>& token)
{
    if (token.get() != kept.get())
        kept = token;
}

// The kept object itself, again, on that output; nothing while none is kept.
inline void emitKept(OutputPort& output, const Link<Token>& kept)
{
    if (kept)
        output.emit(Ref<Token>(kept.get()));
}

} // namespace vn
