// The universe file processors through networks: the reader's file-name text before its
// universe, the first-line forms and the preamble, missing and empty files, the writer's round
// trip with CR LF line ends, the folders each of them uses, and the textures folder.
#include "Scene3dTestSupport.h"

#include "components/ScratchFolder.h"
#include "ui/UiTestSupport.h"

#include "engine3d/DPicture.h"
#include "engine3d/EngineContext.h"
#include "engine3d/ScenePart.h"
#include "platform/sys/EndingWaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace {

using namespace scene3d_test;

// Records, in arrival order, the texts at "name" and the universes at "universe".
class ReaderWatch : public StdProcessor {
    VN_OBJ(ReaderWatch)
    VN_DATA_INPUT(name);
    VN_EV_INPUT(universe);

public:
    ReaderWatch()
    {
        declareInput<&ReaderWatch::onName>(name, "TextToken");
        declareInput<&ReaderWatch::onUniverse>(universe, "UniverseToken");
    }
    void onName(Ref<TextToken> token) { events.push_back("name " + std::string(token->getText().c_str())); }
    void onUniverse(Ref<UniverseToken> token)
    {
        events.push_back("universe");
        universes.emplace_back(token.get());
    }

    std::vector<std::string> events;
    std::vector<Ref<UniverseToken>> universes;
};

class UniverseFiles : public component_test::ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        fs::create_directories(host("d/scenes"));
    }
    // What a TovekReader emits for each name.
    Ref<ReaderWatch> read(std::initializer_list<const char*> names)
    {
        Ref<Processor> reader = m_network.add("TovekReader");
        Ref<ReaderWatch> watch = m_network.keep(makeObj<ReaderWatch>());
        // Not linked: the text output's first token would arrive as it is connected.
        m_network.connect(reader, "curFileName", watch, "name");
        m_network.connect(reader, "val", watch, "universe");
        watch->events.clear();
        for (const char* each : names)
            m_network.inject(reader, "fileName", text(each));
        return watch;
    }
    void write(const Ref<Token>& universe, std::initializer_list<const char*> names)
    {
        Ref<Processor> writer = m_network.add("TovekWriter");
        m_network.inject(writer, "val", universe);
        for (const char* each : names)
            m_network.inject(writer, "fileName", text(each));
    }
    static std::vector<std::string> objectNames(e3d::Universe* universe)
    {
        std::vector<std::string> names;
        if (universe)
            for (e3d::SceneObjectBase* object : e3d::NodesOf<e3d::SceneObjectBase>(*universe->objects))
                names.push_back(object->getName());
        return names;
    }

    GenericNetwork m_network;
};

const std::vector<std::string> s_roomObjects{"TILE", "BULB", "LAMP", "ROOM", "CUBE"};

TEST_F(UniverseFiles, TheNameWithItsFolderComesBeforeTheUniverse)
{
    fs::copy_file(fixturePath("room.uni"), host("d/scenes/room.uni"));
    Ref<ReaderWatch> watch = read({"D:\\scenes\\room.uni"});
    EXPECT_EQ(watch->events, (std::vector<std::string>{"name D:\\scenes\\room.uni - ", "universe"}));
    ASSERT_EQ(watch->universes.size(), 1u);
    e3d::Universe* universe = watch->universes[0]->getUniverse();
    ASSERT_NE(universe, nullptr);
    EXPECT_STREQ(watch->universes[0]->getType()->name(), "UniTk");
    EXPECT_EQ(objectNames(universe), s_roomObjects);
    EXPECT_STREQ(universe->settings.fileName.c_str(), "room.uni");
    EXPECT_NE(universe->stamp, 0);
    EXPECT_EQ(universe->settings.loadedStamp, universe->stamp);
    EXPECT_EQ(static_cast<e3d::Refresher*>(universe)->next, static_cast<e3d::Refresher*>(&universeRefresher()));
}

