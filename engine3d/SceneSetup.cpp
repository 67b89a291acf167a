#include "engine3d/SceneSetup.h"

#include "engine3d/Universe.h"

#include <algorithm>

namespace vn::e3d {

void SceneSetup::setComplexityFrom(double polygonCount)
{
    complexity = polygonCount < 1000 ? 0 : polygonCount < 20000 ? 1 : polygonCount < 1e9 ? 2 : 3;
}

// The set-up's record takes the values and the stamp; it keeps no link into the universe's
// chain, so it may outlive the universe.
void copyLighting(bool realistic, const Universe& universe, float scale, RealLighting* dest)
{
    const Lighting& common = realistic ? static_cast<const Lighting&>(universe.realLighting)
                                       : static_cast<const Lighting&>(universe.workLighting);
    dest->stamp = common.stamp;
    std::copy(common.backgroundColor, common.backgroundColor + 3, dest->backgroundColor);
    dest->reserved = common.reserved;
    dest->ambient = common.ambient;
    dest->saturation = common.saturation;
    if (realistic) {
        dest->ambientColor = universe.realLighting.ambientColor;
        dest->fogColor = universe.realLighting.fogColor;
        dest->fogActivity = universe.realLighting.fogActivity;
        dest->saturatedFogDist = universe.realLighting.saturatedFogDist;
    }
    dest->saturation /= std::clamp(scale, 1e-6f, 1e6f);
}

} // namespace vn::e3d
