// The registry's read ends with the program (its exit time, a quit signal: EndingWaits.h): once
// the program is ending, the read of a large registry file stops after its first piece and is
// refused with "the program is ending" (the store then writes nothing over it), while a registry
// of usual size is still read whole.
#include "platform/sys/EndingWaits.h"
#include "platform/sys/Registry.h"
#include "platform/sys/RegistryFile.h"
#include "platform/sys/RegularFileRead.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace plat {
namespace {

// A registry at the path holding `values` binary values of 900 KB each (none: one number).
void writeRegistry(const std::string& path, int values)
{
    Registry registry(path);
    ASSERT_EQ(registry.setDword(RegistryKey::localMachine, "Level", 7), RegistryResult::success);
    const std::vector<uint8_t> bytes(900u << 10, 0x5A);
    for (int i = 0; i < values; ++i)
        ASSERT_EQ(registry.setValue(RegistryKey::localMachine, "Block" + std::to_string(i), RegistryValueType::binary,
                                    bytes.data(), uint32_t(bytes.size())),
                  RegistryResult::success);
}

TEST(RegistryReadEnd, ALargeFileIsNotReadOnceTheProgramIsEnding)
{
    const vn::testing::ScratchFolder folder("registry-read-end");
    const std::string small = folder.file("small.vnreg");
    const std::string large = folder.file("large.vnreg");
    writeRegistry(small, 0);
    writeRegistry(large, 4);
    const auto largeSize = std::filesystem::file_size(large);
    ASSERT_GT(largeSize, 3u << 20);

    endWaits();
    RegistryTree tree;
    std::string problem;
    RegistryFile(large).load(tree, false, problem);
    const std::string largeProblem = problem;
    RegistryFile(small).load(tree, false, problem);
    const std::string smallProblem = problem;
    resumeWaitsForTesting();

    EXPECT_EQ(largeProblem, kReadEndedReason);
    EXPECT_EQ(smallProblem, "");
    EXPECT_EQ(std::filesystem::file_size(large), largeSize);
    // Read whole while the program runs.
    RegistryFile(large).load(tree, false, problem);
    EXPECT_EQ(problem, "");
}

} // namespace
} // namespace plat
