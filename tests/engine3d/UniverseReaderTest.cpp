// The universe text reader on broken files (every diagnostic with its line) and its tokenizer.
#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/Shape.h"
#include "engine3d/TovColor.h"
#include "engine3d/UniverseTokenizer.h"
#include "engine3d/procedural/FallOffFunctions.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/PathMapping.h"
#include "ui/Picture24.h"

#include "Engine3dTestSupport.h"
#include "UniverseFileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vn::e3d {
namespace {

// The start of a log line about the file the tests name "D:\\cut.uni": the file in the host's form.
std::string cutFileLine() { return "Universe file " + plat::driveFolder('D') + "/cut.uni, line "; }

using testing::FatalLogCapture;
using testing::readText;

// The order in which a material takes its keywords, as the reader's words give it.
const char* const kMaterialOrder =
    "DiffuseReflectance:, SpecularReflectance:, Roughness:, SpecuFaceColor:, Transparency:, "
    "TranspaEdgesAttenuation:, Luminosity:, Scale:, Texture:, ColorMap:, BumpsTexture:, Bumpiness:, Picture:, "
    "PicProjectionType:, PicScales:, PicInterpolation:, PicReplication:, PicFlipFlap:, PicTilesDims:, "
    "PicShiftStep:, PicShiftTurbulence:, PicOrgTurbulence:, PicTurbulence:, PicTurbulenceRatio:, "
    "PicTurbulenceFrequencies:, WorkRenderCol:, OffsetRatio:, TiltAngle:, Image:, Messages:";

struct BrokenFile {
    const char* what;
    std::string text;
    int result;
    int16_t diagnostic;
    int line;
};

// Objects A (no shape) and the start of an object B whose part shows A.
const std::string kPartPrefix = "Palette:\n RED 1,0,0 ;\nEnd\n"          // lines 1-3
                                "Materials:\n M\nEnd\n"                  // 4-6
                                "Object: A\n Shape: BB\n SO:\n End\nEnd\n" // 7-11
                                "Object: B\n Shape: BB\n SO:\n";           // 12-14

TEST(UniverseReader, BrokenFilesGiveTheirDiagnosticAndLine)
{
    const std::string palette = "Palette:\nEnd\n";
    const std::string shapeStart = palette + "Shape: S\n Vertices:\n  P1 : 0,0,0 ;\n End\n";   // lines 3-6
    const BrokenFile files[] = {
        {"empty file", "", -1, 0, 0},
        {"no palette", "Colors:\nEnd\n", -1, 0, 1},
        {"palette entry without name", "Palette:\n  1,0,0 ;\nEnd\n", 60, 27012, 2},
        {"palette vector cut short", "Palette:\n  RED 1,0 ;\nEnd\n", 60, 27014, 2},
        {"palette entry without ;", "Palette:\n  RED 1,0,0\nEnd\n", 60, 27015, 3},
        {"palette name used twice", "Palette:\n RED 1,0,0 ;\n red 0,0,0 ;\nEnd\n", 60, 0, 3},
        {"colour map without name", palette + "ColorMaps:\n  [ 0 ; 1 ]\nEnd\n", 60, 27021, 4},
        {"strip with an unknown colour", palette + "ColorMaps:\n  MAP\n    Entries:\n      [ 0 ; 1 ] BLUE => BLUE\n", 60,
         27028, 6},
        {"strip without its second bound", palette + "ColorMaps:\n  MAP\n    Entries:\n      [ 0 ; ] X => X\n", 60, 27017, 6},
        {"strip without ;", palette + "ColorMaps:\n  MAP\n    Entries:\n      [ 0 1 ] X => X\n", 60, 27015, 6},
        {"noise generator without a real", palette + "NoiseGenerators:\n  N\n    HDecay: fast\n", 60, 27017, 5},
        {"component with a bad frequency vector",
         palette + "SolidTextures:\n  T\n    Components:\n      WaveSTC\n        TurbulenceFrequencies: 1,2\n"
                   "        WaveForm: Sinus\n", 60, 27014, 8},
        {"picture without its file name text", palette + "Pictures:\n  P\n    FileName: wood.bmp\n", 60, 0, 5},
        {"material without name", palette + "Materials:\n  12\nEnd\n", 60, 27013, 4},
        {"material with an unknown texture", palette + "Materials:\n  M\n    Texture: NONE\nEnd\n", 60, 0, 5},
        {"material with an unknown colour", palette + "Materials:\n  M\n    WorkRenderCol: NONE\nEnd\n", 60, 27028, 5},
        {"rendering configuration without Ambient", palette + "RenderingConfigs:\n  Sources:\n", 60, 27016, 4},
        {"work lighting without Ambient", palette + "WorkLighting:\n  Sources:\n", 60, 27016, 4},
        {"work lighting without Sources", palette + "WorkLighting:\n  Ambient: 1\n  Saturation: 5\nEnd\n", -1, 0, 5},
        {"work lighting without Saturation", palette + "WorkLighting:\n  Ambient: 1\n  Sources:\n  End\nEnd\n", 60,
         27018, 7},
        {"work lighting without a real", palette + "WorkLighting:\n  Ambient: bright\n", 60, 27017, 4},
        {"work lighting without End", palette + "WorkLighting:\n  Ambient: 1\n  Sources:\n  End\n  Saturation: 5\n", 60,
         27019, 7},
        {"work source without ;", palette + "WorkLighting:\n  Ambient: 1\n  Sources:\n   1,2,3\n  End\n", 60, 27015, 7},
        {"realistic lighting without Saturation", palette + "RealisticLighting:\n  Ambient: 1\nEnd\n", 60, 27018, 5},
        {"light without name", palette + "OmniLight: 12\n", 60, 27021, 3},
        {"light name used twice", palette + "OmniLight: L\nEnd\nSpotLight: L\nEnd\n", 20, 0, 5},
        {"shape name used twice", shapeStart + " Faces:\n End\nEnd\nShape: S\n", 60, 27030, 10},
        {"vertex without :", palette + "Shape: S\n Vertices:\n  P1 0,0,0 ;\n", 60, 27015, 5},
        {"vertex named out of order", palette + "Shape: S\n Vertices:\n  P2 : 0,0,0 ;\n", 60, 0, 5},
        {"face naming vertex 2 of 1", shapeStart + " Faces:\n  P1 P2 ;\n", 60, 27020, 8},
        {"shape without End", shapeStart + " Faces:\n End\nObject: A\n", 60, 27019, 9},
        {"object without a shape name", palette + "Object: A\n Shape: 12\n", 60, 27022, 4},
        {"object with an unknown shape", palette + "Object: A\n Shape: BOX\n", 60, 27023, 4},
        {"object name used twice", palette + "Object: A\n Shape: BB\n SO:\n End\nEnd\nObject: A\n", 60, 27031, 8},
        {"object without End", palette + "Object: A\n Shape: BB\n SO:\n End\nObject: B\n", 60, 27019, 7},
        {"part showing an unknown object", kPartPrefix + "  C ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n", 60, 27004, 15},
        {"part without )", kPartPrefix + "  A ( 0,0,0 [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n", 60, 27024, 15},
        {"part without ]", kPartPrefix + "  A ( 0,0,0 ) [ 0,0,0 < 1,1,1 > 1 RColor ;\n", 60, 27025, 15},
        {"part without colour", kPartPrefix + "  A ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 ;\n", 60, 27027, 15},
        {"part with an unknown colour", kPartPrefix + "  A ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 Color: BLUE ;\n", 60, 27028,
         15},
        {"part with an unknown material", kPartPrefix + "  A ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 Material: STONE RColor ;\n",
         60, 27029, 15},
        {"part without ;", kPartPrefix + "  A ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor\n End\n", 60, 27015, 16},
        {"hot spot entry without #", palette + "Object: A\n Shape: BB\n SO:\n End\n HotSpots:\n  (1,2,3) ;\n", 60, 0, 8},
    };
    for (const BrokenFile& file : files) {
        Universe universe;
        testing::ReadOutcome outcome = readText(file.text, universe);
        EXPECT_EQ(outcome.result, file.result) << file.what;
        EXPECT_EQ(outcome.diagnostic, file.diagnostic) << file.what;
        EXPECT_EQ(outcome.line, file.line) << file.what;
    }
}

// The words of failures the scene processors' table does not meet: each quotes the word the
// reader stopped at, or what it refused; a read that does not fail has none.
TEST(UniverseReader, FailuresSayInWordsWhatTheyStumbledOn)
{
    const std::string palette = "Palette:\nEnd\n";
    const std::string shapeStart = palette + "Shape: S\n Vertices:\n  P1 : 0,0,0 ;\n End\n";
    struct Words {
        const char* what;
        std::string text;
        int16_t diagnostic;
        std::string words;
    };
    const Words cases[] = {
        {"an empty file", "", 0, "\"Palette:\" expected, found the end of the file"},
        {"no palette", "Colors:\nEnd\n", 0, "\"Palette:\" expected, found the unknown keyword \"Colors:\""},
        {"a colour named twice", "Palette:\n RED 1,0,0 ;\n red 0,0,0 ;\nEnd\n", 0, "a second colour named \"RED\""},
        {"a palette entry without a name", "Palette:\n  1,0,0 ;\nEnd\n", 27012, "a colour's name expected, found \"1,0,0\""},
        {"a strip with an unknown colour", palette + "ColorMaps:\n  MAP\n    Entries:\n      [ 0 ; 1 ] BLUE => BLUE\n",
         27028, "unknown colour \"BLUE\""},
        {"a material with an unknown texture", palette + "Materials:\n  M\n    Texture: NONE\nEnd\n", 0,
         "unknown solid texture \"NONE\""},
        {"a picture without its file name text", palette + "Pictures:\n  P\n    FileName: wood.bmp\n", 0,
         "a file name between \"<\" and \">\" expected, found \"wood.bmp\""},
        {"a vertex named out of order", palette + "Shape: S\n Vertices:\n  P2 : 0,0,0 ;\n", 0,
         "the vertex \"P2\" where \"P1\" is due (vertices are named P1, P2, ... in order)"},
        {"a vertex without :", palette + "Shape: S\n Vertices:\n  P1 0,0,0 ;\n", 27015,
         "\":\" expected, found \"0,0,0\""},
        {"a shape named twice", shapeStart + " Faces:\n End\nEnd\nShape: S\n", 27030, "a second shape named \"S\""},
        {"a light named twice", palette + "OmniLight: L\nEnd\nSpotLight: L\nEnd\n", 0,
         "a second light source named \"L\""},
        {"a part without )", kPartPrefix + "  A ( 0,0,0 [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n", 27024,
         "\")\" expected, found \"[\""},
        {"a part without its colour", kPartPrefix + "  A ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 ;\n", 27027,
         "the part's colour (\"RColor\" or \"Color:\" and a name) expected, found \";\""},
        {"an integer beyond 32 bits", palette + "Object: A\n Shape: BB\n SO:\n End\n HotSpots:\n  # 99999999999\n",
         0, "an integer beyond 32 bits refused"},
        {"a file cut short", "Palette:\n RED 1,0,0 ;\n GREEN", 27019, "the file ends inside the palette"},
        {"a material's keyword out of its order",
         palette + "Materials:\n  M\n    Luminosity: 1\n    Transparency: 0.5\nEnd\n", 27013,
         std::string("\"Transparency:\" stands after \"Luminosity:\": a material takes its keywords in this order: ") +
             kMaterialOrder},
        {"a material's keyword twice", palette + "Materials:\n  M\n    Scale: 1\n    Scale: 2\nEnd\n", 27013,
         std::string("\"Scale:\" a second time in one material: a material takes each keyword once, in this order: ") +
             kMaterialOrder},
        {"a material's keyword before its name", palette + "Materials:\n    Scale: 1\nEnd\n", 27013,
         std::string("\"Scale:\" where a material's name is due: a material takes its keywords after its name, in "
                     "this order: ") +
             kMaterialOrder},
        {"another section's keyword for a name", palette + "Materials:\n  M\nRenderingConfigs:\nEnd\n", 27013,
         "a material's name expected, found \"RenderingConfigs:\""},
        {"an object that is a part of itself", kPartPrefix + "  B ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n", 0,
         "the object B cannot be a part of B: it would contain itself"},
    };
    for (const Words& c : cases) {
        SCOPED_TRACE(c.what);
        FatalLogCapture log;   // some write lines of their own
        Universe universe;
        const testing::ReadOutcome outcome = readText(c.text, universe);
        EXPECT_NE(outcome.result, 0);
        EXPECT_EQ(outcome.diagnostic, c.diagnostic);
        EXPECT_EQ(outcome.words, c.words);
    }
    Universe whole;
    const testing::ReadOutcome read = readText(shapeStart + " Faces:\n  P1 ;\n End\nEnd\n", whole);
    EXPECT_EQ(read.result, 0);
    EXPECT_EQ(read.words, "");
}

// Lists and bodies that end quietly: the reader answers 0, what follows stays unread, and one
// fatal-log line names the file, the line and the first word left unread.
TEST(UniverseReader, QuietEndsLeaveTheRestUnread)
{
    struct Quiet {
        const char* what;
        std::string text;
        const char* missing;   // a material defined after the break
        std::string logLine;
    };
    const std::string tail = "Object: LAST\n Shape: BB\n SO:\n End\nEnd\n";
    const std::string first = "Palette:\nEnd\nObject: FIRST\n Shape: BB\n SO:\n End\nEnd\n";   // lines 1-7
    const Quiet cases[] = {
        {"misspelt section keyword", "Palette:\nEnd\nMATERIALZ:\n M\nEnd\n" + tail, "M",
         cutFileLine() + "3: reading stopped at \"MATERIALZ:\", the rest of the file is not read"},
        {"light body with a missing value", "Palette:\nEnd\nOmniLight: L\n Range: far\nEnd\n" + tail, nullptr,
         cutFileLine() + "4: reading stopped at \"far\", the rest of the file is not read"},
        {"object without SO:", first + "Object: A\n Shape: BB\nEnd\n" + tail, nullptr,
         cutFileLine() + "10: reading stopped at \"End\", the rest of the file is not read"},
        {"object with a misspelt Shape:", first + "/* next */\nObject: A\n  Shpe: BB\n SO:\n" + tail, nullptr,
         cutFileLine() + "10: reading stopped at \"Shpe:\", the rest of the file is not read"},
        {"shape without Faces:", "Palette:\nEnd\nShape: S\n Vertices:\n End\nEnd\n" + tail, nullptr,
         cutFileLine() + "6: reading stopped at \"End\", the rest of the file is not read"},
        {"word after a comment", first + "/* a comment\n over two lines */ LAST ;\n", nullptr,
         cutFileLine() + "9: reading stopped at \"LAST\", the rest of the file is not read"},
    };
    for (const Quiet& entry : cases) {
        FatalLogCapture log;
        Universe universe;
        EXPECT_EQ(readText(entry.text, universe, true, "D:\\cut.uni").result, 0) << entry.what;
        EXPECT_EQ(universe.findObject("LAST"), nullptr) << entry.what;
        if (entry.missing) {
            EXPECT_EQ(universe.findMaterial(entry.missing), nullptr) << entry.what;
        }
        EXPECT_EQ(log.lines(), std::vector<std::string>{entry.logLine}) << entry.what;
    }
    // What stood before the break is read.
    Universe cut;
    readText(first + "Object: A\n  Shpe: BB\n SO:\n" + tail, cut);
    EXPECT_NE(cut.findObject("FIRST"), nullptr);
    // Blanks and comments after the last section, or a read that fails, write no such line.
    const std::string quiet[] = {
        first + "\n  \t\n/* the end */\n/* open comment\n End\n",
        tail,
        "Palette:\n RED 1,0 ;\nEnd\n" + tail,
    };
    for (const std::string& text : quiet) {
        FatalLogCapture log;
        Universe universe;
        readText(text, universe, true, "D:\\cut.uni");
        EXPECT_TRUE(log.lines().empty()) << text;
    }
    // Without a name the line names the file as the other reader lines do.
    FatalLogCapture log;
    Universe unnamed;
    readText("Palette:\nEnd\nMATERIALZ:\n", unnamed);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Universe file, line 3: reading stopped at \"MATERIALZ:\", the rest of the file is not read"});
    // The object without "SO:" and the shape without "Faces:" are dropped.
    Universe dropped;
    readText("Palette:\nEnd\nShape: S\n Vertices:\n End\nEnd\n", dropped);
    EXPECT_TRUE(dropped.shapes->isEmpty());
}

