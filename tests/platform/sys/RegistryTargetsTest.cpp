// What the registry's path names decides what the store may do with it. A FIFO, a socket or a
// device (/dev/zero) is refused by its kind, for reads and writes, and nothing is made beside it
// (no lock file, no queue file); a file larger than any registry (a 100 GB sparse file named by
// mistake) is refused and left where it is, never renamed aside as damaged. A registry written
// in place (a file with two names) is never taken for a damaged one by a reader beside its
// writer.
#include "platform/sys/Registry.h"

#include "support/ChildProcess.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"
#include "support/SocketFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Reads a value and writes one in a child of its own, standard error kept; answers what each
// answered.
struct Outcome {
    int read = 0;    // the result's low byte (an exit status)
    int written = 0;
    std::string errors;
};

int statusOf(RegistryResult result) { return int(result) & 0xFF; }

Outcome useRegistry(const std::string& path, const std::string& errorsPath)
{
    Outcome outcome;
    for (bool write : {false, true}) {
        vn::testing::ChildSetting setting;
        setting.errorsPath = errorsPath;
        const int status = vn::testing::runInChild(setting, [&] {
            ::alarm(60);
            Registry registry(path);
            if (write)
                return statusOf(registry.setDword(RegistryKey::localMachine, "Written", 9));
            RegistryValue value;
            return statusOf(registry.queryValue(RegistryKey::localMachine, "Level", value));
        });
        (write ? outcome.written : outcome.read) = status;
        outcome.errors += vn::test::readFile(errorsPath);
    }
    return outcome;
}