TEST_F(UniverseFiles, FirstLineFormsAndThePreamble)
{
    std::string room = bytesOf(fixturePath("room.uni"));
    const std::string body = room.substr(room.find('\n') + 1);   // after "Palette:"
    std::string crlf;
    for (char c : room)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    } cases[] = {
        {"first line in any letter case", "pAlEtTe:\n" + body, true},
        {"CR LF line ends", crlf, true},
        {"a preamble up to the first '!'", "Room of the tests\nmade by hand !" + room, true},
        {"a preamble on the first line", "/* notes */ ! " + room, true},
        {"PALETTE: and a blank, no '!'", "PALETTE: \n" + body, false},
        {"a preamble without '!'", "Room of the tests\n" + room, false},
        {"an empty file", "", false},
        {"not a universe", "Palette is missing\n", false},
    };
    for (const Case& each : cases) {
        writeBytes(host("d/scenes/case.uni"), each.bytes);
        Ref<ReaderWatch> watch = read({"D:\\scenes\\case.uni"});
        if (each.read) {
            ASSERT_EQ(watch->universes.size(), 1u) << each.what;
            EXPECT_EQ(objectNames(watch->universes[0]->getUniverse()), s_roomObjects) << each.what;
        } else {
            EXPECT_TRUE(watch->events.empty()) << each.what;
        }
    }
}

TEST_F(UniverseFiles, AMissingFileEmitsNothingAndAFollowingReadableOneDoes)
{
    vn::testing::FatalLogCapture log;
    fs::copy_file(fixturePath("room.uni"), host("d/scenes/room.uni"));
    writeBytes(host("d/scenes/empty.uni"), "");
    Ref<ReaderWatch> watch = read({"D:\\scenes\\missing.uni", "D:\\scenes\\empty.uni", "D:\\scenes\\room.uni",
                                   "D:\\scenes\\room.uni"});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "TovekReader : cannot open " + host("d/scenes/missing.uni").string() + ": No such file or directory",
                               "Universe file " + host("d/scenes/empty.uni").string() +
                                   ", line 1: \"Palette:\" expected, found the end of the file",
                           }));
    EXPECT_EQ(watch->events, (std::vector<std::string>{"name D:\\scenes\\room.uni - ", "universe",
                                                       "name D:\\scenes\\room.uni - ", "universe"}));
    ASSERT_EQ(watch->universes.size(), 2u);
    EXPECT_NE(watch->universes[0]->getUniverse(), watch->universes[1]->getUniverse()) << "each read its own";
}

// A small universe that reads, and the one-word mistakes an author makes in it: each gives one
// log line that names the file and the line and says in words what the reader stumbled on,
// quoting the word.
const std::string s_smallUniverse = "Palette:\n"                                          // 1
                                    "  WHITE 1,1,1 ;\n"                                   // 2
                                    "  RED 1,0,0 ;\n"                                     // 3
                                    "End\n"                                               // 4
                                    "Materials:\n"                                        // 5
                                    "  GLASS\n"                                           // 6
                                    "    DiffuseReflectance: 0.5\n"                       // 7
                                    "End\n"                                               // 8
                                    "WorkLighting:\n"                                     // 9
                                    "  Ambient: 0.4\n"                                    // 10
                                    "  Sources:\n"                                        // 11
                                    "    100,60,80 ;\n"                                   // 12
                                    "  End\n"                                             // 13
                                    "  Saturation: 5\n"                                   // 14
                                    "End\n"                                               // 15
                                    "Shape: TRIANGLE\n"                                   // 16
                                    "  Vertices:\n"                                       // 17
                                    "    P1 : 0,0,0 ;\n"                                  // 18
                                    "    P2 : 10,0,0 ;\n"                                 // 19
                                    "    P3 : 0,10,0 ;\n"                                 // 20
                                    "  End\n"                                             // 21
                                    "  Faces:\n"                                          // 22
                                    "    P1 P2 P3 ;\n"                                    // 23
                                    "  End\n"                                             // 24
                                    "End\n"                                               // 25
                                    "Object: PANE\n"                                      // 26
                                    "  Shape: TRIANGLE\n"                                 // 27
                                    "  SO:\n"                                             // 28
                                    "  End\n"                                             // 29
                                    "End\n"                                               // 30
                                    "Object: SCENE\n"                                     // 31
                                    "  Shape: BB\n"                                       // 32
                                    "  SO:\n"                                             // 33
                                    "    PANE ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 Material: GLASS Color: RED ;\n" // 34
                                    "  End\n"                                             // 35
                                    "End\n";                                              // 36