// The lines of a text: its line ends, and one more when its last line has none.
int linesOf(const std::string& text)
{
    return int(std::count(text.begin(), text.end(), '\n')) + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

std::string cutLine(int line, const std::string& inside)
{
    return cutFileLine() + std::to_string(line) + ": the file ends inside " + inside +
           ", it is cut short: nothing of it is read";
}

// A file cut short inside a section or an element fails (60, End missing, on its last line),
// whether the element would have failed or ended its list quietly there, and one fatal-log line
// names the file, the line and what was left open.
TEST(UniverseReader, AFileCutShortFailsAndSaysWhere)
{
    struct Cut {
        std::string text;
        const char* inside;
    };
    const std::string first = "Palette:\n RED 1,0,0 ;\nEnd\nObject: FIRST\n Shape: BB\n SO:\n End\nEnd\n";
    const std::string shape = "Shape: S\n Vertices:\n  P1 : 0,0,0 ;\n  P2 : 1,0,0 ;\n  P3 : 1,1,0 ;\n End\n";
    const Cut cuts[] = {
        {"Palette:\n RED 1,0,0 ;\n GREEN 0,1", "the palette"},
        {"Palette:\n RED 1,0,0 ;\n GREEN", "the palette"},
        {"Palette:\nEnd\nMaterials:\n M\n  DiffuseReflectance: 0.5\n", "the materials"},
        {"Palette:\nEnd\nWorkLighting:\n  Ambient: 0.4\n  Sources:\n    100,60,80 ;\n", "the work lighting"},
        {"Palette:\nEnd\nOmniLight: BULB\n  Range: 600\n", "the light source BULB"},
        {"Palette:\nEnd\nOmniLight:", "a light source"},
        {"Palette:\nEnd\n" + shape.substr(0, shape.find("P3")), "the shape S"},
        {"Palette:\nEnd\n" + shape + " Faces:\n  P1 P2 P3 ;\n", "the shape S"},
        {"Palette:\nEnd\n" + shape + " Faces:\n  P1 P2", "the shape S"},
        {"Palette:\nEnd\nShape:", "a shape"},
        {first + "Object: SCENE\n Shape: BB\n SO:\n  FIRST ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 1 RColor ;\n",
         "the object SCENE"},
        {first + "Object: SCENE\n Shape: BB\n SO:\n  FIRST ( 0,0", "the object SCENE"},
        {first + "Object: SCENE\n Shape: BB\n SO:\n End\n", "the object SCENE"},
        {first + "Object: SCENE\n", "the object SCENE"},
        {first + "Object:", "an object"},
        {first + "HooksLinks:\n", "the hook links"},
    };
    for (const Cut& cut : cuts) {
        FatalLogCapture log;
        Universe universe;
        const testing::ReadOutcome outcome = readText(cut.text, universe, true, "D:\\cut.uni");
        EXPECT_EQ(outcome.result, 60) << cut.text;
        EXPECT_EQ(outcome.diagnostic, 27019) << cut.text;
        EXPECT_EQ(outcome.line, linesOf(cut.text)) << cut.text;
        EXPECT_EQ(log.lines(), std::vector<std::string>{cutLine(linesOf(cut.text), cut.inside)}) << cut.text;
    }
    // Whole files, and files whose last section is whole, read without a line.
    for (const std::string& whole : {first, "Palette:\nEnd\n" + shape + " Faces:\n  P1 P2 P3 ;\n End\nEnd\n",
                                     first + "/* a comment left open"}) {
        FatalLogCapture log;
        Universe universe;
        EXPECT_EQ(readText(whole, universe, true, "D:\\cut.uni").result, 0) << whole;
        EXPECT_TRUE(log.lines().empty()) << whole << ": " << log.lines().front();
    }
}

// The first half of the scene example's file ends inside the vertices of its vase.
TEST(UniverseReader, TheFirstHalfOfTheSceneExampleSaysWhereItWasCut)
{
    std::ifstream in(std::string(VN_SOURCE_DIR) + "/examples/scene/scene.uni", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string half = whole.substr(0, whole.size() / 2);
    // The file names its floor's picture by its bare name, read here from the working folder.
    const std::filesystem::path played = std::filesystem::current_path();
    std::filesystem::current_path(std::string(VN_SOURCE_DIR) + "/examples/scene");
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{played};
    FatalLogCapture log;
    Universe universe;
    const testing::ReadOutcome outcome = readText(half, universe, true, "D:\\cut.uni");
    EXPECT_EQ(outcome.result, 60);
    EXPECT_EQ(outcome.diagnostic, 27019);
    EXPECT_EQ(outcome.line, linesOf(half));
    EXPECT_EQ(log.lines(), std::vector<std::string>{cutLine(linesOf(half), "the shape VASE")});
    // The whole file reads without a line.
    FatalLogCapture wholeLog;
    Universe read;
    EXPECT_EQ(readText(whole, read, true, "D:\\scene.uni").result, 0);
    EXPECT_TRUE(wholeLog.lines().empty());
}

// Scrambled vertex entries of any text: each is a vertex at the origin, its text not
// interpreted; the entries the writer scrambles still give their vertices back.
TEST(UniverseReader, ScrambledVertexEntriesOfAnyTextAreRead)
{
    FatalLogCapture log;
    Universe universe;
    const testing::ReadOutcome outcome =
        readText("Palette:\nEnd\nShape: CV\n CVertices:\n  <abc>\n  <def>\n  <ghi>\n  <a longer text, 1,2,3>\n"
                 " End\n Faces:\n  P1 P2 P3 P4 ;\n End\nEnd\n",
                 universe);
    EXPECT_EQ(outcome.result, 0) << outcome.words;
    auto* shape = static_cast<Shape*>(universe.shapes->findByName("CV", true));
    ASSERT_NE(shape, nullptr);
    int vertices = 0;
    for (const ShapeVertex* v = shape->firstVertex; v; v = v->next, ++vertices) {
        EXPECT_EQ(v->x, 0);
        EXPECT_EQ(v->y, 0);
        EXPECT_EQ(v->z, 0);
    }
    EXPECT_EQ(vertices, 4);
    ASSERT_NE(shape->firstFace, nullptr);
    EXPECT_EQ(shape->firstFace->count, 4);
    EXPECT_TRUE(log.lines().empty());
}

// A part scaled by 0 or less is kept at the smallest scale, and a line names the part, its
// object and the file's line; a positive scale says nothing.
TEST(UniverseReader, APartScaledByZeroOrLessIsNamed)
{
    FatalLogCapture log;
    Universe universe;
    const testing::ReadOutcome outcome =
        readText(kPartPrefix + "  A ( 0,0,0 ) [ 0,0,0 ] < 1,1,1 > 0 RColor ;\n"   // line 15
                               "  A ( 1,0,0 ) [ 0,0,0 ] < 1,1,1 > -2 RColor ;\n"  // 16
                               "  A ( 2,0,0 ) [ 0,0,0 ] < 1,1,1 > 0.5 RColor ;\n" // 17
                               " End\nEnd\n",
                 universe, true, "D:\\cut.uni");
    EXPECT_EQ(outcome.result, 0) << outcome.words;
    const std::string end = ", taken as 1e-09: the part is too small to be seen";
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               cutFileLine() + "15: the part 1 of B (showing A) is scaled by 0" + end,
                               cutFileLine() + "16: the part 2 of B (showing A) is scaled by -2" + end,
                           }));
    auto* b = static_cast<objet*>(universe.findObject("B"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parts.count(), 3);
}

