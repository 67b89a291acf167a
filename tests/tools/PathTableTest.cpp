// A path means what the shell means by it. From a nested working folder (pp/a/b), teskpack
// writes, kestrun plays and vnnet runs the file each path names: ".." climbs above the working
// folder, and names the code page lacks ("Ωmega", "ż") are kept. A decoy of the same name lies
// where a path that lost a ".." would lead; every document and script says which it is. Each
// folder holds a picture file cut short: the one line its reading logs names the file, so the
// files a document finds beside itself (through TeskDocument.Path) are shown to be the right ones.
#if defined(VN_KESTRUN)

#include "ToolRun.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools_test {
namespace {

namespace fs = std::filesystem;

const std::string kOmegaFolder = "\xce\xa9mega";      // "Ωmega"
const std::string kOmegaInEngine = "{U+03A9}mega";    // the same name in an engine text
const std::string kZName = "\xc5\xbc";                // "ż"

// Our paths hold no quote.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The run of a program with a working folder of its own.
ToolRun runFrom(const std::string& folder, const std::string& program, const std::string& arguments,
                const std::string& environment = "")
{
    return runTool(program, arguments, "cd " + quoted(folder) + " && " + environment);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A 24-bit picture of 3 x 2 pixels whose file ends 7 bytes into its pixels.
std::string cutPicture()
{
    std::string bytes;
    auto put = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    };
    bytes += "BM";
    put(54 + 16, 4), put(0, 4), put(54, 4);                 // file header
    put(40, 4), put(3, 4), put(2, 4), put(1, 2), put(24, 2); // info header
    put(0, 4), put(16, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    bytes += std::string(7, '\x40');
    return bytes;
}

// A project that names itself and its folder when it loads, reads the picture beside it, then
// ends the program: however slow the build or busy the machine, the read is over before the end.
std::string projectSource(const std::string& tag)
{
    return "document \"Paths\"\n"
           "version 0.96\n"
           "window 200 100\n"
           "handler OnLoadDocument()\n"
           "  MsgBox \"played " + tag + " from \" & TeskDocument.Path\n"
           "end handler\n"
           "page \"P\" start\n"
           "  plugcompo Go 10 10 40 20\n"
           "    processor Starter\n"
           "    connect init -> Ready.sig\n"
           "  end plugcompo\n"
           "  plugcompo Ready 60 10 40 20\n"
           "    processor SignalScriptSink\n"
           "    handler SendSignal()\n"
           "      File.InjectText TeskDocument.Path & \"\\cut.bmp\"\n"
           "      Leave.InjectSignal\n"
           "    end handler\n"
           "  end plugcompo\n"
           "  plugcompo File 110 10 40 20\n"
           "    processor TextScriptSrc\n"
           "    connect val -> Reader.fileName\n"
           "  end plugcompo\n"
           "  plugcompo Reader 160 10 40 20\n"
           "    processor ColorPicReader\n"
           "  end plugcompo\n"
           "  plugcompo Leave 10 40 40 20\n"
           "    processor SignalScriptSrc\n"
           "    connect sig -> Ends.exit\n"
           "  end plugcompo\n"
           "  plugcompo Ends 60 40 40 20\n"
           "    processor Session\n"
           "  end plugcompo\n"
           "end page\n";
}

// A network that prints its tag and reads the picture of the given (engine) path.
std::string vnnetScript(const std::string& tag, const std::string& picture)
{
    return "new e TextPrefix\n"
           "new r ColorPicReader\n"
           "link\n"
           "watch e.out\n"
           "inject e.in " + tag + "\n"
           "inject r.fileName " + picture + "\n";
}

std::string pictureLine(const std::string& folder)
{
    return "[fatal log] Cannot read the picture file " + folder + "/cut.bmp: Could not read DIB bits, the file is cut short";
}

class PathTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bench.isReady());
        m_top = m_bench.file("pp");
        m_working = m_top + "/a/b";
        for (const std::string& folder : {m_working + "/b", m_working + "/" + kOmegaFolder})
            fs::create_directories(folder);
        for (const std::string& folder : {m_top, m_top + "/a", m_working, m_working + "/b", m_working + "/" + kOmegaFolder})
            ASSERT_TRUE(writeFile(folder + "/cut.bmp", cutPicture()));
        // The decoys, where each path of the table would lead without its "..".
        ASSERT_TRUE(writeFile(m_bench.file("decoy.tesk"), projectSource("the decoy")));
        for (const char* name : {"x.tsk", "missing.tsk"})
            ASSERT_EQ(runTool(VN_TESKPACK, quoted(m_bench.file("decoy.tesk")) + " " + quoted(m_working + "/" + name)).status, 0);
        for (const char* name : {"x.vnnet", "missing.vnnet"})
            ASSERT_TRUE(writeFile(m_working + "/" + name, vnnetScript("the-decoy", "cut.bmp")));
        m_decoy = vn::test::readFile(m_working + "/x.tsk");
        ASSERT_FALSE(m_decoy.empty());
    }

    // The project ends kestrun once it has read its picture: the exit time only bounds a run
    // that goes wrong.
    std::string playerSettings() const
    {
        return "VN_DISPLAY=headless VN_EXIT_AFTER_MS=120000 VN_REGISTRY=" + quoted(m_bench.file("registry.vnreg"))
               + " VN_DRIVE_C=" + quoted(m_bench.file("drive-c")) + " VN_FATAL_LOG=" + quoted(m_bench.file("fatal.lst"))
               + " VN_SCREENSHOT=";
    }

    ProjectBench m_bench;
    std::string m_top, m_working, m_decoy;
};

