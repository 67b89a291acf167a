// The text form of tokens whose value is a list: "[" the elements joined by " | " "]", the
// empty list "[]". Tokens of such kinds implement ITokenTextForm, which the token text writer
// and reader (TokenText) use before the plain property text.
#pragma once

#include "core/Obj.h"
#include "core/Str.h"

#include <vector>

namespace vn {

class ITokenTextForm : public virtual Obj {
public:
    virtual Str getTextForm() const = 0;
    // True when the text was read and the value set; a refused text changes nothing.
    virtual bool setTextForm(const Str& text) = 0;
};

// "[" + elements joined by " | " + "]".
Str joinListText(const std::vector<Str>& elements);
// The elements of a text "[...]" (leading and trailing blanks around the brackets allowed);
// false, and nothing written, when the text is not bracketed.
bool splitListText(const Str& text, std::vector<Str>& elements);

} // namespace vn