TEST_F(UniverseFiles, EachOneWordMistakeIsSaidInWordsWithTheWordAndTheNumbers)
{
    struct Mistake {
        const char* what;
        const char* from;   // the text around the word, first occurrence
        const char* to;
        const char* logLine;
    };
    const Mistake mistakes[] = {
        {"unknown material", "Material: GLASS", "Material: STONE",
         "line 34: unknown material \"STONE\""},
        {"unknown colour", "Color: RED", "Color: BLUE",
         "line 34: unknown colour \"BLUE\""},
        {"unknown shape", "Shape: TRIANGLE\n  SO:", "Shape: TRIANGEL\n  SO:",
         "line 27: unknown shape \"TRIANGEL\""},
        {"unknown object in a part", "PANE (", "PANEL (",
         "line 34: unknown object \"PANEL\""},
        {"a vertex the shape lacks", "P1 P2 P3 ;", "P1 P2 P7 ;",
         "line 23: a face names the vertex \"P7\", which the shape "
         "TRIANGLE lacks (it has 3 vertices)"},
        {"a word for a number", "Ambient: 0.4", "Ambient: dim",
         "line 10: a number expected, found \"dim\", which is not a "
         "number"},
        {"a word in a vector", "RED 1,0,0", "RED 1,0,zero",
         "line 3: three numbers separated by commas expected, found "
         "\"zero\", which is not a number"},
        {"a misspelt keyword in a section", "Saturation: 5", "Saturaton: 5",
         "line 14: \"Saturation:\" expected, found the unknown keyword "
         "\"Saturaton:\""},
        {"a misspelt keyword in a material", "DiffuseReflectance:", "DifuseReflectance:",
         "line 7: a material's name expected, found the unknown keyword "
         "\"DifuseReflectance:\""},
        {"a keyword out of place", "  Sources:\n", "  Saturation:\n",
         "line 11: \"Sources:\" expected, found \"Saturation:\""},
        {"a name used twice", "Object: SCENE", "Object: PANE",
         "line 31: a second object named \"PANE\""},
        {"a separator for another", "RED ;", "RED ,",
         "line 34: \";\" expected, found \",\""},
    };
    for (const Mistake& mistake : mistakes) {
        SCOPED_TRACE(mistake.what);
        std::string text = s_smallUniverse;
        const size_t at = text.find(mistake.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(mistake.from), mistake.to);
        writeBytes(host("d/scenes/case.uni"), text);
        vn::testing::FatalLogCapture log;
        Ref<ReaderWatch> watch = read({"D:\\scenes\\case.uni"});
        EXPECT_TRUE(watch->events.empty());
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Universe file " + host("d/scenes/case.uni").string() + ", " +
                                                        mistake.logLine});
    }
    // The text as it stands reads without a word.
    writeBytes(host("d/scenes/case.uni"), s_smallUniverse);
    vn::testing::FatalLogCapture log;
    Ref<ReaderWatch> watch = read({"D:\\scenes\\case.uni"});
    ASSERT_EQ(watch->universes.size(), 1u);
    EXPECT_EQ(objectNames(watch->universes[0]->getUniverse()), (std::vector<std::string>{"PANE", "SCENE"}));
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// A typo that ends the object list: the objects before it come, and one log line names the
// file, the line (counted from the file's first line, preamble included) and the word.
TEST_F(UniverseFiles, AFileReadOnlyInPartSaysWhereItStopped)
{
    vn::testing::FatalLogCapture log;
    std::string room = bytesOf(fixturePath("room.uni"));
    const size_t objectRoom = room.find("Object: ROOM");
    ASSERT_NE(objectRoom, std::string::npos);
    room.replace(objectRoom, 7, "Objet:");   // line 61 of the fixture
    writeBytes(host("d/scenes/cut.uni"), "Room of the tests\nmade by hand !" + room);
    Ref<ReaderWatch> watch = read({"D:\\scenes\\cut.uni"});
    ASSERT_EQ(watch->universes.size(), 1u);
    EXPECT_EQ(objectNames(watch->universes[0]->getUniverse()), (std::vector<std::string>{"TILE", "BULB", "LAMP"}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Universe file " + host("d/scenes/cut.uni").string() + ", line 62: reading stopped at "
                                                     "\"Objet:\", the rest of the file is not read"}));
}

