#include "components/scene3d/SceneTokenCarriers.h"

#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"

namespace vn {

UniTk::~UniTk() { delete m_universe; }

ObjectTk::ObjectTk(e3d::objet* object, const Ref<UniverseToken>& universe)
    : m_object(object), m_guarded(bool(universe)), m_universe(universe)
{
}

e3d::objet* ObjectTk::getObject()
{
    if (m_guarded && !m_universe)
        return nullptr;
    return m_object;
}

e3d::Universe* universeOf(UniverseToken* token) { return token ? token->getUniverse() : nullptr; }

e3d::objet* objectOf(ObjectToken* token) { return token ? token->getObject() : nullptr; }

} // namespace vn
