#include "components/scene3d/SceneSupport.h"

#include "engine3d/EngineContext.h"
#include "engine3d/Universe.h"

namespace vn {

e3d::PseudoRefresher& universeRefresher()
{
    // Never destroyed: universes kept by tokens may outlive static destruction.
    static e3d::PseudoRefresher* const s_refresher = new e3d::PseudoRefresher();
    return *s_refresher;
}

e3d::Universe* newUniverse()
{
    return new e3d::Universe(&universeRefresher(), e3d::theApplication()->realTimeFactory());
}

void markChanged(e3d::Universe& universe) { e3d::notifyChain(&universe, e3d::newStamp()); }

} // namespace vn
