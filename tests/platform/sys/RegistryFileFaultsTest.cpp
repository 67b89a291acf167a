// A registry file the store cannot use as it stands. Only a missing file is an empty registry:
// a file that cannot be read (no permission), a read-only file, a folder, a device or a pipe
// named as the registry is refused with one line that gives the system's reason, and stays
// byte for byte what it was (never replaced, never renamed aside); a symbolic link is read and
// written through to its target, which keeps its permissions like any registry; a lock that
// another process holds is waited for a bounded time, then the write is refused with one line.
#include "platform/sys/Registry.h"

#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

// A registry with localMachine\SOFTWARE\Acme\Level = 7 at the path.
void writeRegistry(const std::string& path)
{
    Registry registry(path);
    RegistryKey acme;
    ASSERT_EQ(registry.createKey(RegistryKey::localMachine, "SOFTWARE\\Acme", RegistryAccess::all, acme),
              RegistryResult::success);
    ASSERT_EQ(registry.setDword(acme, "Level", 7), RegistryResult::success);
}

// What the store does with the file: reads the value, or writes one.
enum class Operation { load, write };

RegistryResult operate(const std::string& path, Operation operation)
{
    Registry registry(path);
    if (operation == Operation::write)
        return registry.setDword(RegistryKey::localMachine, "Written", 9);
    RegistryKey acme;
    const RegistryResult opened = registry.openKey(RegistryKey::localMachine, "SOFTWARE\\Acme", RegistryAccess::read, acme);
    if (opened != RegistryResult::success)
        return opened;
    uint8_t bytes[4] = {};
    uint32_t size = 4;
    const RegistryResult read = registry.queryValue(acme, "Level", nullptr, bytes, &size);
    return read == RegistryResult::success && bytes[0] != 7 ? RegistryResult::invalidParameter : read;
}

struct FaultCase {
    const char* name;
    bool unprivileged;                               // as an ordinary user
    std::function<bool(const std::string& folder)> make; // turns folder/registry.vnreg into the case
    RegistryResult loaded;                           // what reading the value answers
    RegistryResult written;                          // what writing one answers
    const char* reason;                              // of the line on standard error; "" none
    bool throughLink = false;                        // registry.vnreg links to real.vnreg
    bool holdLock = false;                           // another process holds the write lock
};

bool makeRegistryWithMode(const std::string& folder, mode_t mode)
{
    writeRegistry(folder + "/registry.vnreg");
    return ::chmod((folder + "/registry.vnreg").c_str(), mode) == 0;
}

std::vector<FaultCase> faultCases()
{
    const auto replaceWith = [](std::function<bool(const std::string&)> make) {
        return [make](const std::string& folder) {
            fs::remove(folder + "/registry.vnreg");
            return make(folder + "/registry.vnreg");
        };
    };
    return {
        {"unreadable (mode 000)", true, [](const std::string& f) { return makeRegistryWithMode(f, 0); },
         RegistryResult::cannotRead, RegistryResult::cannotWrite, "Permission denied"},
        {"read-only (mode 0444)", true, [](const std::string& f) { return makeRegistryWithMode(f, 0444); },
         RegistryResult::success, RegistryResult::cannotWrite, "Permission denied"},
        // Nobody may write it: root, who could, leaves it as it is too.
        {"read-only (mode 0444), as whoever runs the test", false,
         [](const std::string& f) { return makeRegistryWithMode(f, 0444); }, RegistryResult::success,
         RegistryResult::cannotWrite, "Permission denied"},
        {"a folder", false, replaceWith([](const std::string& p) { return fs::create_directory(p); }),
         RegistryResult::cannotRead, RegistryResult::cannotWrite, "Is a directory"},
        {"a device", false, replaceWith([](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }),
         RegistryResult::cannotRead, RegistryResult::cannotWrite, "not a regular file (a device)"},
        {"a pipe", false, replaceWith([](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }),
         RegistryResult::cannotRead, RegistryResult::cannotWrite, "not a regular file (a FIFO)"},
        {"a symbolic link", false,
         [](const std::string& f) {
             fs::rename(f + "/registry.vnreg", f + "/real.vnreg");
             fs::create_symlink("real.vnreg", f + "/registry.vnreg");
             return ::chmod((f + "/real.vnreg").c_str(), 0640) == 0;
         },
         RegistryResult::success, RegistryResult::success, "", true},
        // The change is kept for the lock, said once, and given up as the store ends with the lock
        // still held, said once more: never written over the other program's turn.
        {"locked by another process", false, [](const std::string&) { return true; }, RegistryResult::success,
         RegistryResult::success, "the registry is locked by another program", false, true},
    };
}

