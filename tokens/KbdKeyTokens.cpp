#include "tokens/KbdKeyTokens.h"

#include "core/ValueText.h"

namespace vn {

Str KbdKeyTk::getText() const { return kbdKeyToText(kCode.get(), sCode.get(), extended.get()); }

bool KbdKeyVarTk::setText(const Str& text)
{
    if (text.at(1) == '#') {
        Str rest = text;
        rest.split('#');
        kCode = textToLong(rest);
        return true;
    }
    // "?" is the text of no key: it reads back as no key, not as the code of '?', which
    // names no key of the keyboard.
    if (text == "?") {
        kCode = -1;
        return true;
    }
    char first = text.at(1);
    if (first >= 'a' && first <= 'z')
        first = char(first - 'a' + 'A');
    kCode = int32_t(static_cast<unsigned char>(first));
    return true;
}

} // namespace vn