// Each part whose scales flatten, mirror or shrink it to nothing gets one line naming it and its
// file's line; scales that only enlarge or shrink it say nothing.
TEST(UniverseReader, APartFlattenedMirroredOrTooSmallIsNamed)
{
    const std::string part = cutFileLine() + "15: the part 1 of B (showing A) ";
    struct Case {
        const char* scales;
        std::string line;   // empty: none
    };
    const Case cases[] = {
        {"< 1,1,1 > 1", ""},
        {"< 2,0.5,3 > 1e-08", ""},
        {"< 1,1,1 > 1e+09", ""},
        {"< 0,1,1 > 1", part + "has the axis scales 0,1,1: flattened along x"},
        {"< 1,1,0 > 2", part + "has the axis scales 1,1,0: flattened along z"},
        {"< 0,0,1 > 1", part + "has the axis scales 0,0,1: flattened along x and y: it draws nothing"},
        {"< 1,-1,1 > 1", part + "has the axis scales 1,-1,1: mirrored along y"},
        {"< -1,1,-2 > 1", part + "has the axis scales -1,1,-2: mirrored along x and z"},
        {"< 0,-1,1 > 1", part + "has the axis scales 0,-1,1: flattened along x, mirrored along y"},
        {"< 1,1,1 > 1e-30",
         part + "is scaled by 1e-30, taken as 1e-09: the part is too small to be seen"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.scales);
        FatalLogCapture log;
        Universe universe;
        const testing::ReadOutcome outcome =
            readText(kPartPrefix + "  A ( 0,0,0 ) [ 0,0,0 ] " + each.scales + " RColor ;\n End\nEnd\n", universe, true,
                     "D:\\cut.uni");
        EXPECT_EQ(outcome.result, 0) << outcome.words;
        EXPECT_EQ(log.lines(), each.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{each.line});
        auto* b = static_cast<objet*>(universe.findObject("B"));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parts.count(), 1) << "the part is kept";
    }
}

