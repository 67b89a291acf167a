// Self-registration of the main object server through regsvr: the nine keys with their
// default texts and nothing else, idempotent registration, and removal of the three trees.
#include "MainServerLibrary.h"

#include "platform/com/ClassRegistry.h"
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace plat;
using namespace mainobject_test;

namespace {

const std::string classText = vn::vandroMainClassId.text();
const std::string classKeyName = "CLSID\\" + classText;

// Every key below `key` (itself included) with its values, "path|value name" -> text.
void collect(Registry& registry, const std::string& key, std::map<std::string, std::string>& into)
{
    RegistryKey opened;
    if (registry.openKey(RegistryKey::classesRoot, key, RegistryAccess::read, opened) != RegistryResult::success)
        return;
    into[key + "|"] = ""; // the key exists, value or not
    std::string name;
    RegistryValue value;
    for (uint32_t index = 0; registry.enumerateValue(opened, index, name, &value) == RegistryResult::success; ++index)
        into[key + "|" + name] = std::string(value.data.begin(), value.data.end());
    std::vector<std::string> subkeys;
    for (uint32_t index = 0; registry.enumerateKey(opened, index, name) == RegistryResult::success; ++index)
        subkeys.push_back(name);
    registry.closeKey(opened);
    for (const std::string& subkey : subkeys)
        collect(registry, key + "\\" + subkey, into);
}

std::map<std::string, std::string> serverKeys()
{
    std::map<std::string, std::string> keys;
    for (const char* tree : { classKeyName.c_str(), "Vandrel.Main", "Vandrel.Main.1" })
        collect(Registry::process(), tree, keys);
    return keys;
}

// A registered text as stored: with its terminating zero.
std::string stored(const std::string& text) { return text + std::string(1, '\0'); }

class MainServerRegistration : public testing::Test {
protected:
    void SetUp() override { m_registry = std::make_unique<TemporaryRegistry>(); }
    std::unique_ptr<TemporaryRegistry> m_registry;
};

TEST_F(MainServerRegistration, WritesExactlyTheNineKeysWithTheirDefaultTexts)
{
    ASSERT_EQ(runRegsvr(""), 0);
    const std::string path = std::filesystem::canonical(VNMAIN_LIBRARY).string();
    std::map<std::string, std::string> expected = {
        { classKeyName + "|", stored("Vandrel Main Library") },
        { classKeyName + "\\InprocServer32|", stored(path) },
        { classKeyName + "\\ProgID|", stored("Vandrel.Main.1") },
        { classKeyName + "\\VersionIndependentProgID|", stored("Vandrel.Main") },
        { "Vandrel.Main|", stored("Vandrel Main Library") },
        { "Vandrel.Main\\CLSID|", stored(classText) },
        { "Vandrel.Main\\CurVer|", stored("Vandrel.Main.1") },
        { "Vandrel.Main.1|", stored("Vandrel Main Library") },
        { "Vandrel.Main.1\\CLSID|", stored(classText) },
    };
    EXPECT_EQ(serverKeys(), expected);
    // The class id text: braced, upper case, 38 characters.
    EXPECT_EQ(classText.size(), 38u);
    EXPECT_EQ(classRegistry::readText("Vandrel.Main\\CLSID"), classText);
}

TEST_F(MainServerRegistration, RegisteringTwiceLeavesTheSameKeys)
{
    ASSERT_EQ(runRegsvr(""), 0);
    std::map<std::string, std::string> once = serverKeys();
    ASSERT_EQ(once.size(), 9u);
    ASSERT_EQ(runRegsvr(""), 0);
    EXPECT_EQ(serverKeys(), once);
}

TEST_F(MainServerRegistration, UnregisteringRemovesTheThreeTreesWithForeignSubkeys)
{
    ASSERT_EQ(runRegsvr(""), 0);
    // Keys another program added below the server's keys go with them.
    ASSERT_EQ(classRegistry::writeText(classKeyName + "\\InprocServer32\\Extra\\Deeper", "x"), S_OK);
    ASSERT_EQ(classRegistry::writeText("Vandrel.Main\\Shell\\Open", "y"), S_OK);
    ASSERT_EQ(classRegistry::writeText("Vandrel.Main.1\\Extra", "z"), S_OK);
    // A neighbour that only shares a prefix of the name stays.
    ASSERT_EQ(classRegistry::writeText("Vandrel.Main.2", "neighbour"), S_OK);
    ASSERT_EQ(runRegsvr("-u"), 0);
    EXPECT_TRUE(serverKeys().empty());
    EXPECT_EQ(classRegistry::readText("Vandrel.Main.2"), "neighbour");
    EXPECT_FALSE(classRegistry::readText(classKeyName).has_value());
}

TEST_F(MainServerRegistration, UnregisteringWhenNothingIsRegisteredSucceeds)
{
    ServerEntries entries = serverEntries();
    ASSERT_NE(entries.unregisterServer, nullptr);
    EXPECT_EQ(entries.unregisterServer(), S_OK);
    EXPECT_TRUE(serverKeys().empty());
    EXPECT_EQ(runRegsvr("-u"), 0);
}

TEST_F(MainServerRegistration, RegisteredServerIsCreatedByEitherProgIdOrItsClassId)
{
    ASSERT_EQ(runRegsvr(""), 0);
    for (const std::string& classString : { std::string("Vandrel.Main"), std::string("Vandrel.Main.1"), classText }) {
        SCOPED_TRACE(classString);
        InterfacePtr<vn::IVandroMain> main;
        EXPECT_EQ(createInstance(classString, vn::IVandroMain::iid, main.receiveVoid()), S_OK);
        EXPECT_TRUE(main);
        InterfacePtr<vn::IVandroEngine> engine;
        EXPECT_EQ(createInstance(classString, vn::IVandroEngine::iid, engine.receiveVoid()), S_OK);
        EXPECT_TRUE(engine);
    }
    InterfacePtr<vn::IVandroEngine> engine;
    EXPECT_EQ(createInstance(vn::vandroMainClassId, engine), S_OK);
    EXPECT_TRUE(engine);
}

TEST_F(MainServerRegistration, UnregisteredServerCannotBeCreated)
{
    ASSERT_EQ(runRegsvr(""), 0);
    ASSERT_EQ(runRegsvr("-u"), 0);
    InterfacePtr<vn::IVandroMain> main;
    EXPECT_EQ(createInstance(vn::vandroMainClassId, main), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(main);
    EXPECT_EQ(createInstance("Vandrel.Main", vn::IVandroMain::iid, main.receiveVoid()), CO_E_CLASSSTRING);
}

} // namespace
