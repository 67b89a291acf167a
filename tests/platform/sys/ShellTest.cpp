#include "platform/sys/Shell.h"

#include "platform/sys/PathMapping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vnshellXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        fs::create_directory(m_folder / "bin");
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        ::setenv("PATH", ((m_folder / "bin").string() + ":" + m_savedPath).c_str(), 1);
        const char* drive = std::getenv("VN_DRIVE_C");
        m_savedDrive = drive ? std::optional<std::string>(drive) : std::nullopt;
        ::setenv("VN_DRIVE_C", m_folder.c_str(), 1);
        m_savedDirectory = currentDirectory();
        ASSERT_TRUE(setCurrentDirectory(m_folder.string()));
    }
    void TearDown() override
    {
        ShellRecorder::stop();
        setCurrentDirectory(m_savedDirectory);
        ::setenv("PATH", m_savedPath.c_str(), 1);
        if (m_savedDrive)
            ::setenv("VN_DRIVE_C", m_savedDrive->c_str(), 1);
        else
            ::unsetenv("VN_DRIVE_C");
        fs::remove_all(m_folder);
    }

    // A script that writes its program name, each argument in brackets and its working
    // folder to `output`, replacing the file whole once it is done.
    void writeArgumentRecorder(const fs::path& script, const fs::path& output)
    {
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; pwd; } > '"
            << output.string() << ".part' && mv '" << output.string() << ".part' '" << output.string() << "'\n";
        out.close();
        fs::permissions(script, fs::perms::owner_all);
    }

    // The file's lines once it exists (waits for the started program).
    std::vector<std::string> awaitLines(const fs::path& file)
    {
        for (int i = 0; i < 1000 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    static bool processGone(int32_t processId)
    {
        for (int i = 0; i < 1000; ++i) {
            if (!fs::exists("/proc/" + std::to_string(processId)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder))
            names.push_back(fs::relative(entry.path(), m_folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
    std::string m_savedDirectory;
    std::string m_savedPath;
    std::optional<std::string> m_savedDrive;
};

TEST(ShellParameters, SplitByThePlatformsRules)
{
    struct Case {
        const char* text;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"\"b c\" d", {"b c", "d"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"\"", {""}},
        {"a\\\\b", {"a\\\\b"}},
        {"a\\\\\"b c\"", {"a\\b c"}},
        {"a\\\"b", {"a\"b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {";rm -rf / $(x) `y` | &", {";rm", "-rf", "/", "$(x)", "`y`", "|", "&"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitShellParameters(c.text), c.arguments) << c.text;
}

TEST_F(ShellTest, AnswersWithoutStartingAnything)
{
    fs::path program = m_folder / "tool";
    writeArgumentRecorder(program, m_folder / "never");
    std::ofstream(m_folder / "notes.txt") << "text";
    fs::create_directory(m_folder / "folder");
    fs::path opener = m_folder / "bin" / "xdg-open";

    struct Case {
        const char* name;
        std::string verb, file, parameters, directory;
        bool withOpener;
        ShellResult expected;
        std::vector<std::string> arguments;
    };
    const std::string folder = m_folder.string();
    const Case cases[] = {
        {"empty name", "open", "", "", "", true, ShellResult::fileNotFound, {}},
        {"missing file", "open", folder + "/missing.txt", "", "", true, ShellResult::fileNotFound, {}},
        {"missing folder", "open", folder + "/nowhere/x.txt", "", "", true, ShellResult::pathNotFound, {}},
        {"unknown verb", "print", folder + "/notes.txt", "", "", true, ShellResult::noAssociation, {}},
        {"working folder missing", "open", folder + "/tool", "", folder + "/nowhere", true, ShellResult::pathNotFound, {}},
        {"program with parameters", "open", folder + "/tool", "one \"two three\"", "", true, ShellResult::started,
            {folder + "/tool", "one", "two three"}},
        {"program in Windows separators", "", folder + "\\tool", "", "", true, ShellResult::started, {folder + "/tool"}},
        {"program on a drive", "open", "C:\\tool", "caf\xE9", "", true, ShellResult::started, {folder + "/tool", "caf\xC3\xA9"}},
        {"drive path in another case", "open", "c:\\TOOL", "", "", true, ShellResult::started, {folder + "/tool"}},
        {"working folder on a drive", "open", "tool", "", "C:\\FOLDER", true, ShellResult::started, {folder + "/tool"}},
        {"relative program", "open", "tool", "", "", true, ShellResult::started, {folder + "/tool"}},
        {"program on the search path", "open", "xdg-open", "", "", true, ShellResult::started, {opener.string()}},
        {"document", "OPEN", "notes.txt", "ignored", "", true, ShellResult::started, {opener.string(), folder + "/notes.txt"}},
        {"folder", "open", folder + "/folder", "", "", true, ShellResult::started, {opener.string(), folder + "/folder"}},
        {"URL", "open", "https://example.org/a b", "", "", true, ShellResult::started, {opener.string(), "https://example.org/a b"}},
        {"document without an opener", "open", "notes.txt", "", "", false, ShellResult::noAssociation, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(opener);
        if (c.withOpener)
            writeArgumentRecorder(opener, m_folder / "never");
        ShellRecorder::start(false);
        EXPECT_EQ(shellExecute(c.verb, c.file, c.parameters, c.directory, 1), c.expected);
        auto calls = ShellRecorder::calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].verb, c.verb);
        EXPECT_EQ(calls[0].file, c.file);
        EXPECT_EQ(calls[0].showCommand, 1);
        EXPECT_EQ(calls[0].result, c.expected);
        if (succeeded(c.expected)) {
            EXPECT_EQ(calls[0].arguments, c.arguments);
        }
        EXPECT_EQ(calls[0].processId, 0);
    }
    EXPECT_FALSE(fs::exists(m_folder / "never"));
}

// Names and parameters full of shell syntax reach the program as they are, and nothing else runs.
TEST_F(ShellTest, NamesAndParametersAreNeverInterpreted)
{
    const std::string folder = m_folder.string();
    const std::string injected = folder + "/injected";
    const std::string programNames[] = {
        "with space",
        "-starts-with-dash",
        "semi;touch injected1|pipe&amp$HOME`touch injected2`>injected7",  // a shell would run in bin
    };
    const std::string parameters = "plain \"two words\" ;touch " + injected + "3 $(touch " + injected + "4) `touch "
        + injected + "5` | && $HOME '*' >" + injected + "6";

    for (const auto& name : programNames) {
        SCOPED_TRACE(name);
        fs::path output = m_folder / "argv.out";
        fs::remove(output);
        writeArgumentRecorder(m_folder / name, output);

        ShellRecorder::start(true);
        // The dash name relative, so that only our path making keeps it from being an option.
        std::string file = name[0] == '-' ? name : folder + "/" + name;
        ASSERT_EQ(shellExecute("open", file, parameters, folder + "/bin", 1), ShellResult::started);
        auto calls = ShellRecorder::calls();
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_GT(calls[0].processId, 0);

        std::vector<std::string> expected = {folder + "/" + name};
        for (const auto& argument : splitShellParameters(parameters))
            expected.push_back("[" + argument + "]");
        expected.push_back(folder + "/bin");
        EXPECT_EQ(awaitLines(output), expected);
        EXPECT_TRUE(processGone(calls[0].processId)) << "the finished program was not collected";
        fs::remove(m_folder / name);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"argv.out", "bin"}));
}

TEST_F(ShellTest, DocumentsGoToTheOpenerAsOneAbsolutePath)
{
    fs::path output = m_folder / "opener.out";
    writeArgumentRecorder(m_folder / "bin" / "xdg-open", output);
    const std::string documents[] = {"-report.txt", "my notes; rm x.txt", "a$(touch injected)`b`.txt"};
    for (const auto& document : documents) {
        SCOPED_TRACE(document);
        fs::remove(output);
        std::ofstream(m_folder / document) << "text";
        ShellRecorder::start(true);
        ASSERT_EQ(shellExecute("open", document, "", "", 1), ShellResult::started);
        EXPECT_EQ(awaitLines(output), (std::vector<std::string>{(m_folder / "bin" / "xdg-open").string(),
                                          "[" + (m_folder / document).string() + "]", m_folder.string()}));
        ASSERT_EQ(ShellRecorder::calls().size(), 1u);
        EXPECT_TRUE(processGone(ShellRecorder::calls()[0].processId));
        fs::remove(m_folder / document);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"bin", "bin/xdg-open", "opener.out"}));
}

TEST_F(ShellTest, ReturnsWhileTheProgramRuns)
{
    // The program waits for a file that only this test writes after the call came back.
    fs::path go = m_folder / "go";
    fs::path done = m_folder / "done";
    fs::path program = m_folder / "waiter";
    {
        std::ofstream out(program);
        out << "#!/bin/sh\nwhile [ ! -e '" << go.string() << "' ]; do sleep 0.01; done\ntouch '" << done.string()
            << "'\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    ShellRecorder::start(true);
    ASSERT_EQ(shellExecute("open", program.string(), "", "", 1), ShellResult::started);
    EXPECT_FALSE(fs::exists(done));
    std::ofstream(go) << "";
    awaitLines(done);
    EXPECT_TRUE(fs::exists(done));
    EXPECT_TRUE(processGone(ShellRecorder::calls().at(0).processId));
}

}  // namespace
}  // namespace plat
