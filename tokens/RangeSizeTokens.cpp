#include "tokens/RangeSizeTokens.h"

#include "core/ValueText.h"

namespace vn {

Str RangeTk::getText() const { return rangeToText(val.get()); }

bool RangeVarTk::setText(const Str& text)
{
    val = textToRange(text);
    return true;
}

Str SizeTk::getText() const { return dimsToText(val.get()); }

bool SizeVarTk::setText(const Str& text)
{
    val = textToDims(text);
    return true;
}

} // namespace vn
