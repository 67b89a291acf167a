// A registry change kept while another process holds the lock (a stopped program) is given up at
// once when the program is asked to end (a quit request: Ctrl+C, kill, a hang-up) or is due to
// end (the exit timer of VN_EXIT_AFTER_MS), however long the store's wait for the lock could
// last otherwise: one line says so, and the registry stays as it was.
#include "platform/gui/ExitDeadline.h"
#include "platform/gui/QuitRequest.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/Registry.h"

#include "support/ChildProcess.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace plat {
namespace {

namespace fs = std::filesystem;

struct EndingCase {
    const char* name;
    // Starts the program's end; what it answers lives until the write has returned.
    std::function<std::shared_ptr<void>()> end;
};

TEST(RegistryLockWait, EndsAtOnceWhenTheProgramEnds)
{
    char pattern[] = "/tmp/vnregwaitXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string path = folder + "/registry.vnreg";
    {
        Registry registry(path);
        ASSERT_EQ(registry.setDword(RegistryKey::localMachine, "Level", 7), RegistryResult::success);
    }
    const std::string before = vn::test::readFile(path);
    const EndingCase cases[] = {
        {"a quit request", [] { requestQuit(); return std::shared_ptr<void>(); }},
        {"the exit time", [] { return std::shared_ptr<void>(std::make_shared<ExitDeadline>(1)); }},
    };
    for (const EndingCase& test : cases) {
        SCOPED_TRACE(test.name);
        vn::testing::FileLockHolder holder(path + ".lock");
        ASSERT_TRUE(holder.held());
        vn::testing::ChildSetting setting;
        setting.errorsPath = folder + "/errors.txt";
        // In a process of its own: the end of a program stays there.
        const int status = vn::testing::runInChild(setting, [&] {
            ::alarm(60); // a wait the end does not cut fails the case instead of lasting ten minutes
            // A program that is not ending yet, whatever the tests before this one in the
            // process ended (a closed main window ends the waits too).
            resumeWaitsForTesting();
            RegistryFile::setLockWaitForTesting(std::chrono::minutes(10));
            auto registry = std::make_unique<Registry>(path);
            // Kept for the lock, after one short wait; the store's thread waits for it meanwhile.
            if (registry->setDword(RegistryKey::localMachine, "Level", 8) != RegistryResult::success)
                return 1;
            std::shared_ptr<void> ending = test.end();
            // The end ends that wait: the store goes at once, the change given up.
            registry.reset();
            return 0;
        });
        EXPECT_EQ(status, 0) << "the change was not kept (-1: the wait still went on a minute later)";
        EXPECT_EQ(vn::test::readFile(setting.errorsPath),
                  "registry: " + path + " is locked by another program: the changes wait for it\n"
                  "registry: cannot write " + path + ": the registry is locked by another program, and this one is ending\n");
        EXPECT_EQ(vn::test::readFile(path), before);
    }
    fs::remove_all(folder);
}

} // namespace
} // namespace plat
