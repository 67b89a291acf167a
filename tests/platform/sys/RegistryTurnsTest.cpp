// Writers of one registry at once: eight of them, each writing again as soon as it wrote (each a
// store of its own, as eight programs are), take their turns, so that none is refused for lack of
// the lock when the lock is merely busy; and a registry that cannot be written says why once for
// each reason, however many changes are refused and written meanwhile.
#include "platform/sys/Registry.h"

#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace plat {
namespace {

uint32_t dwordOf(Registry& registry, const std::string& name)
{
    uint8_t bytes[4] = {};
    uint32_t size = 4;
    if (registry.queryValue(RegistryKey::localMachine, name, nullptr, bytes, &size) != RegistryResult::success)
        return 0;
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

TEST(RegistryTurns, EightWritersAtOnceAllWriteEveryChange)
{
    const vn::testing::ScratchFolder folder("registry-turns");
    const std::string path = folder.file("registry.vnreg");
    constexpr int kWriters = 8;
    // Longer than the lock is waited for: a writer kept from its turn that long is refused.
    const auto writing = RegistryFile::lockWait + std::chrono::milliseconds(1500);
    std::atomic<int> refused{0};
    std::vector<uint32_t> last(kWriters, 0);
    std::vector<std::thread> writers;
    const auto until = std::chrono::steady_clock::now() + writing;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            Registry registry(path);
            const std::string name = "Writer " + std::to_string(writer);
            for (uint32_t change = 1; std::chrono::steady_clock::now() < until; ++change) {
                if (registry.setDword(RegistryKey::localMachine, name, change) != RegistryResult::success)
                    ++refused;
                else
                    last[writer] = change;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(refused.load(), 0) << "changes refused while the lock was merely busy";
    Registry reader(path);
    for (int writer = 0; writer < kWriters; ++writer) {
        EXPECT_GT(last[writer], 0u) << "writer " << writer << " never had its turn";
        EXPECT_EQ(dwordOf(reader, "Writer " + std::to_string(writer)), last[writer]) << "writer " << writer;
    }
}

TEST(RegistryWriteFailure, TheReasonIsToldOnceWhateverIsWrittenBetween)
{
    const vn::testing::ScratchFolder folder("registry-unwritable");
    const std::string path = folder.file("registry.vnreg");
    vn::testing::ChildSetting setting;
    setting.errorsPath = folder.file("errors.txt");
    const int status = vn::testing::runInChild(setting, [&] {
        Registry registry(path);
        int refused = 0;
        if (registry.setDword(RegistryKey::localMachine, "Level", 1) != RegistryResult::success)
            return 1;
        // Nobody may write it now: every change is refused, as long as it stays so.
        ::chmod(path.c_str(), 0444);
        for (uint32_t change = 2; change < 200; ++change)
            refused += registry.setDword(RegistryKey::localMachine, "Level", change) == RegistryResult::cannotWrite;
        ::chmod(path.c_str(), 0644);
        if (registry.setDword(RegistryKey::localMachine, "Level", 300) != RegistryResult::success)
            return 2;
        ::chmod(path.c_str(), 0444);
        for (uint32_t change = 301; change < 310; ++change)
            refused += registry.setDword(RegistryKey::localMachine, "Level", change) == RegistryResult::cannotWrite;
        return refused == 198 + 9 ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    const std::string line = "registry: cannot write " + path + ": Permission denied\n";
    EXPECT_EQ(vn::test::readFile(setting.errorsPath), line);
}

// Another program holds the lock (as `flock FILE.lock sleep 300` does): it costs one short wait,
// never one per change. The changes are kept (each read sees them), said once, and written by the
// store's thread once the lock is free.
TEST(RegistryHeldLock, ChangesAreKeptAndWrittenOnceTheLockIsFree)
{
    const vn::testing::ScratchFolder folder("registry-held");
    const std::string path = folder.file("registry.vnreg");
    {
        Registry registry(path);
        ASSERT_EQ(registry.setDword(RegistryKey::localMachine, "Level", 0), RegistryResult::success);
    }
    vn::testing::ChildSetting setting;
    setting.errorsPath = folder.file("errors.txt");
    const int status = vn::testing::runInChild(setting, [&] {
        auto holder = std::make_unique<vn::testing::FileLockHolder>(path + ".lock");
        if (!holder->held())
            return vn::testing::childCannotStart;
        Registry registry(path);
        const auto start = std::chrono::steady_clock::now();
        for (uint32_t change = 1; change <= 200; ++change)
            if (registry.setDword(RegistryKey::localMachine, "Level", change) != RegistryResult::success)
                return 1;
        if (std::chrono::steady_clock::now() - start > RegistryFile::lockWait / 2)
            return 2; // a wait per change
        if (dwordOf(registry, "Level") != 200)
            return 3;
        if (Registry other(path); dwordOf(other, "Level") != 0)
            return 4; // written while the lock was held
        holder.reset();
        for (int look = 0; look < 1000; ++look) {
            if (Registry other(path); dwordOf(other, "Level") == 200)
                return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 5;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(vn::test::readFile(setting.errorsPath),
              "registry: " + path + " is locked by another program: the changes wait for it\n");
}

} // namespace
} // namespace plat