// A vertex beyond the coordinates that can be drawn (legal 32-bit reals all the same) is named
// once for its shape, at its line; the shape is read, and vertices within the bound say nothing.
TEST(UniverseReader, AVertexTooFarToDrawIsNamedOnceForItsShape)
{
    const std::string cube = "Palette:\nEnd\n"
                             "Shape: HUGE\n Vertices:\n"                    // 3-4
                             "  P1 : 1e+13,-1e+13,1e+13 ;\n"                 // 5
                             "  P2 : 1e+38,1e+38,1e+38 ;\n"                  // 6
                             "  P3 : -1e+38,1e+38,1e+38 ;\n"                 // 7
                             "  P4 : 0,0,-3.4e+38 ;\n"                       // 8
                             " End\n Faces:\n  P1 P2 P3 ;\n  P2 P3 P4 ;\n End\nEnd\n"
                             "Shape: NEAR\n Vertices:\n  P1 : 0,0,0 ;\n  P2 : 1e+13,0,0 ;\n  P3 : 0,0,-1e+13 ;\n"
                             " End\n Faces:\n  P1 P2 P3 ;\n End\nEnd\n";
    FatalLogCapture log;
    Universe universe;
    const testing::ReadOutcome outcome = readText(cube, universe, true, "D:\\cut.uni");
    EXPECT_EQ(outcome.result, 0) << outcome.words;
    EXPECT_EQ(log.lines(), (std::vector<std::string>{cutFileLine() + "6: the vertex P2 of the shape HUGE lies at "
                                                                     "1e+38, 1e+38, 1e+38, beyond 1e+13: it is too "
                                                                     "large to draw"}));
    auto* shape = static_cast<Shape*>(universe.shapes->findByName("HUGE", true));
    ASSERT_NE(shape, nullptr);
    EXPECT_NE(shape->firstFace, nullptr);
}

