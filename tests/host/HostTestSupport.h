// The host's tests: a registry of the test's own with the fake player control registered under
// the player's class id (or nothing registered), and small project files for the fake.
#pragma once

#include "tests/support/ProgramRun.h"
#include "platform/com/TemporaryRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace host_test {

using vn::test::runCommand;

class HostRegistry : public testing::Test {
protected:
    void SetUp() override { m_registry = std::make_unique<TemporaryRegistry>(); }

    void registerFakePlayer()
    {
        ASSERT_EQ(runCommand(std::string(HOST_REGSVR) + " -s " + FAKE_PLAYER_LIBRARY), 0);
    }
    // A file in the test's folder (a project for the fake: "WIDTH HEIGHT", "no-size", ...).
    std::string writeProject(const std::string& name, const std::string& content) const
    {
        std::string path = folder() + "/" + name;
        std::ofstream(path) << content;
        return path;
    }
    const std::string& folder() const { return m_registry->folder(); }

    std::unique_ptr<TemporaryRegistry> m_registry;
};

} // namespace host_test
