// A file with two names (a hard link) keeps them whoever writes it: a writer's file and
// teskpack's document are written in place, so that both names show the new content and the
// file keeps its two links, as root and as another user, whether the file's group is that user's
// own or one the user cannot give a new file.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#if defined(VN_TESKPACK_PATH)

namespace tools_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

struct stat statusOf(const std::string& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status;
}

TEST(SeveralNames, BothNamesShowTheNewContentAndTheLinksStay)
{
    const vn::testing::ScratchFolder folder("several-names");
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const auto file = [&](const std::string& name) { return folder.file(name); };
    const bool root = ::geteuid() == 0;
    const bool otherUser = root && vn::test::runCommand("setpriv --reuid=65534 --regid=65534 --clear-groups true") == 0;

    ASSERT_TRUE(writeFile(file("doc.tesk"), "document \"New\"\npage \"One\" start\nend page\n"));
    ASSERT_TRUE(writeFile(file("old.tesk"), "document \"Old\"\npage \"First\" start\nend page\npage \"Second\"\nend page\n"));
    ASSERT_TRUE(writeFile(file("writer.vnnet"), "new w TextWriter\ndefault w.val written\nlink\ninject w.fileName "
                                                    + file("a.txt") + "\n"));
    ::chmod(file("doc.tesk").c_str(), 0644);
    ::chmod(file("writer.vnnet").c_str(), 0644);
    const std::string settings = "VN_DISPLAY=headless VN_FATAL_LOG=/dev/stderr VN_REGISTRY='" + file("registry.vnreg") + "'";

    struct Who {
        const char* what;
        bool asNobody;
        gid_t group; // of the file (its owner is the one who writes)
    };
    const Who people[] = {
        {"root", false, 0},
        {"another user, the file's group their own", true, kNobody},
        {"another user, the file's group one they are not in", true, 0},
    };
    for (const Who& who : people) {
        if (who.asNobody && !otherUser) {
            std::printf("note: %s not tried: no other user to run as here\n", who.what);
            continue;
        }
        for (bool teskpack : {false, true}) {
            SCOPED_TRACE(std::string(who.what) + (teskpack ? ", teskpack's document" : ", a writer's file"));
            fs::remove(file("a.txt"));
            fs::remove(file("b.txt"));
            // teskpack replaces only a document: the old one is a document of its own.
            if (teskpack)
                ASSERT_EQ(runTool(VN_TESKPACK_PATH, "'" + file("old.tesk") + "' '" + file("a.txt") + "'").status, 0);
            else
                ASSERT_TRUE(writeFile(file("a.txt"), "old"));
            const std::string old = vn::test::readFile(file("a.txt"));
            ASSERT_EQ(::link(file("a.txt").c_str(), file("b.txt").c_str()), 0);
            ASSERT_EQ(::chown(file("a.txt").c_str(), who.asNobody ? kNobody : 0, who.group), 0);
            ASSERT_EQ(::chmod(file("a.txt").c_str(), 0664), 0);
            const struct stat before = statusOf(file("a.txt"));
            ASSERT_EQ(before.st_nlink, 2u);

            const std::string words = who.asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
            const ToolRun run = teskpack
                ? runTool(VN_TESKPACK_PATH, "'" + file("doc.tesk") + "' '" + file("a.txt") + "'", words)
                : runTool(VNNET_PATH, "'" + file("writer.vnnet") + "'", settings + " " + words);
            EXPECT_EQ(run.status, 0) << run.errors;
            const std::string written = vn::test::readFile(file("a.txt"));
            EXPECT_NE(written, old);
            if (teskpack)
                EXPECT_EQ(written.rfind("\xD0\xCF\x11\xE0", 0), 0u) << "no document";
            else
                EXPECT_NE(written.find("val<written>"), std::string::npos) << written;
            EXPECT_EQ(vn::test::readFile(file("b.txt")), written) << "the second name keeps the old content";
            const struct stat after = statusOf(file("a.txt"));
            EXPECT_EQ(after.st_nlink, 2u);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
    }
}

} // namespace
} // namespace tools_test

#endif