// A read that the program's end stops says nothing of the file, wherever it stood: not that the
// file ends inside a shape, nor that the rest is unread; the read fails with the reason, and the
// whole file read again reads.
TEST(UniverseReader, AReadStoppedByTheProgramsEndSaysNothingOfTheFile)
{
    std::string text = "Palette:\nEnd\nShape: GRID\n Vertices:\n";
    for (int i = 1; i <= 3000; ++i)
        text += "  P" + std::to_string(i) + " : " + std::to_string(i) + ",0,0 ;\n";
    text += " End\n Faces:\n  P1 P2 P3 ;\n End\nEnd\nObject: GRID\n Shape: GRID\n SO:\n End\nEnd\n";
    for (std::size_t stop : {std::size_t(100), text.size() / 2, text.size() - 30}) {
        SCOPED_TRACE(stop);
        // A stream that gives the file up to `stop`, then finds the program ending.
        struct Stream {
            const std::string* text;
            std::size_t at, stop;
        } stream{&text, 0, stop};
        cookie_io_functions_t functions{};
        functions.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
            auto& s = *static_cast<Stream*>(cookie);
            if (s.at >= s.stop) {
                plat::endWaits();
                errno = EINTR;
                return -1;
            }
            const std::size_t n = std::min(size, s.stop - s.at);
            std::memcpy(buffer, s.text->data() + s.at, n);
            s.at += n;
            return ssize_t(n);
        };
        std::FILE* file = fopencookie(&stream, "r", functions);
        ASSERT_NE(file, nullptr);
        std::setvbuf(file, nullptr, _IOFBF, 64);
        FatalLogCapture log;
        Universe universe;
        const testing::ReadOutcome outcome = testing::readFromStream(file, universe, true, "D:\\cut.uni");
        std::fclose(file);
        plat::resumeWaitsForTesting();
        EXPECT_NE(outcome.result, 0);
        EXPECT_EQ(outcome.words, "the program is ending");
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    FatalLogCapture log;
    Universe universe;
    EXPECT_EQ(readText(text, universe, true, "D:\\cut.uni").result, 0);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(UniverseReader, LightKeywordsComeInAnyOrder)
{
    Universe universe;
    const char* text = "Palette:\nEnd\n"
                       "SpotLight: L\n  FallOff: cosine\n  Lighting: OFF\n  Range: 5\n  Aperture: 90\n"
                       "  ShadowsCasting: ON\nEnd\n"
                       "OmniLight: M\n  Lighting:\n  Range: 7\nEnd\n";
    ASSERT_EQ(readText(text, universe).result, 0);
    LightSource* l = universe.findLightSource("L");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->lighting, 0);
    EXPECT_EQ(l->shadowsCasting, 1);
    EXPECT_FLOAT_EQ(l->range, 5);
    Str fallOff;
    l->fallOffFunction.fallOff->getName(fallOff);
    EXPECT_STREQ(fallOff.c_str(), "Cosine");
    // "Lighting:" without ON or OFF leaves the light as it was.
    LightSource* m = universe.findLightSource("M");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lighting, 1);
    EXPECT_FLOAT_EQ(m->range, 7);
}