// The first half of the scene example's file: no universe, and one log line (the reader's)
// names the file, the line where it ends and the shape it ends in.
TEST_F(UniverseFiles, AFileCutShortGivesNoUniverseAndOneLineSayingWhere)
{
    // Played from the project's folder, where the scene's picture is.
    fs::copy_file(std::string(VN_SOURCE_DIR) + "/examples/scene/floor.bmp", host("cwd/floor.bmp"));
    vn::testing::FatalLogCapture log;
    const std::string scene = bytesOf(std::string(VN_SOURCE_DIR) + "/examples/scene/scene.uni");
    const std::string half = scene.substr(0, scene.size() / 2);
    writeBytes(host("d/scenes/cut.uni"), half);
    const int lines = int(std::count(half.begin(), half.end(), '\n')) + (half.back() != '\n' ? 1 : 0);
    Ref<ReaderWatch> watch = read({"D:\\scenes\\cut.uni"});
    EXPECT_TRUE(watch->events.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Universe file " + host("d/scenes/cut.uni").string() + ", line " + std::to_string(lines) +
                               ": the file ends inside the shape VASE, it is cut short: nothing of it is read"}));
}

// The scene example names its floor's picture by its bare name, found in the textures folder (the
// page sets it to the project's folder) or, with none set as here, in the working folder: read
// from elsewhere, the picture cannot be read, which one log line says, however often it is asked
// for; with the picture in place nothing is said.
TEST_F(UniverseFiles, APictureFileThatCannotBeReadGivesOneLine)
{
    const std::string source = std::string(VN_SOURCE_DIR) + "/examples/scene/";
    fs::copy_file(source + "scene.uni", host("d/scenes/scene.uni"));
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "picture in place" : "picture missing");
        if (inPlace) {
            fs::copy_file(source + "floor.bmp", host("cwd/floor.bmp"));
        }
        vn::testing::FatalLogCapture log;
        Ref<ReaderWatch> watch = read({"D:\\scenes\\scene.uni"});
        ASSERT_EQ(watch->universes.size(), 1u);
        e3d::DPicture* tiles = watch->universes[0]->getUniverse()->findPicture("TILES");
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->pixels() != nullptr, inPlace);
        EXPECT_EQ(tiles->pixels() != nullptr, inPlace);
        if (inPlace) {
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        } else {
            EXPECT_EQ(log.lines(), (std::vector<std::string>{
                                       "Universe picture TILES: the file " + host("cwd/floor.bmp").string() + " cannot be read, "
                                       "it cannot be opened"}));
        }
    }
}

