// A whole-file replacement takes the file as it is when the new version takes its place, not as
// it was when the write began: a change made while the new version is written, or at the very
// moment before it takes the place (the test hook makes it there), is honoured. A file made
// read-only is refused and left as it is; new permissions are kept; a link put in the file's
// place stays and is written through; a pipe or a folder put there stays. Nothing is left
// beside the file nor in the passing folder, and what killed programs left there is removed by
// the next replacement of any program.
#include "platform/sys/FileReplacement.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

mode_t modeOf(const std::string& path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode;
}

// A scratch folder for the files and one for the programs' data (the passing folder), on one
// mount: XDG_DATA_HOME names the second while the test runs.
class FileReplacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* saved = std::getenv("XDG_DATA_HOME");
        m_savedData = saved ? std::optional<std::string>(saved) : std::nullopt;
        ::setenv("XDG_DATA_HOME", m_data.path().c_str(), 1);
    }
    void TearDown() override
    {
        setReplaceHookForTesting(nullptr);
        if (m_savedData)
            ::setenv("XDG_DATA_HOME", m_savedData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    std::string passingFolder() const { return m_data.file("vandrel/replacing"); }

    vn::testing::ScratchFolder m_files{"replacement"};
    vn::testing::ScratchFolder m_data{"replacement-data"};
    std::optional<std::string> m_savedData;
};

struct Change {
    const char* name;
    std::function<void(const std::string& folder)> make; // on folder/kept.txt
    bool replaced;                                         // what the replacement answers
    const char* reason;                                    // its reason when it fails
    std::function<void(const std::string& folder)> check;
};

std::vector<Change> changes()
{
    return {
        {"made read-only", [](const std::string& f) { ::chmod((f + "/kept.txt").c_str(), 0444); }, false,
         "Permission denied",
         [](const std::string& f) {
             EXPECT_EQ(vn::test::readFile(f + "/kept.txt"), "old");
             EXPECT_EQ(modeOf(f + "/kept.txt") & 07777, 0444u);
         }},
        {"given other permissions", [](const std::string& f) { ::chmod((f + "/kept.txt").c_str(), 0604); }, true, "",
         [](const std::string& f) {
             EXPECT_EQ(vn::test::readFile(f + "/kept.txt"), "new");
             EXPECT_EQ(modeOf(f + "/kept.txt") & 07777, 0604u);
         }},
        {"replaced by a link",
         [](const std::string& f) {
             writeBytes(f + "/other.txt", "other");
             fs::create_symlink("other.txt", f + "/link");
             fs::rename(f + "/link", f + "/kept.txt");
         },
         true, "",
         [](const std::string& f) {
             EXPECT_TRUE(S_ISLNK(modeOf(f + "/kept.txt"))) << "the link was replaced by a file";
             EXPECT_EQ(vn::test::readFile(f + "/other.txt"), "new") << "the link was not written through";
         }},
        {"replaced by a pipe",
         [](const std::string& f) {
             ::mkfifo((f + "/pipe").c_str(), 0644);
             fs::rename(f + "/pipe", f + "/kept.txt");
         },
         false, "no program reads the pipe", [](const std::string& f) { EXPECT_TRUE(S_ISFIFO(modeOf(f + "/kept.txt"))); }},
        {"replaced by a folder",
         [](const std::string& f) {
             fs::remove(f + "/kept.txt");
             fs::create_directory(f + "/kept.txt");
         },
         false, "Is a directory", [](const std::string& f) { EXPECT_TRUE(S_ISDIR(modeOf(f + "/kept.txt"))); }},
    };
}

TEST_F(FileReplacement, TheFileIsTakenAsItIsWhenTheNewVersionTakesItsPlace)
{
    const std::string folder = m_files.path().string();
    const std::string file = folder + "/kept.txt";
    // While the new version is written, and between the last look at the file and the moment
    // the new version takes its place.
    for (ReplaceStep moment : {ReplaceStep::writeTemporary, ReplaceStep::renameTemporary}) {
        for (const Change& change : changes()) {
            SCOPED_TRACE(std::string(change.name) + (moment == ReplaceStep::writeTemporary ? ", while written" : ", as it takes the place"));
            fs::remove_all(file);
            fs::remove(folder + "/other.txt");
            writeBytes(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
            bool changed = false;
            setReplaceHookForTesting([&](ReplaceStep step, std::size_t&) {
                if (step == moment && !changed) {
                    changed = true;
                    change.make(folder);
                }
                return 0;
            });
            std::string reason;
            EXPECT_EQ(replaceFile(file, std::string_view("new"), reason), change.replaced) << reason;
            setReplaceHookForTesting(nullptr);
            EXPECT_TRUE(changed);
            EXPECT_EQ(reason, change.replaced ? "" : change.reason);
            change.check(folder);
            std::set<std::string> left = namesIn(folder);
            left.erase("kept.txt");
            left.erase("other.txt");
            EXPECT_TRUE(left.empty()) << "left beside the file: " << *left.begin();
            EXPECT_TRUE(namesIn(passingFolder()).empty()) << "left in the passing folder: " << *namesIn(passingFolder()).begin();
        }
    }
}

// The process number of a program that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(FileReplacement, WhatAKilledProgramLeftIsRemovedByTheNextReplacementOfAnyProgram)
{
    const std::string folder = m_files.path().string();
    const std::string gone = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getpid());
    writeBytes(folder + "/kept.txt", "old");
    // Passing names of killed programs, of a program at work, and files of the user's.
    const std::vector<std::string> besideLeft = {".kept.txt.vnnet-" + gone, ".kept.txt.kestrun-" + gone + ".3"};
    const std::set<std::string> besideKept = {".kept.txt.vnnet-" + alive, ".kept.txt.backup", ".kept.txt.v2-draft",
                                              ".other.txt.vnnet-" + gone, "kept.txt.vnnet-" + gone};
    ASSERT_TRUE(fs::create_directories(passingFolder()));
    const std::vector<std::string> passingLeft = {".notes.txt.teskpack-" + gone, ".a b-c.txt.vnnet-" + gone + ".1"};
    const std::string passingKept = ".notes.txt.vnnet-" + alive;
    for (const std::string& name : besideLeft)
        writeBytes(folder + "/" + name, "left");
    for (const std::string& name : besideKept)
        writeBytes(folder + "/" + name, "kept");
    for (const std::string& name : passingLeft)
        writeBytes(passingFolder() + "/" + name, "left");
    writeBytes(passingFolder() + "/" + passingKept, "kept");

    std::string reason;
    ASSERT_TRUE(replaceFile(folder + "/kept.txt", std::string_view("new"), reason)) << reason;
    std::set<std::string> expected = besideKept;
    expected.insert("kept.txt");
    EXPECT_EQ(namesIn(folder), expected);
    EXPECT_EQ(namesIn(passingFolder()), std::set<std::string>{passingKept});
    EXPECT_EQ(vn::test::readFile(folder + "/kept.txt"), "new");
}

} // namespace
} // namespace plat
