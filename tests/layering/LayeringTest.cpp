// The folder order of includes: the source tree keeps it, and the check finds every include
// that runs up the order in a small tree written for the test.
#include "tools/layercheck/LayerCheck.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string describe(const std::vector<layers::Violation>& violations)
{
    std::string text;
    for (const auto& v : violations)
        text += v.file + ":" + std::to_string(v.line) + ": " + v.message + "\n";
    return text;
}

TEST(Layering, TheSourceTreeKeepsTheFolderOrder)
{
    auto violations = layers::checkTree(VN_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

// A tree of a few files in a folder of its own, removed after the test.
class LayerTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("layering-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    void write(const std::string& file, const std::string& text)
    {
        fs::create_directories((m_root / file).parent_path());
        std::ofstream(m_root / file) << text;
    }

    fs::path m_root;
};

TEST_F(LayerTree, AnIncludeUpTheOrderFailsTheCheck)
{
    write("core/Obj.h", "#pragma once\n");
    write("ide/View.h", "#pragma once\n#include \"core/Obj.h\"\n");
    write("core/Bad.cpp", "#include \"core/Obj.h\"\n\n#include \"ide/View.h\"\n");
    auto violations = layers::checkTree(m_root);
    ASSERT_EQ(violations.size(), 1u) << describe(violations);
    EXPECT_EQ(violations[0].file, "core/Bad.cpp");
    EXPECT_EQ(violations[0].line, 3);
    EXPECT_EQ(violations[0].include, "ide/View.h");
    EXPECT_EQ(violations[0].message, "core may not include ide (ide/View.h)");
}

// An include folder that the build adds for one target (tests/ for a tool, say) hides what the
// include depends on: the check takes the root as the one include folder, and an include it
// cannot find there nor beside the file fails, wherever it points.
TEST_F(LayerTree, AQuotedIncludeThatNamesNoFileFailsTheCheck)
{
    write("tests/support/Writer.h", "#pragma once\n");
    write("core/Obj.h", "#pragma once\n");
    write("tools/pack/Main.cpp",
          "#include \"core/Obj.h\"\n#include <vector>\n#include \"support/Writer.h\"\n#include \"core/Gone.h\"\n");
    auto violations = layers::checkTree(m_root);
    ASSERT_EQ(violations.size(), 2u) << describe(violations);
    EXPECT_EQ(violations[0].line, 3);
    EXPECT_EQ(violations[0].include, "support/Writer.h");
    EXPECT_EQ(violations[0].message, "no file beside it or under the root (support/Writer.h)");
    EXPECT_EQ(violations[1].line, 4);
    EXPECT_EQ(violations[1].message, "no file beside it or under the root (core/Gone.h)");
}

struct IncludeCase {
    const char* file;
    const char* include; // as written
    const char* target;  // where the included file lies
    bool allowed;
};

// Each case is a tree of one file with one include and the file it includes.
TEST_F(LayerTree, EachIncludeIsJudgedByTheFoldersOfBothFiles)
{
    const IncludeCase cases[] = {
        {"ide/Good.cpp", "core/Obj.h", "core/Obj.h", true},
        {"ide/Beside.cpp", "Beside.h", "ide/Beside.h", true},
        {"ui/Up.cpp", "../ide/Beside.h", "ide/Beside.h", false},
        {"platform/gui/Window.cpp", "platform/draw/Font.h", "platform/draw/Font.h", true},
        {"platform/draw/Font.cpp", "platform/gui/Window.h", "platform/gui/Window.h", false},
        {"platform/gui/Paint.cpp", "platform/display/Backend.h", "platform/display/Backend.h", false},
        {"platform/display/Backend.cpp", "platform/gui/Window.h", "platform/gui/Window.h", true},
        {"platform/gui/Input.cpp", "platform/gui/controls/Button.h", "platform/gui/controls/Button.h", false},
        {"platform/gui/controls/Button.cpp", "platform/gui/Window.h", "platform/gui/Window.h", true},
        {"mainobject/Main.cpp", "core/Obj.h", "core/Obj.h", false},
        {"core/Vandrel.cpp", "mainobject/Main.h", "mainobject/Main.h", true},
        {"components/logic/And.cpp", "engine3d/Shape.h", "engine3d/Shape.h", false},
        {"components/scene3d/Camera.cpp", "engine3d/Shape.h", "engine3d/Shape.h", true},
        {"engine3d/Shape.cpp", "components/scene3d/Camera.h", "components/scene3d/Camera.h", false},
        {"engine3d/Shape.cpp", "components/logic/And.h", "components/logic/And.h", true},
        {"engine3d/Shape.cpp", "engine3d/render/RenderTree.h", "engine3d/render/RenderTree.h", false},
        {"engine3d/procedural/Noise.cpp", "engine3d/render/shading/Pass.h", "engine3d/render/shading/Pass.h", false},
        {"engine3d/render/shading/Pass.cpp", "engine3d/procedural/Noise.h", "engine3d/procedural/Noise.h", true},
        {"engine3d/render/RenderTree.cpp", "components/scene3d/View.h", "components/scene3d/View.h", false},
        {"components/scene3d/View.cpp", "engine3d/render/RenderTree.h", "engine3d/render/RenderTree.h", true},
        {"host/Host.cpp", "player/Player.h", "player/Player.h", true},
        {"core/Log.cpp", "tests/support/Fixture.h", "tests/support/Fixture.h", false},
        {"tests/core/ObjTest.cpp", "tools/vnnet/ScriptRunner.h", "tools/vnnet/ScriptRunner.h", true},
        {"core/Text.cpp", "generated/Version.h", "generated/Version.h", true}, // folders outside the order
    };
    for (const auto& c : cases) {
        fs::remove_all(m_root);
        write(c.file, std::string("#include \"") + c.include + "\"\n");
        write(c.target, "#pragma once\n");
        auto violations = layers::checkTree(m_root);
        EXPECT_EQ(violations.empty(), c.allowed) << c.file << " -> " << c.include << "\n" << describe(violations);
    }
}

TEST(Layering, ReadsOnlyQuotedIncludeLines)
{
    EXPECT_EQ(layers::includedPath("#include \"platform/gui/Window.h\""), "platform/gui/Window.h");
    EXPECT_EQ(layers::includedPath("  #  include \"core/Obj.h\" // why"), "core/Obj.h");
    EXPECT_EQ(layers::includedPath("#include <vector>"), "");
    EXPECT_EQ(layers::includedPath("// #include \"ide/View.h\""), "");
    EXPECT_EQ(layers::includedPath("#include \"unclosed.h"), "");
    EXPECT_EQ(layers::includedPath("#define X \"core/Obj.h\""), "");
}

TEST(Layering, FoldersTakeTheDeepestPlaceThatHoldsThem)
{
    const auto& order = layers::folderOrder();
    auto rank = [&](const char* folder) { return int(std::find(order.begin(), order.end(), folder) - order.begin()); };
    EXPECT_EQ(layers::rankOf("components/scene3d/Camera.h"), rank("components/scene3d"));
    EXPECT_EQ(layers::rankOf("components/logic/And.h"), rank("components"));
    EXPECT_EQ(layers::rankOf("engine3d/render/shading/ShadingPass.h"), rank("engine3d/render"));
    EXPECT_EQ(layers::rankOf("engine3d/procedural/Waveforms.h"), rank("engine3d"));
    EXPECT_EQ(layers::rankOf("platform/gui/controls/Button.h"), rank("platform/gui/controls"));
    EXPECT_EQ(layers::rankOf("platform/guide.h"), -1);
    EXPECT_EQ(layers::rankOf("tests/core/ObjTest.cpp"), int(order.size()));
    EXPECT_EQ(layers::rankOf("README.md"), -1);
}

// The program: the same findings as lines FILE:LINE: MESSAGE, and exit status 1.
TEST_F(LayerTree, TheProgramFailsOnAWrongInclude)
{
    write("ui/Pic.cpp", "#include \"ide/View.h\"\n");
    write("ide/View.h", "#pragma once\n");
    std::string output = (m_root / "out.txt").string();
    EXPECT_EQ(vn::test::runCommand(std::string(LAYERCHECK_PATH) + " " + m_root.string() + " > " + output), 1);
    EXPECT_EQ(vn::test::readFile(output), "ui/Pic.cpp:1: ui may not include ide (ide/View.h)\n");
    fs::remove(m_root / "ui/Pic.cpp");
    EXPECT_EQ(vn::test::runCommand(std::string(LAYERCHECK_PATH) + " " + m_root.string() + " > " + output), 0);
    EXPECT_EQ(vn::test::runCommand(std::string(LAYERCHECK_PATH) + " " + (m_root / "missing").string() + " 2>/dev/null"), 2);
}

} // namespace