// What the reader says names the file and says why, once: a chain of objects nested too deep
// (how deep, and no second line), a refusal beyond the limits (in its own line, the file named),
// and a material's keyword out of its order (the keyword and the order).
TEST_F(UniverseFiles, EachRefusalIsOneLineThatNamesTheFileAndWhy)
{
    std::string chain = "Palette:\nEnd\nObject: O0\n Shape: BB\n SO:\n End\nEnd\n";
    for (int i = 1; i < 70; ++i)
        chain += "Object: O" + std::to_string(i) + "\n Shape: BB\n SO:\n  O" + std::to_string(i - 1) +
                 " ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n End\nEnd\n";
    const std::string deepPart = chain.substr(0, chain.find("\n  O64 ("));
    const std::string deepLine = std::to_string(std::count(deepPart.begin(), deepPart.end(), '\n') + 2);
    const std::string file = host("d/scenes/case.uni").string();
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"a chain of 70 objects", chain,
         "Universe file " + file + ", line " + deepLine +
             ": the object O64 cannot be a part of O65: objects would nest 65 levels deep, more than 64"},
        {"a name of 200 characters", "Palette:\n " + std::string(200, 'N') + " 1,1,1 ;\nEnd\n",
         "Universe file " + file + ", line 2: a name longer than 199 characters refused"},
        {"a material's keywords out of their order",
         "Palette:\nEnd\nMaterials:\n  GLASS\n    Luminosity: 1\n    Transparency: 0.5\nEnd\n",
         "Universe file " + file + ", line 6: \"Transparency:\" stands after "
         "\"Luminosity:\": a material takes its keywords in this order: DiffuseReflectance:, SpecularReflectance:, "
         "Roughness:, SpecuFaceColor:, Transparency:, TranspaEdgesAttenuation:, Luminosity:, Scale:, Texture:, "
         "ColorMap:, BumpsTexture:, Bumpiness:, Picture:, PicProjectionType:, PicScales:, PicInterpolation:, "
         "PicReplication:, PicFlipFlap:, PicTilesDims:, PicShiftStep:, PicShiftTurbulence:, PicOrgTurbulence:, "
         "PicTurbulence:, PicTurbulenceRatio:, PicTurbulenceFrequencies:, WorkRenderCol:, OffsetRatio:, "
         "TiltAngle:, Image:, Messages:"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        writeBytes(host("d/scenes/case.uni"), each.text);
        vn::testing::FatalLogCapture log;
        Ref<ReaderWatch> watch = read({"D:\\scenes\\case.uni"});
        EXPECT_TRUE(watch->events.empty());
        EXPECT_EQ(log.lines(), std::vector<std::string>{each.line});
    }
}

// A proxy object of a universe file takes its content from the file of its name and ".obj"
// beside the universe file (found in any letter case); when that file is missing or does not
// read, the universe reads all the same and one line says why the proxy stays empty.
TEST_F(UniverseFiles, AProxyLoadsFromTheFolderOfItsUniverseFile)
{
    const std::string house = "Palette:\nEnd\n"
                              "Object: CHAIR\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n"   // lines 3-8
                              "Object: HOUSE\n Shape: BB\n SO:\n"
                              "  CHAIR ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n End\nEnd\n";
    const std::string chair = "Palette:\nEnd\nShape: SEAT\n Vertices:\n  P1 : 0,0,0 ;\n  P2 : 1,0,0 ;\n"
                              "  P3 : 0,1,0 ;\n End\n Faces:\n  P1 P2 P3 ;\n End\nEnd\n"
                              "Object: LEG\n Shape: SEAT\n SO:\n End\nEnd\n"
                              "Object: CHAIR\n Shape: BB\n SO:\n"
                              "  LEG ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n"
                              "  LEG ( 1,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n End\nEnd\n";
    writeBytes(host("d/scenes/house.uni"), house);
    const std::string chairFile = host("d/scenes/CHAIR.obj").string();
    const std::string start = "Universe file " + host("d/scenes/house.uni").string() +
                              ", line 5: the proxy object CHAIR cannot be loaded: ";
    struct Case {
        const char* what;
        const char* objFile;   // null: none
        std::string obj;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"beside the universe", "chair.obj", chair, {}},
        {"missing", nullptr, "", {start + "there is no file " + chairFile}},
        {"not a universe", "CHAIR.obj", "A chair\n",
         {start + chairFile + ", line 1: \"Palette:\" expected, found \"A\""}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        for (const char* name : {"chair.obj", "CHAIR.obj"})
            fs::remove(host("d/scenes") / name);
        if (each.objFile)
            writeBytes(host("d/scenes") / each.objFile, each.obj);
        vn::testing::FatalLogCapture log;
        Ref<ReaderWatch> watch = read({"D:\\scenes\\house.uni"});
        ASSERT_EQ(watch->universes.size(), 1u);
        e3d::Universe* universe = watch->universes[0]->getUniverse();
        auto* proxy = static_cast<e3d::objet*>(universe->findObject("CHAIR"));
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(log.lines(), each.lines);
        if (!each.lines.empty()) {
            EXPECT_TRUE(proxy->parts.isEmpty());
            continue;
        }
        ASSERT_EQ(proxy->parts.count(), 1);
        e3d::objet* loaded = static_cast<e3d::SO*>(proxy->parts.first())->shownObject;
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->getName(), "CHAIR1");
        EXPECT_EQ(loaded->parts.count(), 2);
        EXPECT_DOUBLE_EQ(static_cast<e3d::objet*>(universe->findObject("HOUSE"))->polygonCount(), 2);
    }
}

