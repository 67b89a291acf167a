// Proxy objects: their content comes from a universe file of their own (proxy path, name, ".obj"),
// mapped through the platform's paths, read on the first query and merged into the universe.
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/TovColor.h"

#include "Engine3dTestSupport.h"
#include "UniverseFileSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vn::e3d {
namespace {

const char* const kChairFile = "Palette:\n RED 1,0,0 ;\n BLUE 0,0,1 ;\nEnd\n"
                               "WorkLighting:\n Ambient: 1\n Sources:\n  1,2,3 ;\n End\n Saturation: 5\nEnd\n"
                               "Shape: SEAT\n Vertices:\n  P1 : 0,0,0 ;\n  P2 : 1,0,0 ;\n  P3 : 0,1,0 ;\n End\n"
                               " Faces:\n  P1 P2 P3 ;\n End\nEnd\n"
                               "Object: LEG\n Shape: SEAT\n SO:\n End\nEnd\n"
                               "Object: CHAIR\n Shape: BB\n SO:\n"
                               "  LEG ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 Color: RED ;\n"
                               "  LEG ( 1,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 Color: BLUE ;\n End\nEnd\n";

// A drive Q whose folder "Models" holds the proxy files, for the time of a test.
class ProxyFolder {
public:
    ProxyFolder() : m_folder(testing::scratchFolder() + "/drive-proxies")
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder + "/Models");
        setenv("VN_DRIVE_Q", m_folder.c_str(), 1);
    }
    ~ProxyFolder() { unsetenv("VN_DRIVE_Q"); }
    void write(const std::string& fileName, const std::string& text)
    {
        std::ofstream(m_folder + "/Models/" + fileName, std::ios::binary) << text;
    }

private:
    std::string m_folder;
};

objet* newProxy(Universe& universe, const char* name)
{
    objet* proxy = universe.newObject(name, false);
    proxy->proxy = 1;
    proxy->setProxyPath("q:\\MODELS\\");
    return proxy;
}

TEST(ProxyLoading, AProxyLoadsItsOwnFileOnTheFirstQuery)
{
    ProxyFolder folder;
    folder.write("chair.obj", kChairFile);   // found although the object's name is upper case
    Universe universe;
    TovColor* red = universe.newColor("RED", nullptr);
    objet* proxy = newProxy(universe, "CHAIR");

    EXPECT_DOUBLE_EQ(proxy->polygonCount(), 2);   // the query loads the file
    ASSERT_EQ(proxy->parts.count(), 1);
    auto* part = static_cast<SO*>(proxy->parts.first());
    objet* loaded = part->shownObject;
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->getName(), "CHAIR1");   // the file's main object, renamed beside the proxy
    EXPECT_EQ(loaded->parts.count(), 2);
    // Colours met again by name give way to the universe's own; new ones join it.
    EXPECT_EQ(static_cast<SO*>(loaded->parts.first())->color, red);
    EXPECT_EQ(universe.findColor("RED1"), nullptr);
    EXPECT_NE(universe.findColor("BLUE"), nullptr);
    // A proxy file's work sources are not created.
    for (source* light : NodesOf<source>(universe.workLighting.sources))
        EXPECT_NE(light->position.z, 3);
    // Loaded once: a second query changes nothing.
    proxy->ensureLoaded();
    EXPECT_EQ(proxy->parts.count(), 1);
}

TEST(ProxyLoading, AMissingFileLeavesTheProxyEmptyUntilItExists)
{
    ProxyFolder folder;
    Universe universe;
    objet* proxy = newProxy(universe, "CHAIR");
    EXPECT_DOUBLE_EQ(proxy->polygonCount(), 0);
    EXPECT_TRUE(proxy->parts.isEmpty());
    folder.write("CHAIR.obj", kChairFile);
    proxy->ensureLoaded();
    EXPECT_EQ(proxy->parts.count(), 1);
}

// A proxy file is read from its first character: a free preamble ended by "!" makes it fail.
TEST(ProxyLoading, AFileThatDoesNotReadLeavesTheProxyEmpty)
{
    ProxyFolder folder;
    folder.write("CHAIR.obj", std::string("A chair!\n") + kChairFile);
    Universe universe;
    objet* proxy = newProxy(universe, "CHAIR");
    proxy->ensureLoaded();
    EXPECT_TRUE(proxy->parts.isEmpty());
    EXPECT_EQ(universe.findObject("LEG"), nullptr);
}

// The writer loads a proxy and writes it with its part; the text reads back to a proxy that
// already has its content (no path is read, so nothing loads again) and writes the same text.
TEST(ProxyLoading, ALoadedProxyWritesAndReadsBack)
{
    ProxyFolder folder;
    folder.write("CHAIR.obj", kChairFile);
    Universe universe;
    newProxy(universe, "CHAIR");
    std::string written = testing::writeText(universe);
    EXPECT_NE(written.find("\nObject: CHAIR\n  Shape: BB\n  Proxy: ON\n  SO:\n    CHAIR1\n"), std::string::npos) << written;
    Universe again;
    ASSERT_EQ(testing::readText(written, again).result, 0);
    again.prepareAfterRead();
    auto* proxy = static_cast<objet*>(again.findObject("CHAIR"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->proxy, 1);
    EXPECT_EQ(proxy->parts.count(), 1);
    EXPECT_EQ(testing::writeText(again), written);
}

// The file is looked for in the proxy folder only: a name that would reach another folder is not
// a file name, and says so.
TEST(ProxyLoading, ANameThatLeavesTheFolderIsNotLoaded)
{
    ProxyFolder folder;
    folder.write("CHAIR.obj", kChairFile);
    Universe universe;
    for (const char* name : {"..\\MODELS\\CHAIR", "../Models/CHAIR", "Q:CHAIR"}) {
        SCOPED_TRACE(name);
        objet* proxy = newProxy(universe, name);
        std::string why;
        EXPECT_FALSE(proxy->ensureLoaded(false, &why));
        EXPECT_TRUE(proxy->parts.isEmpty());
        EXPECT_EQ(why, "its name is not a plain file name");
    }
}

// A universe file read from the proxies' folder loads the proxy it gives no parts, and only
// that one: the text the writer makes of a loaded proxy (its part written) reads back with its
// one part and writes the same text again.
TEST(ProxyLoading, AUniverseFileLoadsItsProxiesOnceFromItsFolder)
{
    ProxyFolder folder;
    folder.write("CHAIR.obj", kChairFile);
    Universe universe;
    const std::string text = "Palette:\nEnd\nObject: CHAIR\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n";
    ASSERT_EQ(testing::readText(text, universe, true, "q:\\models\\scene.uni").result, 0);
    auto* proxy = static_cast<objet*>(universe.findObject("CHAIR"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->parts.count(), 1);
    EXPECT_NE(universe.findObject("LEG"), nullptr);
    const std::string written = testing::writeText(universe);
    Universe again;
    ASSERT_EQ(testing::readText(written, again, true, "q:\\models\\scene.uni").result, 0);
    EXPECT_EQ(static_cast<objet*>(again.findObject("CHAIR"))->parts.count(), 1);
    EXPECT_EQ(again.findObject("CHAIR2"), nullptr) << "not loaded a second time";
    EXPECT_EQ(testing::writeText(again), written);
}

} // namespace
} // namespace vn::e3d
