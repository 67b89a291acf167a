// The text form of any token, as drivers and dumps show it and read it back: a token that reads
// as a property gives its text, a signal "signal"; reading makes the token type's default token
// and sets it from the text when it is writable.
#pragma once

#include "core/Token.h"
#include "core/TypeRegistry.h"

namespace vn {

Str tokenToText(const Ref<Token>& token);
// A new token of that type from the text; empty when the type has no default token class or
// the text was refused.
Ref<Token> tokenFromText(const TypeRef* tokenType, const Str& text);

} // namespace vn
