// The tokens that carry the 3D engine's scene and objects through a network (their abstract
// and null forms are in tokens/SceneTokens.h):
//   UniTk     owns its universe and deletes it when the token is collected
//   ObjectTk  points at an object of a universe it does not own; made with the universe token
//             the object was found in, it answers no object once that token (and with it the
//             universe) is gone, so a kept object token never leads into a deleted universe
// Both keep their pointer as a plain member: their text object form carries no value.
#pragma once

#include "tokens/SceneTokens.h"

namespace vn {

class UniTk : public UniverseToken {
    VN_ABSTRACT_OBJ(UniTk)
    explicit UniTk(e3d::Universe* universe) : m_universe(universe) {}
    ~UniTk() override;
    e3d::Universe* getUniverse() override { return m_universe; }

private:
    e3d::Universe* m_universe;
};

class ObjectTk : public ObjectToken {
    VN_ABSTRACT_OBJ(ObjectTk)
    // Without a universe token the object is answered for as long as the token lives.
    explicit ObjectTk(e3d::objet* object, const Ref<UniverseToken>& universe = Ref<UniverseToken>());
    e3d::objet* getObject() override;

private:
    e3d::objet* m_object;
    bool m_guarded;
    WeakRef<UniverseToken> m_universe;
};

// The universe a token carries; null for an empty reference or a token without one.
e3d::Universe* universeOf(UniverseToken* token);
e3d::objet* objectOf(ObjectToken* token);

} // namespace vn
