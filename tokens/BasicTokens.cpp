#include "tokens/BasicTokens.h"

#include "core/ValueText.h"

namespace vn {

Str BoolTk::getText() const { return boolToText(val.get()); }

bool BoolVarTk::setText(const Str& text)
{
    val = textToBool(text);
    return true;
}

Str IntTk::getText() const { return intToText(val.get()); }

bool IntVarTk::setText(const Str& text)
{
    val = textToLong(text);
    return true;
}

Str RealTk::getText() const { return floatToText(val.get()); }

bool RealVarTk::setText(const Str& text)
{
    val = float(textToReal(text));
    return true;
}

bool TextVarTk::setText(const Str& text)
{
    val = text;
    return true;
}

} // namespace vn
