#pragma once
// Helpers shared by the tests of platform/sys.
#include "platform/sys/Clock.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/Waitable.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace plat::test {

// Blocks (in real time) until the given number of threads wait on the object.
inline void waitForWaiters(Handle object, std::size_t count)
{
    while (waitingThreadCount(object) < count)
        std::this_thread::yield();
}

// Runs a test on the test clock and turns it off again afterwards.
class TestClockFixture : public ::testing::Test {
protected:
    void SetUp() override { TestClock::enable(1000); }
    void TearDown() override { TestClock::disable(); }
};

// Drive folders C: and D: in a fresh temporary folder; the environment and the current
// directory are put back afterwards.
class DriveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "platsys-paths-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_top = pattern;
        m_c = m_top + "/c";
        m_d = m_top + "/d";
        std::filesystem::create_directories(m_c);
        std::filesystem::create_directories(m_d + "/work");
        saveVariable("VN_DRIVE_C");
        saveVariable("VN_DRIVE_D");
        saveVariable("VN_DRIVE_E");
        saveVariable("XDG_DATA_HOME");
        ::setenv("VN_DRIVE_C", m_c.c_str(), 1);
        ::setenv("VN_DRIVE_D", (m_d + "/").c_str(), 1);
        m_savedDirectory = currentDirectory();
    }

    void TearDown() override
    {
        setCurrentDirectory(m_savedDirectory);
        for (auto& [name, value] : m_savedVariables) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::filesystem::remove_all(m_top);
    }

    void saveVariable(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        m_savedVariables.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::string m_top, m_c, m_d, m_savedDirectory;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_savedVariables;
};

} // namespace plat::test
