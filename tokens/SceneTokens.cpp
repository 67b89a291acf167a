#include "tokens/SceneTokens.h"

#include "core/ValueText.h"

namespace vn {

Str AttitudeTk::getText() const
{
    const Vect3& value = val.get();
    const float xyz[3] = {value.x, value.y, value.z};
    return vect3ToText(xyz);
}

bool AttitudeVarTk::setText(const Str& text)
{
    float xyzw[4] = {0, 0, 0, 0};
    textToVect4(text, xyzw);
    val = Vect3{xyzw[0], xyzw[1], xyzw[2]};
    return true;
}

} // namespace vn
