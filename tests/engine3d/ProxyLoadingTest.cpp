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
#include <vector>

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
    // A file of the folder as messages name it.
    std::string shown(const std::string& fileName) const { return m_folder + "/Models/" + fileName; }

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

// A universe file of the proxies' folder that holds the proxy CHAIR and nothing else.
const char* const kChairScene = "Palette:\nEnd\nObject: CHAIR\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n";

// Queries of every kind, as a view asks them again and again.
void queryOften(Universe& universe)
{
    for (int round = 0; round < 10; ++round)
        for (objet* object : NodesOf<objet>(*universe.objects)) {
            object->ensureLoaded();
            object->polygonCount();
            object->extent();
            object->boundingRadius();
            object->isInUse();
        }
}

// A proxy named in a proxy's file loads with that file; one that cannot be loaded is named once,
// at the line of the file that names it, and not again however often it is asked for.
TEST(ProxyLoading, AProxyMissingInsideAProxyFileIsNamedOnce)
{
    ProxyFolder folder;
    folder.write("CHAIR.obj", "Palette:\nEnd\n"
                              "Object: SEAT\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n"   // lines 3-8
                              "Object: FRAME\n Shape: BB\n SO:\n"
                              "  SEAT ( 0,0,1 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n End\nEnd\n");
    testing::FatalLogCapture log;
    Universe universe;
    ASSERT_EQ(testing::readText(kChairScene, universe, true, "q:\\models\\scene.uni").result, 0);
    auto* chair = static_cast<objet*>(universe.findObject("CHAIR"));
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->parts.count(), 1) << "the chair's own file reads";
    queryOften(universe);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Universe file " + folder.shown("CHAIR.obj") +
                                                    ", line 5: the proxy object SEAT cannot be loaded: there is no file " +
                                                    folder.shown("SEAT.obj")});
    // Once the file is there, the next query loads it.
    folder.write("SEAT.obj", kChairFile);
    auto* seat = static_cast<objet*>(universe.findObject("SEAT"));
    ASSERT_NE(seat, nullptr);
    EXPECT_DOUBLE_EQ(seat->polygonCount(), 2);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Proxies two levels down load with their files, and a view of the top object shows them.
TEST(ProxyLoading, ProxiesLoadAtEveryDepth)
{
    ProxyFolder folder;
    folder.write("CHAIR.obj", "Palette:\nEnd\nObject: SEAT\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n"
                              "Object: FRAME\n Shape: BB\n SO:\n  SEAT ( 0,0,1 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n"
                              " End\nEnd\n");
    folder.write("SEAT.obj", "Palette:\nEnd\nObject: CUSHION\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n"
                             "Object: BOARD\n Shape: BB\n SO:\n  CUSHION ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n"
                             " End\nEnd\n");
    folder.write("CUSHION.obj", kChairFile);
    testing::FatalLogCapture log;
    Universe universe;
    ASSERT_EQ(testing::readText(kChairScene, universe, true, "q:\\models\\scene.uni").result, 0);
    auto* chair = static_cast<objet*>(universe.findObject("CHAIR"));
    ASSERT_NE(chair, nullptr);
    EXPECT_DOUBLE_EQ(chair->polygonCount(), 2);
    EXPECT_TRUE(log.lines().empty());
}

// Two proxy files that name each other: the cycle is named once, with the files in their order,
// and the universe does not grow as queries come.
TEST(ProxyLoading, ProxyFilesThatNameEachOtherAreNamedAsACycle)
{
    ProxyFolder folder;
    folder.write("CHAIR.obj", "Palette:\nEnd\nObject: TABLE\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n"
                              "Object: SEAT\n Shape: BB\n SO:\n  TABLE ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n"
                              " End\nEnd\n");
    folder.write("TABLE.obj", "Palette:\nEnd\nObject: CHAIR\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n"
                              "Object: TOP\n Shape: BB\n SO:\n  CHAIR ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n"
                              " End\nEnd\n");
    testing::FatalLogCapture log;
    Universe universe;
    ASSERT_EQ(testing::readText(kChairScene, universe, true, "q:\\models\\scene.uni").result, 0);
    const int objects = universe.objects->count();
    queryOften(universe);
    EXPECT_EQ(universe.objects->count(), objects) << "nothing loaded again";
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Universe file " + folder.shown("TABLE.obj") +
                                                    ", line 5: the proxy object CHAIR cannot be loaded: the proxy files "
                                                    "name each other in a cycle: " +
                                                    folder.shown("CHAIR.obj") + " -> " + folder.shown("TABLE.obj") +
                                                    " -> " + folder.shown("CHAIR.obj")});
}

// A proxy file that does not read is read once: its line is said once, however often the proxy
// is asked for, until the file changes.
TEST(ProxyLoading, ABrokenProxyFileIsToldOnce)
{
    ProxyFolder folder;
    folder.write("CHAIR.obj", "Palette:\nEnd\nObject: CHAIR\n Shape: NOSUCH\n SO:\n End\nEnd\n");
    const std::string why = " cannot be loaded: " + folder.shown("CHAIR.obj") + ", line 4: unknown shape \"NOSUCH\"";
    {
        SCOPED_TRACE("read with a universe file");
        testing::FatalLogCapture log;
        Universe universe;
        ASSERT_EQ(testing::readText(kChairScene, universe, true, "q:\\models\\scene.uni").result, 0);
        queryOften(universe);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Universe file " + folder.shown("scene.uni") +
                                                        ", line 5: the proxy object CHAIR" + why});
    }
    SCOPED_TRACE("loaded by a query");
    testing::FatalLogCapture log;
    Universe universe;
    objet* proxy = newProxy(universe, "CHAIR");
    queryOften(universe);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"The proxy object CHAIR" + why});
    // Mended, it loads at the next query.
    folder.write("CHAIR.obj", kChairFile);
    EXPECT_DOUBLE_EQ(proxy->polygonCount(), 2);
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
} // namespace vn::e3d
