// The user's files stay theirs. A file the user may write but the program cannot replace is
// written into, as a shell's ">" would: in a folder the user may not write, in a sticky folder of
// another user, a file of another owner, a file mounted in its place; the registry too. A file
// replaced keeps its access list and extended attributes. A content past the size limit
// (ulimit -f) is "File too large", the old file kept and nothing left beside it, the program
// not ended. The cases that need another user run as nobody.
#include "platform/sys/FileReplacement.h"
#include "platform/sys/Registry.h"

#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace plat {
namespace {

constexpr uid_t kNobody = 65534;

struct stat statusOf(const std::string& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class UsersFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the cases of another user need the tests to run as root";
        // Others may pass through the scratch folder to the cases' folders.
        ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    }
    std::string file(const std::string& name) const { return m_folder.file(name); }
    // A folder of that mode and a file in it: its owners, mode and content "old".
    std::string makeFile(const std::string& folder, mode_t folderMode, const std::string& name, uid_t owner, gid_t group,
                         mode_t mode)
    {
        std::filesystem::create_directories(file(folder));
        EXPECT_EQ(::chmod(file(folder).c_str(), folderMode), 0);
        const std::string path = file(folder + "/" + name);
        std::ofstream(path) << "old";
        EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }

    vn::testing::ScratchFolder m_folder{"users-files"};
};

TEST_F(UsersFiles, AFileTheUserMayWriteButNotReplaceIsWrittenInPlace)
{
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a folder the user may not write", makeFile("closed", 0755, "own.txt", kNobody, kNobody, 0644)},
        {"a sticky folder of another user", makeFile("sticky", 01777, "theirs.txt", 0, 0, 0666)},
        {"a file of another owner (root:nogroup 0664)", makeFile("open", 0777, "shared.txt", 0, kNobody, 0664)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const struct stat before = statusOf(each.path);
        vn::testing::ChildSetting nobody;
        nobody.unprivileged = true;
        const int status = vn::testing::runInChild(nobody, [&] {
            std::string reason;
            if (!replaceFile(each.path, "new", reason)) {
                std::fprintf(stderr, "%s\n", reason.c_str());
                return 1;
            }
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(vn::test::readFile(each.path), "new");
        const struct stat after = statusOf(each.path);
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced, not written in place";
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(namesIn(std::filesystem::path(each.path).parent_path().string()).size(), 1u);
    }
}

TEST_F(UsersFiles, AFileMountedInItsPlaceIsWrittenInPlace)
{
    const std::string source = makeFile("mounts", 0755, "source.txt", 0, 0, 0644);
    const std::string target = makeFile("mounts", 0755, "target.txt", 0, 0, 0644);
    const int status = vn::testing::runInChild({}, [&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return vn::testing::childCannotStart;
        std::string reason;
        if (!replaceFile(target, "new", reason)) {
            std::fprintf(stderr, "%s\n", reason.c_str());
            return 1;
        }
        return 0;
    });
    if (status == vn::testing::childCannotStart)
        GTEST_SKIP() << "no bind mount may be made here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(vn::test::readFile(source), "new") << "the mounted file was not written";
    EXPECT_EQ(vn::test::readFile(target), "old");
}

TEST_F(UsersFiles, TheRegistryInAFolderItsUserMayNotWriteIsWrittenInPlace)
{
    const std::string path = file("closed/registry.vnreg");
    std::filesystem::create_directories(file("closed"));
    {
        Registry registry(path);
        ASSERT_EQ(registry.setDword(RegistryKey::localMachine, "Level", 1), RegistryResult::success);
    }
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(file("closed").c_str(), 0755), 0);
    const ino_t before = statusOf(path).st_ino;
    vn::testing::ChildSetting nobody;
    nobody.unprivileged = true;
    nobody.errorsPath = file("errors.txt");
    const int status = vn::testing::runInChild(nobody, [&] {
        Registry registry(path);
        return registry.setDword(RegistryKey::localMachine, "Level", 2) == RegistryResult::success ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << vn::test::readFile(file("errors.txt"));
    EXPECT_EQ(statusOf(path).st_ino, before);
    Registry reader(path);
    uint8_t bytes[4] = {};
    uint32_t size = 4;
    ASSERT_EQ(reader.queryValue(RegistryKey::localMachine, "Level", nullptr, bytes, &size), RegistryResult::success);
    EXPECT_EQ(bytes[0], 2);
}

// An access list entry for nobody (user:nobody:rw-) and an extended attribute (user.note) stay
// with the new version, and nobody may still write it.
TEST_F(UsersFiles, AReplacedFileKeepsItsAccessListAndExtendedAttributes)
{
    const std::string path = makeFile("kept", 0755, "file.txt", 0, 0, 0664);
    // The access list as the system stores it: version 2, then (tag, permissions, id) entries.
    auto entry = [](uint16_t tag, uint16_t permissions, uint32_t id) {
        std::string bytes(8, '\0');
        bytes[0] = char(tag), bytes[1] = char(tag >> 8), bytes[2] = char(permissions), bytes[3] = char(permissions >> 8);
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = char(id >> (8 * i));
        return bytes;
    };
    const std::string acl = std::string("\x02\0\0\0", 4) + entry(0x01, 6, ~0u) + entry(0x02, 6, kNobody) + entry(0x04, 4, ~0u)
        + entry(0x10, 6, ~0u) + entry(0x20, 4, ~0u);
    if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0
        || ::setxattr(path.c_str(), "user.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the file system keeps no access lists or extended attributes here";
    const ino_t before = statusOf(path).st_ino;
    std::string reason;
    ASSERT_TRUE(replaceFile(path, "new", reason)) << reason;
    EXPECT_NE(statusOf(path).st_ino, before) << "a file whose attributes can be kept is replaced whole";
    char value[256];
    const ssize_t noteSize = ::getxattr(path.c_str(), "user.note", value, sizeof value);
    EXPECT_EQ(std::string(value, std::size_t(std::max<ssize_t>(noteSize, 0))), "kept");
    const ssize_t aclSize = ::getxattr(path.c_str(), "system.posix_acl_access", value, sizeof value);
    EXPECT_EQ(std::string(value, std::size_t(std::max<ssize_t>(aclSize, 0))), acl);
    vn::testing::ChildSetting nobody;
    nobody.unprivileged = true;
    EXPECT_EQ(vn::testing::runInChild(nobody, [&] {
                  const int appended = ::open(path.c_str(), O_WRONLY | O_APPEND);
                  return appended >= 0 && ::write(appended, "!", 1) == 1 ? 0 : 1;
              }),
              0)
        << "nobody's entry was lost";
    EXPECT_EQ(vn::test::readFile(path), "new!");
}

TEST_F(UsersFiles, AContentPastTheSizeLimitIsTooLargeAndTheOldFileStays)
{
    const std::string path = makeFile("limited", 0755, "file.txt", 0, 0, 0644);
    vn::testing::ChildSetting setting;
    const int status = vn::testing::runInChild(setting, [&] {
        const struct rlimit limit = {1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return vn::testing::childCannotStart;
        std::string reason;
        if (replaceFile(path, std::string(2000, 'x'), reason))
            return 1;
        return reason == "File too large" ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "killed, replaced, or another reason";
    EXPECT_EQ(vn::test::readFile(path), "old");
    EXPECT_EQ(namesIn(file("limited")), std::vector<std::string>{"file.txt"});
}

} // namespace
} // namespace plat