// Given a pipe nobody writes or a device (a link to /dev/zero), a universe file, a proxy's object
// file and a universe picture are refused at once, each with its reason in one line: never waited
// for, never read without end.
// A read that the program's end stops gives no universe and one line saying only that: nothing
// of the file (which is whole) being cut short or unread.
TEST_F(UniverseFiles, AReadStoppedByTheProgramsEndSaysOnlyThat)
{
    std::string grid = "Palette:\nEnd\nShape: GRID\n Vertices:\n";
    for (int i = 1; i <= 20000; ++i)
        grid += "  P" + std::to_string(i) + " : " + std::to_string(i % 100) + "," + std::to_string(i / 100) + ",0 ;\n";
    grid += " End\n Faces:\n  P1 P2 P102 P101 ;\n End\nEnd\nObject: GRID\n Shape: GRID\n SO:\n End\nEnd\n";
    writeBytes(host("d/scenes/grid.uni"), grid);
    struct Resume {
        ~Resume() { plat::resumeWaitsForTesting(); }
    } resume;
    plat::endWaits();
    vn::testing::FatalLogCapture log;
    EXPECT_TRUE(read({"D:\\scenes\\grid.uni"})->events.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"TovekReader : cannot read " + host("d/scenes/grid.uni").string() +
                                                     ": the program is ending"}));
}

TEST_F(UniverseFiles, APipeOrADeviceIsRefusedAtOnceWithItsReason)
{
    fs::copy_file(std::string(VN_SOURCE_DIR) + "/examples/scene/scene.uni", host("d/scenes/scene.uni"));
    writeBytes(host("d/scenes/house.uni"), "Palette:\nEnd\n"
                                           "Object: CHAIR\n Shape: BB\n Proxy: ON\n SO:\n End\nEnd\n"
                                           "Object: HOUSE\n Shape: BB\n SO:\n"
                                           "  CHAIR ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n End\nEnd\n");
    const fs::path files[] = {host("d/scenes/given.uni"), host("d/scenes/CHAIR.obj"), host("cwd/floor.bmp")};
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe nobody writes" : "a link to /dev/zero");
        const std::string reason = pipe ? "no program writes the pipe" : "not a regular file";
        for (const fs::path& file : files) {
            fs::remove(file);
            if (pipe)
                ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
            else
                fs::create_symlink("/dev/zero", file);
        }
        vn::testing::FatalLogCapture log;
        EXPECT_TRUE(read({"D:\\scenes\\given.uni"})->events.empty());
        EXPECT_EQ(read({"D:\\scenes\\house.uni"})->universes.size(), 1u);
        Ref<ReaderWatch> scene = read({"D:\\scenes\\scene.uni"});
        ASSERT_EQ(scene->universes.size(), 1u);
        e3d::DPicture* tiles = scene->universes[0]->getUniverse()->findPicture("TILES");
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->pixels(), nullptr);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{
                      "TovekReader : cannot open " + files[0].string() + ": " + reason,
                      "Universe file " + host("d/scenes/house.uni").string() + ", line 5: the proxy object CHAIR cannot be "
                          "loaded: " + files[1].string() + " cannot be read (" + reason + ")",
                      "Universe picture TILES: the file " + files[2].string() + " cannot be read, it cannot be opened ("
                          + reason + ")"}));
    }
}

