// The engine manager's link to the main object server, through the engine library: a new
// manager creates the main object by its class id and hands it its repaint interface, so a
// player's engine object sets the manager's repaint-request flag; destroying the manager
// clears the link and releases the object. Without the server the manager works alone.
#include "mainobject/MainServerLibrary.h"

#include "core/Vandrel.h"
#include "platform/com/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace mainobject_test;

namespace {

class EngineManagerLink : public testing::Test {
protected:
    void SetUp() override
    {
        m_registry = std::make_unique<TemporaryRegistry>();
        m_entries = serverEntries();
        ASSERT_NE(m_entries.canUnloadNow, nullptr);
        // The manager the engine library made while it loaded came from another registry:
        // start again with one made under this test's registry.
        vn::Vandrel::destroy();
    }
    void TearDown() override
    {
        vn::Vandrel::destroy();
        m_registry.reset();
    }

    std::unique_ptr<TemporaryRegistry> m_registry;
    ServerEntries m_entries;
};

TEST_F(EngineManagerLink, ManagerMadeAndDestroyedHoldsTheMainObjectInBetween)
{
    ASSERT_EQ(runRegsvr(""), 0);
    ASSERT_EQ(m_entries.canUnloadNow(), S_OK);
    vn::Vandrel* manager = vn::getVandrel();
    // The manager holds its main object.
    EXPECT_EQ(m_entries.canUnloadNow(), S_FALSE);
    EXPECT_FALSE(manager->isRepaintRequested());

    InterfacePtr<vn::IVandroEngine> engine;
    ASSERT_EQ(createInstance(vn::vandroMainClassId, engine), S_OK);
    engine->requestRepaint(nullptr);
    EXPECT_TRUE(manager->isRepaintRequested());
    engine.reset();
    EXPECT_EQ(m_entries.canUnloadNow(), S_FALSE);

    vn::Vandrel::destroy();
    EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
    // The link is cleared: an engine object made now forwards nothing (and touches no freed manager).
    ASSERT_EQ(createInstance(vn::vandroMainClassId, engine), S_OK);
    engine->requestRepaint(nullptr);
    engine.reset();

    // A new manager links itself again.
    vn::Vandrel* again = vn::getVandrel();
    ASSERT_EQ(createInstance("Vandrel.Main", vn::IVandroEngine::iid, engine.receiveVoid()), S_OK);
    EXPECT_FALSE(again->isRepaintRequested());
    engine->requestRepaint(nullptr);
    EXPECT_TRUE(again->isRepaintRequested());
}

TEST_F(EngineManagerLink, ManagerWorksWithoutTheServerRegistered)
{
    vn::Vandrel* manager = vn::getVandrel();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
    InterfacePtr<vn::IVandroEngine> engine;
    EXPECT_EQ(createInstance(vn::vandroMainClassId, engine), REGDB_E_CLASSNOTREG);
    manager->requestRepaint(nullptr);
    EXPECT_TRUE(manager->isRepaintRequested());
}

TEST_F(EngineManagerLink, ManagerWorksWhenTheRegisteredServerCannotBeLoaded)
{
    ASSERT_EQ(runRegsvr(""), 0);
    ASSERT_EQ(classRegistry::writeText("CLSID\\" + vn::vandroMainClassId.text() + "\\InprocServer32",
                  m_registry->folder() + "/missing/libVNMain.so"),
        S_OK);
    vn::Vandrel* manager = vn::getVandrel();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
}

} // namespace
