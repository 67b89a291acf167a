#include "tokens/ColorTokens.h"

#include "core/ColorTables.h"
#include "core/ValueText.h"

namespace vn {

Col24 ColorToken::toCol24()
{
    float rgb[3] = {0, 0, 0};
    getRGB(rgb);
    return Col24(unitToByte(rgb[0]), unitToByte(rgb[1]), unitToByte(rgb[2]));
}

void ColorTk::getRGB(float rgb[3])
{
    rgb[0] = red.get();
    rgb[1] = green.get();
    rgb[2] = blue.get();
}

Str ColorTk::getText() const { return col24ToText(const_cast<ColorTk*>(this)->toCol24()); }

bool ColorVarTk::setText(const Str& text)
{
    Col24 bytes = textToCol24(text);
    red = byteToUnit[bytes.red];
    green = byteToUnit[bytes.green];
    blue = byteToUnit[bytes.blue];
    return true;
}

void ColorProxyTk::getRGB(float rgb[3]) { color->getRGB(rgb); }

} // namespace vn