TEST(UniverseReader, MaterialPairDefectDropsTheMaterialQuietly)
{
    Universe universe;
    testing::ReadOutcome outcome =
        readText("Palette:\nEnd\nMaterials:\n  M\n    PicScales: 2\n  N\nEnd\n", universe);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(universe.findMaterial("M"), nullptr);
    EXPECT_NE(universe.findMaterial("N"), nullptr);
}

// ---- tokenizer ---------------------------------------------------------------------------

class TokenizerFile {
public:
    explicit TokenizerFile(const std::string& text) : m_file(std::tmpfile()), tokens(m_file)
    {
        std::fwrite(text.data(), 1, text.size(), m_file);
        std::rewind(m_file);
    }
    ~TokenizerFile() { std::fclose(m_file); }

private:
    std::FILE* m_file;

public:
    UniverseTokenizer tokens;
};

TEST(UniverseTokenizer, KeywordsIgnoreCaseAndMatchWholeWords)
{
    TokenizerFile file("end ENDIVE BBOX1 ONE bb On Scale:X SCALEX");
    UniverseTokenizer& t = file.tokens;
    EXPECT_TRUE(t.accept(kw::End));
    EXPECT_FALSE(t.accept(kw::End));   // ENDIVE is a name
    EXPECT_TRUE(t.accept(tok::Name));
    EXPECT_STREQ(t.value().name, "ENDIVE");
    EXPECT_FALSE(t.accept(kw::BB));
    EXPECT_TRUE(t.accept(tok::Name));
    EXPECT_FALSE(t.accept(kw::On));
    EXPECT_TRUE(t.accept(tok::Name));
    EXPECT_TRUE(t.accept(kw::BB));
    EXPECT_TRUE(t.accept(kw::On));
    EXPECT_TRUE(t.accept(kw::Scale));   // "SCALE:" needs no boundary after its colon
    EXPECT_TRUE(t.accept(tok::Name));
    EXPECT_STREQ(t.value().name, "X");
    EXPECT_FALSE(t.accept(kw::Scale));
    EXPECT_TRUE(t.accept(tok::Name));
    EXPECT_FALSE(t.accept(tok::Name));
    EXPECT_EQ(t.value().code, tok::EndOfFile);
}

