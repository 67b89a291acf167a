// Networks of the 3D scene processors: the generic feeder and probe around processors made by
// type name, and the fixture universes (a room file and the same scene built in code).
#pragma once

#include "components/generic/GenericTestSupport.h"
#include "components/scene3d/SceneSupport.h"
#include "components/scene3d/SceneTokenCarriers.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Universe.h"
#include "tokens/SequenceTokens.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scene3d_test {

using namespace vn;
using namespace generic_test;
namespace fs = std::filesystem;

inline std::string fixturePath(const char* name)
{
    return std::string(VN_SOURCE_DIR) + "/tests/components/scene3d/fixtures/" + name;
}

// The names a text sequence token holds.
inline std::vector<std::string> namesOf(Token* token)
{
    std::vector<std::string> names;
    auto* sequence = dynamic_cast<TextSeqToken*>(token);
    if (!sequence)
        return {"(not a text sequence)"};
    Ref<TextSequence> texts = sequence->getSeq();
    for (int i = 1; i <= texts->size(); ++i)
        names.push_back(texts->textAt(i).c_str());
    return names;
}

inline e3d::Universe* universeIn(Token* token) { return universeOf(dynamic_cast<UniverseToken*>(token)); }
inline e3d::objet* objectIn(Token* token) { return objectOf(dynamic_cast<ObjectToken*>(token)); }

inline Ref<UniTk> universeToken(e3d::Universe* universe) { return makeObj<UniTk>(universe); }

// The scene of fixtures/room.uni built in code, in the same list order: TILE and BULB with a
// shape, LAMP locked (parts BULB, TILE), ROOM (parts TILE, LAMP, TILE), CUBE with a shape.
struct RoomScene {
    e3d::Universe* universe = new e3d::Universe();
    e3d::objet* tile;
    e3d::objet* bulb;
    e3d::objet* lamp;
    e3d::objet* room;
    e3d::objet* cube;

    RoomScene()
    {
        e3d::Shape* quad = universe->newShape("QUAD", true);
        tile = universe->newObject("TILE", false);
        bulb = universe->newObject("BULB", false);
        lamp = universe->newObject("LAMP", false);
        room = universe->newObject("ROOM", false);
        cube = universe->newObject("CUBE", false);
        for (e3d::objet* shaped : {tile, bulb, cube})
            shaped->setShape(quad);
        lamp->setLocking(true);
        lamp->createSO(bulb);
        lamp->createSO(tile);
        room->createSO(tile);
        room->createSO(lamp);
        room->createSO(tile);
    }
};

} // namespace scene3d_test
