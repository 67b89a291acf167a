// The tokens that carry the engine's universes and objects.
#include "Scene3dTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace scene3d_test;

struct CountedUniverse : e3d::Universe {
    explicit CountedUniverse(int& deletions) : m_deletions(deletions) {}
    ~CountedUniverse() override { ++m_deletions; }
    int& m_deletions;
};

TEST(SceneTokenCarriers, AUniverseTokenDeletesItsUniverseAndAnObjectTokenNothing)
{
    int deletions = 0;
    auto* universe = new CountedUniverse(deletions);
    e3d::objet* object = universe->newObject("CUBE", false);
    Ref<UniTk> token = makeObj<UniTk>(universe);
    {
        Ref<ObjectTk> unguarded = makeObj<ObjectTk>(object);
        Ref<ObjectTk> guarded = makeObj<ObjectTk>(object, token);
        EXPECT_EQ(unguarded->getObject(), object);
        EXPECT_EQ(guarded->getObject(), object);
    }
    EXPECT_STREQ(universe->findObject("cube")->getName(), "CUBE") << "the object tokens left it alone";
    Ref<ObjectTk> guarded = makeObj<ObjectTk>(object, token);
    EXPECT_EQ(token->getUniverse(), universe);
    token = nullptr;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(guarded->getObject(), nullptr) << "its universe is gone";
    EXPECT_EQ(makeObj<UniTk>(nullptr)->getUniverse(), nullptr);
}

} // namespace