TEST(RegistryTargets, WhatIsNoRegularFileIsRefusedByItsKindAndNothingIsMadeBesideIt)
{
    const vn::testing::ScratchFolder folder("registry-targets");
    const std::string errorsPath = folder.file("errors.txt");
    fs::create_directories(folder.file("cases"));
    ASSERT_TRUE(vn::test::makeSocketFile(folder.file("cases/socket.vnreg"))) << "no socket can be made here";
    ASSERT_EQ(::mkfifo(folder.file("cases/fifo.vnreg").c_str(), 0644), 0);
    const struct {
        const char* what;
        std::string path;
        std::string reason;
    } cases[] = {
        {"a FIFO", folder.file("cases/fifo.vnreg"), "not a regular file (a FIFO)"},
        {"a socket", folder.file("cases/socket.vnreg"), "not a regular file (a socket)"},
        {"a device", "/dev/zero", "not a regular file (a device)"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string besideFolder = fs::path(each.path).parent_path().string();
        const std::set<std::string> before = namesIn(besideFolder);
        const Outcome outcome = useRegistry(each.path, errorsPath);
        EXPECT_EQ(outcome.read, statusOf(RegistryResult::cannotRead));
        EXPECT_EQ(outcome.written, statusOf(RegistryResult::cannotWrite));
        EXPECT_EQ(outcome.errors, "registry: cannot read " + each.path + ": " + each.reason + "\nregistry: cannot write "
                                      + each.path + ": " + each.reason + "\n");
        EXPECT_EQ(namesIn(besideFolder), before) << "something was made beside it";
        EXPECT_FALSE(fs::exists(each.path + ".lock"));
        EXPECT_FALSE(fs::exists(each.path + ".queue.lock"));
    }
}

TEST(RegistryTargets, AFileLargerThanAnyRegistryIsRefusedAndLeftWhereItIs)
{
    const vn::testing::ScratchFolder folder("registry-large");
    const std::string path = folder.file("large.vnreg");
    { std::ofstream(path) << "VNRG"; }
    fs::resize_file(path, uint64_t(100) << 30); // sparse
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const std::set<std::string> namesBefore = namesIn(folder.path().string());
    const Outcome outcome = useRegistry(path, folder.file("errors.txt"));
    const std::string reason = "larger than " + std::to_string(registryLimits::maxFileSize) + " bytes, no registry";
    EXPECT_EQ(outcome.read, statusOf(RegistryResult::cannotRead));
    EXPECT_EQ(outcome.written, statusOf(RegistryResult::cannotWrite));
    EXPECT_EQ(outcome.errors,
              "registry: cannot read " + path + ": " + reason + "\nregistry: cannot write " + path + ": " + reason + "\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0) << "the file was moved";
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    std::set<std::string> namesAfter = namesIn(folder.path().string());
    namesAfter.erase("errors.txt");
    EXPECT_EQ(namesAfter, namesBefore) << "set aside, or something made beside it";
}

// The text a writer's round writes: its letter and its size tell the round (round 0 is the
// first registry's).
char fillerLetter(int round) { return round == 0 ? 'z' : char('a' + round % 26); }
std::size_t fillerSize(int round) { return 50000 + std::size_t(round % 7) * 1000; }

// Whether a text value is one round's whole text: one letter throughout, of a size that round
// (or one 182 rounds apart, which writes the same) has, with its ending zero.
bool wholeFiller(const std::vector<uint8_t>& data)
{
    if (data.size() < 2 || data.back() != 0)
        return false;
    const uint8_t letter = data.front();
    if (!std::all_of(data.begin(), data.end() - 1, [&](uint8_t c) { return c == letter; }))
        return false;
    for (int round = 0; round <= 26 * 7; ++round)
        if (uint8_t(fillerLetter(round)) == letter && fillerSize(round) + 1 == data.size())
            return true;
    return false;
}

// A writer changes a registry with two names (written in place) again and again while another
// store reads it, 1,000 rounds: the reader always reads a whole registry, never a damaged one.
TEST(RegistryTargets, AReaderBesideAWriterInPlaceNeverTakesItForDamaged)
{
    const vn::testing::ScratchFolder folder("registry-in-place");
    const std::string path = folder.file("registry.vnreg");
    {
        Registry first(path);
        ASSERT_EQ(first.setDword(RegistryKey::localMachine, "Level", 0), RegistryResult::success);
        // A value of some size, so that a write in place takes a while.
        ASSERT_EQ(first.setText(RegistryKey::localMachine, "Filler", std::string(fillerSize(0), fillerLetter(0))), RegistryResult::success);
    }
    ASSERT_EQ(::link(path.c_str(), folder.file("second-name.vnreg").c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    constexpr int kRounds = 1000;
    vn::testing::ChildSetting setting;
    setting.errorsPath = folder.file("errors.txt");
    const int status = vn::testing::runInChild(setting, [&] {
        ::alarm(300);
        std::atomic<bool> written{false};
        std::atomic<int> failures{0};
        std::thread writer([&] {
            Registry registry(path);
            for (int round = 1; round <= kRounds; ++round) {
                // Sizes that differ: a reader in the middle of a write would see a mix.
                const std::string filler(fillerSize(round), fillerLetter(round));
                if (registry.setText(RegistryKey::localMachine, "Filler", filler) != RegistryResult::success)
                    ++failures;
            }
            written = true;
        });
        int reads = 0;
        while (!written || reads < kRounds) {
            Registry reader(path);
            RegistryValue value;
            if (reader.queryValue(RegistryKey::localMachine, "Filler", value) != RegistryResult::success
                || value.data.empty() || !wholeFiller(value.data)) {
                ++failures;
            }
            ++reads;
        }
        writer.join();
        std::fprintf(stderr, "reads %d\n", reads);
        return failures.load() == 0 ? 0 : 1;
    });
    const std::string errors = vn::test::readFile(folder.file("errors.txt"));
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(errors.find("damaged"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("registry:"), std::string::npos) << errors;
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced, not written in place";
    EXPECT_EQ(after.st_nlink, 2u);
    Registry check(folder.file("second-name.vnreg"));
    RegistryValue filler;
    ASSERT_EQ(check.queryValue(RegistryKey::localMachine, "Filler", filler), RegistryResult::success);
    EXPECT_EQ(filler.data.size(), fillerSize(kRounds) + 1) << "the second name shows the last write";
    EXPECT_TRUE(wholeFiller(filler.data));
}

} // namespace
} // namespace plat
