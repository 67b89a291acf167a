// Directory listing of a fixture folder: names exactly as the search returns them (with "." and
// "..", folders and hidden entries, ordered by name ignoring case), the platform's wildcard
// rules, the base path and the full-path flag, when a reading happens, and a missing folder.
#include "SystemTestSupport.h"

#include "core/Vandrel.h"

namespace system_test {
namespace {

class DirListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"proj\\b.txt", "proj\\a.txt", "proj\\C.TXT", "proj\\readme", "proj\\ab.txt",
                                 "proj\\.hidden", "proj\\sub\\inner.txt", "proj\\a.bmp"})
            drive.file(plat::mapPathLexically(std::string("C:\\") + name).substr(drive.folder.string().size() + 1));
    }
    void TearDown() override { getVandrel()->setBasePath(Str()); }

    // The names one reading sends for the pattern, with the flag given (the text form of the sequence).
    std::string list(const char* pattern, bool fullPath = false)
    {
        SystemNetwork network;
        Ref<Processor> dir = network.add("DirList");
        network.watch(dir, "fileNames", "");
        network.inject(dir, "fullPath", boolean(fullPath));
        network.log.clear();
        network.inject(dir, "wildCard", text(pattern));
        const std::vector<std::string> sent = network.log.take();
        EXPECT_EQ(sent.size(), 1u) << pattern;
        return sent.empty() ? "<nothing>" : sent[0].substr(1);
    }

    DriveScope drive;
};

TEST_F(DirListTest, TheEntriesInTheOrderOfTheSearch)
{
    EXPECT_EQ(list("C:\\proj\\*"), "[. | .. | .hidden | a.bmp | a.txt | ab.txt | b.txt | C.TXT | readme | sub]");
    EXPECT_EQ(list("C:\\proj\\sub\\*.*"), "[. | .. | inner.txt]");
    EXPECT_EQ(list("C:\\proj\\a.txt"), "[a.txt]") << "no wildcard: the one entry";
    EXPECT_EQ(list("C:\\proj\\sub"), "[sub]");
}

TEST_F(DirListTest, WildcardsFollowThePlatformsRules)
{
    struct Case {
        const char* pattern;
        const char* names;
    };
    const Case cases[] = {
        {"C:\\proj\\*.txt", "[a.txt | ab.txt | b.txt | C.TXT]"},   // case ignored
        {"C:\\proj\\a?.txt", "[a.txt | ab.txt]"},                  // '?' may match nothing before a '.'
        {"C:\\proj\\*.", "[. | .. | readme | sub]"},               // names without an extension
        {"C:\\proj\\?.*", "[. | .. | .hidden | a.bmp | a.txt | b.txt | C.TXT]"},
        {"C:\\proj\\*.zip", "[]"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(list(each.pattern), each.names) << each.pattern;
}

TEST_F(DirListTest, AMissingFolderOrNothingMatchingSendsAnEmptyList)
{
    for (const char* pattern : {"C:\\missing\\*.txt", "C:\\proj\\", "C:\\proj\\*.none", "Q:\\*"})
        EXPECT_EQ(list(pattern), "[]") << pattern;
}

TEST_F(DirListTest, TheBasePathAndTheFullPathFlag)
{
    getVandrel()->setBasePath(Str("C:\\proj"));
    EXPECT_EQ(list("*.bmp"), "[a.bmp]");
    EXPECT_EQ(list("*.bmp", true), "[C:\\proj\\a.bmp]");
    EXPECT_EQ(list("sub\\*.txt", true), "[C:\\proj\\sub\\inner.txt]");
    // A pattern with a colon is taken as it is; without a backslash it has no directory part.
    EXPECT_EQ(list("C:*.bmp", true), "[]") << "the drive's current folder is its root here";
    EXPECT_EQ(list("C:\\proj\\sub\\*.txt", true), "[C:\\proj\\sub\\inner.txt]");
    // Only the backslash separates the directory part.
    EXPECT_EQ(list("C:/proj/*.bmp", true), "[a.bmp]");
    // A resolved pattern too long for the directory buffer lists nothing with the flag.
    const std::string longPattern = "C:\\proj\\" + std::string(995, '*') + ".bmp";
    EXPECT_EQ(list(longPattern.c_str(), true), "[]");
    EXPECT_EQ(list(longPattern.c_str(), false), "[a.bmp]");
}

TEST_F(DirListTest, WhatReadsTheListAgain)
{
    SystemNetwork network;
    Ref<Processor> dir = network.add("DirList");
    network.watch(dir, "fileNames", "");
    network.inject(dir, "wildCard", text("C:\\proj\\*.bmp"));
    EXPECT_EQ(network.log.take(), std::vector<std::string>{" [a.bmp]"});
    network.inject(dir, "wildCard", text("C:\\proj\\*.bmp"));
    network.inject(dir, "fullPath", boolean(false));
    EXPECT_TRUE(network.log.take().empty()) << "the same pattern, the same flag: nothing read";
    network.inject(dir, "wildCard", text("C:\\proj\\*.BMP"));
    EXPECT_EQ(network.log.take(), std::vector<std::string>{" [a.bmp]"}) << "letter case is a change";
    drive.file("proj/z.bmp");
    network.inject(dir, "update", signal());
    EXPECT_EQ(network.log.take(), std::vector<std::string>{" [a.bmp | z.bmp]"});
    network.inject(dir, "update", signal());
    EXPECT_EQ(network.log.take(), std::vector<std::string>{" [a.bmp | z.bmp]"}) << "every reading is sent";
}

TEST_F(DirListTest, LinkingGivesTheFlagItsDefaultTrueAndReadsOnce)
{
    SystemNetwork network;
    Ref<Processor> dir = network.add("DirList");
    network.watch(dir, "fileNames", "");
    dir->findInput(Str("wildCard"))->setDefaultToken(makeObj<TextVarTk>(Str("C:\\proj\\*.bmp")));
    network.link();
    // The pattern arrives first and reads bare names; the flag then turns true and reads again.
    EXPECT_EQ(network.log.take(), (std::vector<std::string>{" [a.bmp]", " [C:\\proj\\a.bmp]"}));
}

} // namespace
} // namespace system_test
