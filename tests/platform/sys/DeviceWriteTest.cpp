// A pipe named as a file to replace is written into, and nothing of it outlives the program's
// end: the open never waits for a reader (a pipe nobody reads is refused at once, with its
// reason), a write that a reader taking nothing holds ends when the program is ending, a reader
// that went is a failure and not a signal that ends the program, and a reader that reads gets
// every byte.
#include "platform/sys/EndingWaits.h"
#include "platform/sys/FileReplacement.h"

#include "support/EndsInTime.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <future>
#include <memory>
#include <mutex>
#include <vector>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace plat {
namespace {

struct Written {
    bool replaced = false;
    std::string reason;
};

// The replacement of the path by `bytes` on a thread of its own; empty when it has not ended
// within the time.
std::shared_ptr<Written> replaceWithin(const std::string& path, std::size_t bytes, std::chrono::seconds within,
                                       std::function<void()> meanwhile = {})
{
    auto written = std::make_shared<Written>();
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([written, done, path, bytes] {
        written->replaced = replaceFile(path, std::string(bytes, 'p'), written->reason);
        done->set_value();
    }).detach();
    if (meanwhile)
        meanwhile();
    return ended.wait_for(within) == std::future_status::ready ? written : nullptr;
}

class DeviceWrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::mkfifo(m_pipe.c_str(), 0644), 0); }
    void TearDown() override { resumeWaitsForTesting(); }

    vn::testing::ScratchFolder m_folder{"device-write"};
    const std::string m_pipe = m_folder.file("pipe");
};

TEST_F(DeviceWrite, APipeNobodyReadsIsRefusedAtOnce)
{
    const std::shared_ptr<Written> written = replaceWithin(m_pipe, 100, std::chrono::seconds(10));
    ASSERT_TRUE(written) << "the open waited for a reader";
    EXPECT_FALSE(written->replaced);
    EXPECT_EQ(written->reason, "no program reads the pipe");
    struct stat status {};
    ASSERT_EQ(::stat(m_pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe was replaced";
}

TEST_F(DeviceWrite, AWriteThatAReaderHoldsEndsWhenTheProgramIsEnding)
{
    // A reader that takes nothing: more bytes than the pipe holds wait for it.
    const int reader = ::open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::shared_ptr<Written> written = replaceWithin(m_pipe, 1 << 20, std::chrono::seconds(10), [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        endWaits();
    });
    ::close(reader);
    ASSERT_TRUE(written) << "the write outlived the program's end";
    EXPECT_FALSE(written->replaced);
    EXPECT_EQ(written->reason, "the program is ending");
}

TEST_F(DeviceWrite, AReaderThatGoesIsAFailureThatEndsNothing)
{
    const int reader = ::open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The reader goes once the writer is under way (its first bytes are in the pipe), however
    // late a busy machine starts it.
    const std::shared_ptr<Written> written = replaceWithin(m_pipe, 1 << 20, std::chrono::seconds(10), [reader] {
        pollfd data{reader, POLLIN, 0};
        ::poll(&data, 1, 10000);
        ::close(reader);
    });
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->replaced);
    EXPECT_EQ(written->reason, "Broken pipe");
    sigset_t pending;
    ASSERT_EQ(::sigpending(&pending), 0);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the write left its signal behind";
}

TEST_F(DeviceWrite, AReaderThatReadsGetsEveryByte)
{
    const std::size_t size = 1 << 20;
    auto received = std::make_shared<std::size_t>(0);
    const int reader = ::open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Until every byte came, or a while: before the writer opens the pipe a read finds nothing.
    std::thread reading([reader, received, size] {
        char buffer[4096];
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (*received < size && std::chrono::steady_clock::now() < until) {
            const ssize_t got = ::read(reader, buffer, sizeof buffer);
            if (got > 0)
                *received += std::size_t(got);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const std::shared_ptr<Written> written = replaceWithin(m_pipe, size, std::chrono::seconds(20));
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->replaced) << written->reason;
    reading.join();
    ::close(reader);
    EXPECT_EQ(*received, size);
}

// A caller that must not wait (the user-interface thread) hands what a reader taking nothing
// holds to the writing thread: the call answers at once, a next write into that pipe is refused
// while the rest waits, and the program's end ends the rest, its failure told through the caller's
// callback.
TEST_F(DeviceWrite, ACallerThatMustNotWaitHandsTheRestOn)
{
    const int reader = ::open(m_pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    struct Told {
        std::mutex mutex;
        std::vector<std::string> reasons;
    };
    auto told = std::make_shared<Told>();
    ReplaceOptions options;
    options.laterFailure = [told](const std::string& reason) {
        std::lock_guard lock(told->mutex);
        told->reasons.push_back(reason);
    };
    std::string reason;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(replaceFile(m_pipe, std::string(1 << 20, 'p'), reason, options)) << reason;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the caller waited";
    EXPECT_FALSE(replaceFile(m_pipe, "next", reason, options));
    EXPECT_EQ(reason, "the last write still waits for the reader");
    endWaits();
    for (int look = 0; look < 1000; ++look) {
        {
            std::lock_guard lock(told->mutex);
            if (!told->reasons.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(reader);
    std::lock_guard lock(told->mutex);
    EXPECT_EQ(told->reasons, std::vector<std::string>{"the program is ending"});
}

} // namespace
} // namespace plat
