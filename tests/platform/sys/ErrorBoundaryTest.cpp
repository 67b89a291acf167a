// The error boundary: every kind of failure stops there, answered by its text or swallowed
// with a line in the fatal log.
#include "platform/sys/ErrorBoundary.h"
#include "platform/sys/FatalLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace plat {
namespace {

// A failure of the system's own kind: a standard exception whose what() is its description.
class OwnFailure : public std::exception {
public:
    const char* what() const noexcept override { return "Undefined Supplier"; }
};

struct Thrower {
    const char* kind;
    void (*raise)();
    const char* text;
};

const Thrower throwers[] = {
    {"own", [] { throw OwnFailure(); }, "Undefined Supplier"},
    {"standard", [] { throw std::out_of_range("index 9"); }, "index 9"},
    {"foreign", [] { throw 42; }, "Unknown failure"},
};

TEST(ErrorBoundary, GuardedAnswersTheBodyOrTheFailuresText)
{
    EXPECT_EQ(guarded([] { return 5; }, [](const std::string&) { return -1; }), 5);
    for (const auto& thrower : throwers) {
        std::string seen;
        int answer = guarded([&] { thrower.raise(); return 5; }, [&](const std::string& text) {
            seen = text;
            return -1;
        });
        EXPECT_EQ(answer, -1) << thrower.kind;
        EXPECT_EQ(seen, thrower.text) << thrower.kind;
    }
}

// The fatal log in a file of the test's own, put back afterwards.
class SwallowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = (std::filesystem::temp_directory_path() / ("boundary-" + std::to_string(getpid()) + ".lst")).string();
        const char* old = std::getenv("VN_FATAL_LOG");
        m_old = old ? old : "";
        setenv("VN_FATAL_LOG", m_path.c_str(), 1);
        restartFatalLogForTest();
    }
    void TearDown() override
    {
        if (m_old.empty())
            unsetenv("VN_FATAL_LOG");
        else
            setenv("VN_FATAL_LOG", m_old.c_str(), 1);
        restartFatalLogForTest();
        std::filesystem::remove(m_path);
    }
    std::string log() const
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::string m_path;
    std::string m_old;
};

TEST_F(SwallowTest, ASwallowedFailureLeavesItsLineInTheFatalLog)
{
    EXPECT_TRUE(swallowFailure([] {}));
    EXPECT_EQ(swallowFailure(-1, [] { return 3; }), 3);
    EXPECT_EQ(log(), "");
    for (const auto& thrower : throwers)
        EXPECT_FALSE(swallowFailure([&] { thrower.raise(); })) << thrower.kind;
    EXPECT_EQ(swallowFailure(-1, [] { throw std::runtime_error("late"); return 3; }), -1);
    EXPECT_EQ(log(), "Undefined Supplier\r\nindex 9\r\nUnknown failure\r\nlate\r\n");
}

} // namespace
} // namespace plat