TEST(UniverseTokenizer, CommentsSpanLinesAndTextsEndTheirLine)
{
    TokenizerFile file("RED /* a comment\n that goes on\n and ends */ GREEN */\n"
                       "FILENAME: <a b.bmp> IMAGE:\nBLUE");
    UniverseTokenizer& t = file.tokens;
    EXPECT_TRUE(t.accept(tok::Name));
    EXPECT_TRUE(t.accept(tok::Name));
    EXPECT_STREQ(t.value().name, "GREEN");
    EXPECT_EQ(t.lineCount(), 3);
    // "*/" without an open comment is not special: it matches nothing that is asked for.
    EXPECT_FALSE(t.accept(tok::Name));
    EXPECT_FALSE(t.accept(kw::End));
    EXPECT_FALSE(t.accept(tok::Real));
    TokenizerFile second("FILENAME: <a b.bmp> IMAGE:\nBLUE");
    UniverseTokenizer& u = second.tokens;
    EXPECT_TRUE(u.accept(kw::FileName));
    EXPECT_TRUE(u.accept(tok::Text));
    EXPECT_EQ(u.value().text, "a b.bmp");
    EXPECT_FALSE(u.accept(kw::Image));   // the rest of the text's line is dropped
    EXPECT_TRUE(u.accept(tok::Name));
    EXPECT_STREQ(u.value().name, "BLUE");
}

