#include "engine3d/SceneObject.h"

namespace vn::e3d {

// Proxy files are read by the universe text reader, which is not built yet: a proxy stays empty.
bool loadProxyContent(objet&) { return false; }

} // namespace vn::e3d