struct Outcome {
    int status = -1;
    std::string errors;
};

class RegistryFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ordinary user reaches the folder and may make files in it: nothing but the
        // registry's own permissions keeps it from being replaced.
        ASSERT_EQ(::chmod(m_top.path().c_str(), 0755), 0);
        ASSERT_TRUE(fs::create_directory(m_folder));
        ASSERT_EQ(::chmod(m_folder.c_str(), 0777), 0);
    }

    vn::testing::ScratchFolder m_top{"vnregfaults"};
    const std::string m_folder = m_top.file("reg");
};

TEST_F(RegistryFaults, AFileThatCannotBeUsedIsRefusedWithItsReasonAndLeftAsItWas)
{
    RegistryFile::setLockWaitForTesting(std::chrono::milliseconds(200));
    const std::string path = m_folder + "/registry.vnreg";
    const std::string errorsPath = m_top.file("errors.txt");
    for (const FaultCase& test : faultCases()) {
        for (Operation operation : {Operation::load, Operation::write}) {
            SCOPED_TRACE(std::string(test.name) + (operation == Operation::load ? ", load" : ", one value written"));
            fs::remove_all(m_folder);
            ASSERT_TRUE(fs::create_directory(m_folder));
            ASSERT_EQ(::chmod(m_folder.c_str(), 0777), 0);
            writeRegistry(path);
            ASSERT_TRUE(test.make(m_folder)) << "the case cannot be made here";
            const std::string file = test.throughLink ? m_folder + "/real.vnreg" : path;
            struct stat before {};
            ASSERT_EQ(::lstat(file.c_str(), &before), 0);
            const std::string bytesBefore = S_ISREG(before.st_mode) ? vn::test::readFile(file) : "";
            std::set<std::string> namesBefore;
            for (const auto& entry : fs::directory_iterator(m_folder))
                if (entry.path().extension() != ".lock")
                    namesBefore.insert(entry.path().filename().string());

            std::unique_ptr<vn::testing::FileLockHolder> holder;
            if (test.holdLock) {
                holder = std::make_unique<vn::testing::FileLockHolder>(path + ".lock");
                ASSERT_TRUE(holder->held());
            }
            vn::testing::ChildSetting setting;
            setting.unprivileged = test.unprivileged;
            setting.errorsPath = errorsPath;
            const int status = vn::testing::runInChild(setting, [&] {
                ::alarm(60); // a store that waits for good fails the case instead of hanging
                return int(operate(path, operation)) & 0xFF;
            });
            holder.reset();
            if (status == vn::testing::childCannotStart) {
                std::printf("note: %s not tried: no ordinary user to run as here\n", test.name);
                continue;
            }
            const RegistryResult expected = operation == Operation::load ? test.loaded : test.written;
            EXPECT_EQ(status, int(expected) & 0xFF);
            const std::string verb = operation == Operation::load ? "read " : "write ";
            const std::string line = *test.reason ? "registry: cannot " + verb + path + ": " + test.reason + "\n" : "";
            if (test.holdLock && operation == Operation::write)
                EXPECT_EQ(vn::test::readFile(errorsPath),
                          "registry: " + path + " is locked by another program: the changes wait for it\n" + line);
            else
                EXPECT_EQ(vn::test::readFile(errorsPath), expected == RegistryResult::success ? "" : line);

            struct stat after {};
            if (::lstat(file.c_str(), &after) != 0) {
                ADD_FAILURE() << "the file is gone";
                continue;
            }
            EXPECT_EQ(after.st_mode, before.st_mode) << "its type and permissions changed";
            EXPECT_EQ(after.st_rdev, before.st_rdev);
            if (test.throughLink) {
                struct stat link {};
                ASSERT_EQ(::lstat(path.c_str(), &link), 0);
                EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced by a file";
                if (operation == Operation::write)
                    EXPECT_NE(vn::test::readFile(file), bytesBefore) << "the value did not reach the link's target";
                else
                    EXPECT_EQ(vn::test::readFile(file), bytesBefore);
            } else if (S_ISREG(before.st_mode)) {
                EXPECT_EQ(vn::test::readFile(file), bytesBefore) << "the file changed";
            }
            // Nothing set aside, nothing left beside; only the lock file a write makes.
            std::set<std::string> namesAfter;
            for (const auto& entry : fs::directory_iterator(m_folder))
                if (entry.path().extension() != ".lock")
                    namesAfter.insert(entry.path().filename().string());
            EXPECT_EQ(namesAfter, namesBefore);
        }
    }
    RegistryFile::setLockWaitForTesting(RegistryFile::lockWait);
}

} // namespace
} // namespace plat