TEST(UniverseTokenizer, NumbersAndLongLines)
{
    TokenizerFile file("5 5.5 -2.5e+1 +7 .25");
    UniverseTokenizer& t = file.tokens;
    EXPECT_TRUE(t.accept(tok::Real));
    EXPECT_FLOAT_EQ(t.value().real, 5);
    EXPECT_TRUE(t.accept(tok::Integer));   // 5.5 as an integer reads 5 ...
    EXPECT_EQ(t.value().integer, 5);
    EXPECT_FALSE(t.accept(tok::Integer));
    EXPECT_TRUE(t.accept(tok::Real));   // ... and leaves .5
    EXPECT_FLOAT_EQ(t.value().real, 0.5f);
    EXPECT_TRUE(t.accept(tok::Real));
    EXPECT_FLOAT_EQ(t.value().real, -25);
    EXPECT_TRUE(t.accept(tok::Integer));
    EXPECT_EQ(t.value().integer, 7);
    EXPECT_TRUE(t.accept(tok::Real));
    EXPECT_FLOAT_EQ(t.value().real, 0.25f);

    // A line of 300 characters is one line, whatever falls on its 255th character: a name there
    // stays one name, and a text as long as the line is read whole.
    std::string line(250, ' ');
    line += "ABCDEFGHIJ";
    line += std::string(300 - line.size(), ' ');
    const std::string longText(300, 'x');
    TokenizerFile longLine(line + "\n<" + longText + ">\nNEXT");
    UniverseTokenizer& l = longLine.tokens;
    EXPECT_TRUE(l.accept(tok::Name));
    EXPECT_STREQ(l.value().name, "ABCDEFGHIJ");
    EXPECT_EQ(l.lineCount(), 1);
    EXPECT_TRUE(l.accept(tok::Text));
    EXPECT_EQ(l.value().text, longText);
    EXPECT_TRUE(l.accept(tok::Name));
    EXPECT_STREQ(l.value().name, "NEXT");
    EXPECT_EQ(l.lineCount(), 3);
}

// A face of 100 vertices on one line (398 characters at an indent of 4, its line end included):
// the shape reads alike whatever the indent, and the line count is the file's.
TEST(UniverseReader, ALongFaceLineReadsAtEveryIndent)
{
    std::string face;
    for (int i = 1; i <= 100; ++i)
        face += "P" + std::to_string(i) + " ";
    face += ";";
    for (int indent = 0; indent <= 8; ++indent) {
        SCOPED_TRACE(::testing::Message() << "indent " << indent);
        std::string text = "Palette:\nEnd\nShape: RING\n Vertices:\n";
        for (int i = 1; i <= 100; ++i)
            text += "  P" + std::to_string(i) + " : " + std::to_string(i) + ",0,0 ;\n";
        text += " End\n Faces:\n" + std::string(std::size_t(indent), ' ') + face + "\n End\nEnd\n";
        text += "Object: O\n Shape: RING\n SO:\n End\nEnd\n";
        Universe universe;
        const testing::ReadOutcome outcome = readText(text, universe);
        ASSERT_EQ(outcome.result, 0) << outcome.words;
        EXPECT_EQ(outcome.line, linesOf(text));
        auto* object = static_cast<objet*>(universe.findObject("O"));
        ASSERT_NE(object, nullptr);
        Shape* ring = object->shape;
        ASSERT_NE(ring, nullptr);
        ASSERT_NE(ring->firstFace, nullptr);
        EXPECT_EQ(ring->firstFace->next, nullptr);
        ASSERT_EQ(ring->firstFace->count, 100);
        for (int32_t i = 0; i < 100; ++i)
            EXPECT_EQ(ring->firstFace->items[i]->x, float(i + 1));
    }
}

TEST(UniverseTokenizer, BitmapRowsTakeLfAndCrLfAndClampOutsideTheAlphabet)
{
    for (const char* lineEnd : {"\n", "\r\n"}) {
        std::string text = std::string("BITMAP:") + lineEnd + "!!!~~~" + lineEnd + " \x7f" "~!~" + lineEnd + "NEXT";
        TokenizerFile file(text);
        UniverseTokenizer& t = file.tokens;
        ASSERT_TRUE(t.accept(kw::BitMap));
        std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture(Dims{2, 2}));
        t.readTextBitmap(picture.get());
        Col24 topLeft, topRight, bottomLeft, bottomRight;
        picture->getPixel(Point16{0, 1}, topLeft);
        picture->getPixel(Point16{1, 1}, topRight);
        picture->getPixel(Point16{0, 0}, bottomLeft);
        picture->getPixel(Point16{1, 0}, bottomRight);
        EXPECT_EQ(topLeft, Col24(0, 0, 0));
        EXPECT_EQ(topRight, Col24(255, 255, 255));
        EXPECT_EQ(bottomLeft, Col24(0, 255, 255));   // ' ' clamps to 0, DEL to 255
        EXPECT_EQ(bottomRight, Col24(0, 255, 0));
        EXPECT_TRUE(t.accept(tok::Name));
        EXPECT_STREQ(t.value().name, "NEXT");
        EXPECT_EQ(t.lineCount(), 4);
    }
}

} // namespace
} // namespace vn::e3d
