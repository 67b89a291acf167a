// kestrun with the real player, headless: a file the player cannot open ends the program with
// one line on standard error saying why (after the fatal log's lines, which kestrun copies
// there), status 1 and no window; a sound document plays.
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

#include "tools/teskpack/TeskDocumentWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace host_test;
using vn::test::pngSize;
using vn::test::readFile;
using vn::teskpack::TeskDocumentWriter;

namespace {

class KestrunWithPlayer : public KestrunPageRun {
protected:
    struct Run {
        int status = -1;
        std::string errors;
    };
    Run runKestrun(const std::string& project)
    {
        const std::string errors = folder() + "/stderr.txt";
        std::remove(screenshot().c_str());
        Run run;
        std::remove(fatalLog().c_str());
        run.status = runCommand("cd '" + folder() + "' && VN_DISPLAY=headless VN_EXIT_AFTER_MS=1 VN_DRIVE_C='" + folder()
            + "' VN_FATAL_LOG='" + fatalLog() + "' VN_SCREENSHOT='" + screenshot() + "' " + KESTRUN_PROGRAM + " '" + project
            + "' 2>'" + errors + "'");
        run.errors = readFile(errors);
        return run;
    }
    std::string fatalLog() const { return folder() + "/fatal.lst"; }
    // What kestrun copies to standard error of the lines its run wrote to the fatal log.
    std::string fatalLogCopy() const
    {
        std::string copy;
        std::istringstream lines(readFile(fatalLog()));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            copy += "[fatal log] " + line + "\n";
        }
        return copy;
    }
    std::string screenshot() const { return folder() + "/shot.png"; }

    // A document of one empty page in a 200 x 100 window.
    static std::vector<uint8_t> contents()
    {
        vn::TeskDocument document;
        document.version = 0.96;
        document.name = "Small";
        document.windowWidth = 200;
        document.windowHeight = 100;
        vn::TeskPageRecord main;
        main.name = "Main";
        document.mainPage = main;
        vn::TeskPageRecord page;
        page.name = "Page";
        page.startFlag = 1;
        document.pages.push_back(page);
        return TeskDocumentWriter::contents(document);
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(TeskDocumentWriter::writeBytes(folder() + "/" + name, bytes)) << name;
    }
};

TEST_F(KestrunWithPlayer, ASoundDocumentPlays)
{
    write("small.tsk", TeskDocumentWriter::compoundFile(contents()));
    Run run = runKestrun("small.tsk");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(pngSize(screenshot()), (plat::Size { 200, 100 }));
}

TEST_F(KestrunWithPlayer, DocumentsThePlayerCannotOpenAreReported)
{
    const std::vector<uint8_t> contents = KestrunWithPlayer::contents();
    const std::vector<uint8_t> whole = TeskDocumentWriter::compoundFile(contents);
    ASSERT_GT(whole.size(), 1024u);
    std::vector<uint8_t> cutFile(whole.begin(), whole.begin() + 700);
    std::vector<uint8_t> cutContents(contents.begin(), contents.begin() + contents.size() / 2);
    const std::string text = "This is a text file, not a project.\n";
    write("notes.tsk", std::vector<uint8_t>(text.begin(), text.end()));
    std::ofstream(folder() + "/empty.tsk");
    write("cut-file.tsk", cutFile);
    write("cut-contents.tsk", TeskDocumentWriter::compoundFile(cutContents));
    ASSERT_EQ(runCommand("mkdir '" + folder() + "/folder.tsk'"), 0);

    struct Case {
        const char* project;
        const char* reason;
    };
    const Case cases[] = {
        { "missing.tsk", "No such file or directory" },
        { "folder.tsk", "Is a directory" },
        { "notes.tsk", "not a Tesk project document" },
        { "empty.tsk", "not a Tesk project document" },
        { "cut-file.tsk", "damaged or incomplete project document" },
        { "cut-contents.tsk", "damaged or incomplete project document" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.project);
        Run run = runKestrun(test.project);
        EXPECT_EQ(run.status, 1);
        // The lines of the fatal log first (a damaged document's detail), then the one line that
        // says why the project cannot be opened.
        EXPECT_EQ(run.errors, fatalLogCopy() + "kestrun: cannot open " + test.project + ": " + test.reason + "\n"
            + "screenshot not written: " + screenshot() + ": no window to take\n");
        EXPECT_EQ(pngSize(screenshot()), (plat::Size {})) << "no window was left to take";
    }
}

// A document read through a pipe (kestrun <(cat doc.tsk)) is no regular file: kestrun says so,
// not that a sound document is damaged.
TEST_F(KestrunWithPlayer, ADocumentThroughAPipeIsRefusedAsNoRegularFile)
{
    write("small.tsk", TeskDocumentWriter::compoundFile(contents()));
    const std::string errors = folder() + "/stderr.txt";
    const int status = runCommand("cd '" + folder() + "' && VN_DISPLAY=headless VN_EXIT_AFTER_MS=1 VN_FATAL_LOG=/dev/null bash -c '"
                                  + std::string(KESTRUN_PROGRAM) + " <(cat small.tsk)' 2>'" + errors + "'");
    EXPECT_EQ(status, 1);
    EXPECT_NE(readFile(errors).find(": a project document must be a regular file, not a pipe or a device\n"), std::string::npos)
        << readFile(errors);
}

// A registry file that cannot be read says so and why; kestrun does not claim that its player
// is not registered.
TEST_F(KestrunWithPlayer, ARegistryThatCannotBeReadIsSaidWithItsReason)
{
    write("small.tsk", TeskDocumentWriter::compoundFile(contents()));
    ASSERT_EQ(runCommand("mkdir '" + folder() + "/registry-folder'"), 0);
    const std::string errors = folder() + "/stderr.txt";
    const int status = runCommand("cd '" + folder() + "' && VN_DISPLAY=headless VN_EXIT_AFTER_MS=1 VN_FATAL_LOG=/dev/null VN_REGISTRY='"
                                  + folder() + "/registry-folder' " + KESTRUN_PROGRAM + " small.tsk 2>'" + errors + "'");
    EXPECT_EQ(status, 1);
    const std::string said = readFile(errors);
    EXPECT_NE(said.find("registry: cannot read " + folder() + "/registry-folder: Is a directory\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("not registered"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(folder() + "/registry-folder")) << "the folder was moved aside";
}

} // namespace

#endif
