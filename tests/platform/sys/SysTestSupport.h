#pragma once
// Helpers shared by the tests of platform/sys.
#include "platform/sys/Clock.h"
#include "platform/sys/Waitable.h"

#include <gtest/gtest.h>
#include <thread>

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

} // namespace plat::test