struct PathCase {
    const char* name; // the test's name
    std::string path;   // from pp/a/b, with the file's name left out
    std::string folder; // the folder the system finds, under pp
    std::string engineFolder; // the same as page scripts and messages show it
};

const std::vector<PathCase>& pathCases()
{
    static const std::vector<PathCase> cases = {
        {"TwoUp", "../../", "", ""},
        {"OneUp", "../", "/a", "/a"},
        {"HereThenUp", "./../", "/a", "/a"},
        {"DownThenTwoUp", "b/../../", "/a", "/a"},
        {"Down", "./b//", "/a/b/b", "/a/b/b"},
        {"AFolderTheCodePageLacks", kOmegaFolder + "/", "/a/b/" + kOmegaFolder, "/a/b/" + kOmegaInEngine},
        {"InAndOutOfIt", kOmegaFolder + "/../b/", "/a/b/b", "/a/b/b"},
    };
    return cases;
}

// Each path is a test of its own: the three programs' runs of one path take a while in a
// sanitizer build.
class EveryProgram : public PathTable, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EveryProgram, TakesThePathAsTheShellDoes)
{
    const std::size_t i = GetParam();
    const PathCase& c = pathCases()[i];
    const std::string tag = "case-" + std::to_string(i);
    const std::string folder = m_top + c.folder;
    const std::string shownFolder = m_top + c.engineFolder;
    // The document's name holds a character the code page lacks too, in one case of two.
    const std::string name = i % 2 ? kZName + ".tsk" : "x.tsk";

    // teskpack writes the document the path names, and nothing else.
    fs::remove(folder + "/" + name);
    ASSERT_TRUE(writeFile(m_bench.file(tag + ".tesk"), projectSource(tag)));
    ToolRun packed = runFrom(m_working, VN_TESKPACK, quoted(m_bench.file(tag + ".tesk")) + " " + quoted(c.path + name));
    EXPECT_EQ(packed.status, 0) << packed.errors;
    EXPECT_TRUE(fs::is_regular_file(folder + "/" + name));
    EXPECT_EQ(vn::test::readFile(m_working + "/x.tsk"), m_decoy) << "the decoy is left alone";

    // kestrun plays it: its folder is the one the document reads its picture from.
    ToolRun played = runFrom(m_working, VN_KESTRUN, quoted(c.path + name), playerSettings());
    EXPECT_EQ(played.status, 0) << played.errors;
    const std::vector<std::string> lines = linesOf(played.errors);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[message box] VBScript | played " + tag + " from " + shownFolder), 1)
        << played.errors;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), pictureLine(shownFolder)), 1) << played.errors;
    EXPECT_FALSE(contains(played.errors, "decoy")) << played.errors;

    // vnnet runs the script the path names; the script's own relative path to the picture
    // is taken from the working folder, in the engine's form of the folder's name.
    std::string picture = c.path + "cut.bmp";
    if (const std::size_t at = picture.find(kOmegaFolder); at != std::string::npos)
        picture.replace(at, kOmegaFolder.size(), kOmegaInEngine);
    ASSERT_TRUE(writeFile(folder + "/x.vnnet", vnnetScript(tag, picture)));
    ToolRun ran = runFrom(m_working, VNNET_PATH, quoted(c.path + "x.vnnet"), "VN_DISPLAY=headless");
    EXPECT_EQ(ran.status, 0) << ran.errors;
    EXPECT_EQ(linesOf(ran.out), std::vector<std::string>{"e.out " + tag});
    EXPECT_EQ(linesOf(ran.errors), std::vector<std::string>{pictureLine(shownFolder)});
}

INSTANTIATE_TEST_SUITE_P(PathTable, EveryProgram, ::testing::Range(std::size_t(0), pathCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return pathCases()[info.param].name; });

// A path to nothing is said to lead to nothing, though a file of that name lies in the working
// folder.
TEST_F(PathTable, APathToNothingIsNotTakenForOneHere)
{
    ToolRun played = runFrom(m_working, VN_KESTRUN, "../../missing.tsk", playerSettings());
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.errors, "kestrun: cannot open ../../missing.tsk: No such file or directory\n");
    ToolRun ran = runFrom(m_working, VNNET_PATH, "../../missing.vnnet", "VN_DISPLAY=headless");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.errors, "vnnet: cannot open '../../missing.vnnet': No such file or directory\n");
    EXPECT_EQ(ran.out, "");
}

} // namespace
} // namespace tools_test

#endif