TEST_F(UniverseFiles, WriterRoundTripWithCrLfLineEnds)
{
    fs::copy_file(fixturePath("room.uni"), host("d/scenes/room.uni"));
    Ref<ReaderWatch> first = read({"D:\\scenes\\room.uni"});
    ASSERT_EQ(first->universes.size(), 1u);
    write(Ref<Token>(first->universes[0].get()), {"D:\\scenes\\copy.uni"});
    const std::string written = bytesOf(host("d/scenes/copy.uni"));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.rfind("Palette:\r\n", 0), 0u);
    EXPECT_EQ(written.find("\n\n"), std::string::npos) << "every line ends in CR LF";

    Ref<ReaderWatch> second = read({"D:\\scenes\\copy.uni"});
    ASSERT_EQ(second->universes.size(), 1u);
    EXPECT_EQ(objectNames(second->universes[0]->getUniverse()), s_roomObjects);
    write(Ref<Token>(second->universes[0].get()), {"D:\\scenes\\again.uni"});
    EXPECT_EQ(bytesOf(host("d/scenes/again.uni")), written);
}

TEST_F(UniverseFiles, WriterWritesNothingWithoutAUniverseOrAName)
{
    vn::testing::FatalLogCapture log;
    write(makeObj<NullUni>(), {"null.uni"});
    EXPECT_FALSE(fs::exists(host("cwd/null.uni")));
    write(universeToken(new e3d::Universe()), {""});
    EXPECT_TRUE(fs::is_empty(host("cwd")));
    write(universeToken(new e3d::Universe()), {"D:\\no such folder\\x.uni"});
    EXPECT_FALSE(fs::exists(host("d/no such folder")));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"TovekWriter : cannot write " + host("d/no such folder/x.uni").string()
                                                    + ": No such file or directory"});
}

TEST_F(UniverseFiles, TheWriterUsesTheCurrentFolderAndTheReaderTheBasePath)
{
    getVandrel()->setBasePath(Str("D:\\scenes\\"));
    write(universeToken(RoomScene().universe), {"relative.uni"});
    ASSERT_TRUE(fs::exists(host("cwd/relative.uni")));
    EXPECT_FALSE(fs::exists(host("d/scenes/relative.uni")));

    EXPECT_TRUE(read({"relative.uni"})->events.empty()) << "read from the base path, where there is none";
    fs::copy_file(host("cwd/relative.uni"), host("d/scenes/relative.uni"));
    Ref<ReaderWatch> watch = read({"relative.uni"});
    ASSERT_EQ(watch->universes.size(), 1u);
    EXPECT_EQ(watch->events[0], "name D:\\scenes\\relative.uni - ");
    EXPECT_STREQ(watch->universes[0]->getUniverse()->settings.fileName.c_str(), "relative.uni");
}

TEST(TovekMan, SetsTheTexturesFolderWithATrailingBackslash)
{
    component_test::ComponentNetwork network;
    Ref<Processor> manager = network.add("TovekMan");
    char folder[1024];
    for (auto [given, stored] : {std::pair{"C:\\tex", "C:\\tex\\"}, {"C:\\tex\\", "C:\\tex\\"}, {"", ""}}) {
        network.inject(manager, "setTexturesPath", text(given));
        e3d::theApplication()->getBasePath(folder);
        EXPECT_STREQ(folder, stored) << given;
    }
}

} // namespace
