// Named manual-reset events between processes. The test program starts copies of itself with
// VN_SYS_TEST_EVENT_ACTION set; such a copy does its one action on the named event before any
// test would run, and ends with a status that tells how it went.
#include "platform/sys/Thread.h"
#include "platform/sys/Waitable.h"

#include "platform/sys/SysTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace plat;

namespace {

// Polls for a named event in real time; null after ten seconds.
Handle openWhenThere(const std::string& name)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        if (Handle handle = openEvent(name))
            return handle;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

int childAction()
{
    const char* action = std::getenv("VN_SYS_TEST_EVENT_ACTION");
    const char* name = std::getenv("VN_SYS_TEST_EVENT_NAME");
    if (!action || !name)
        return 0;
    const std::string what = action;
    if (what == "set" || what == "pulse") {
        Handle event = openEvent(name);
        if (!event)
            std::_Exit(3);
        bool done = what == "set" ? setEvent(event) : pulseEvent(event);
        closeHandle(event);
        std::_Exit(done ? 0 : 4);
    }
    if (what == "create-set-wait") {
        Event mine(ResetMode::manual, false, name);
        mine.set();
        Handle release = openWhenThere(std::string(name) + ".release");
        if (!release || waitForObject(release, 10000) != WaitStatus::signalled)
            std::_Exit(5);
        std::_Exit(0); // without closing the event, as a process that dies would
    }
    std::_Exit(6);
}

[[maybe_unused]] const int s_childAction = childAction();

class Child {
public:
    Child(const std::string& action, const std::string& name)
    {
        std::vector<std::string> variables = {"VN_SYS_TEST_EVENT_ACTION=" + action, "VN_SYS_TEST_EVENT_NAME=" + name};
        std::vector<char*> environment;
        for (char** e = environ; *e; ++e)
            environment.push_back(*e);
        for (auto& v : variables)
            environment.push_back(v.data());
        environment.push_back(nullptr);
        char program[] = "/proc/self/exe";
        char* arguments[] = {program, nullptr};
        m_started = ::posix_spawn(&m_pid, program, nullptr, nullptr, arguments, environment.data()) == 0;
    }

    // The child's exit status, -1 when it did not start or end normally.
    int finish()
    {
        int status = 0;
        if (!m_started || ::waitpid(m_pid, &status, 0) != m_pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    pid_t m_pid = 0;
    bool m_started = false;
};

std::string uniqueName(const char* what)
{
    return "vn-systest-" + std::to_string(::getpid()) + "-" + what;
}

} // namespace

TEST(SharedEvent, AnotherProcessSetsTheEvent)
{
    const std::string name = uniqueName("set");
    Event event(ResetMode::manual, false, name);
    Child child("set", name);
    EXPECT_EQ(event.wait(10000), WaitStatus::signalled);
    EXPECT_EQ(child.finish(), 0);
    EXPECT_EQ(event.wait(0), WaitStatus::signalled) << "a set stays";
}

TEST(SharedEvent, PulseOfAnotherProcessReleasesAWaitAny)
{
    const std::string name = uniqueName("pulse");
    Event wake(ResetMode::automatic, false);
    Event watched(ResetMode::manual, false, name);
    Handle handles[] = {wake.handle(), watched.handle()};
    WaitAnyResult result;
    Thread waiter([&] { result = waitForAny(handles, 10000); });
    plat::test::waitForWaiters(watched.handle(), 1);
    Child child("pulse", name);
    waiter.join();
    EXPECT_EQ(child.finish(), 0);
    EXPECT_EQ(result.status, WaitStatus::signalled);
    EXPECT_EQ(result.index, 1u);
    EXPECT_EQ(watched.wait(0), WaitStatus::timeout) << "a pulse leaves the event unsignalled";
}

TEST(SharedEvent, NameLivesWhileAnyProcessHoldsIt)
{
    const std::string name = uniqueName("life");
    Child child("create-set-wait", name);
    Handle event = openWhenThere(name);
    ASSERT_TRUE(event);
    EXPECT_EQ(waitForObject(event, 10000), WaitStatus::signalled) << "the child's set is seen";
    Event release(ResetMode::manual, true, name + ".release");
    EXPECT_EQ(child.finish(), 0);
    // The child has gone; this process still holds the event, so it keeps its state.
    Handle again = openEvent(name);
    EXPECT_TRUE(again);
    EXPECT_EQ(waitForObject(again, 0), WaitStatus::signalled);
    closeHandle(again);
    closeHandle(event);
    EXPECT_FALSE(openEvent(name)) << "no process holds it any more";
}

TEST(SharedEvent, TheLastHoldersExitRemovesTheName)
{
    const std::string name = uniqueName("exit");
    Child child("create-set-wait", name);
    Handle event = openWhenThere(name);
    ASSERT_TRUE(event);
    EXPECT_EQ(waitForObject(event, 10000), WaitStatus::signalled);
    closeHandle(event);
    Handle held = openEvent(name);
    EXPECT_TRUE(held) << "the child still holds it";
    closeHandle(held);
    {
        Event release(ResetMode::manual, true, name + ".release");
        EXPECT_EQ(child.finish(), 0) << "the child ends without closing its handle";
    }
    EXPECT_FALSE(openEvent(name)) << "its last holder has ended";
    Event fresh(ResetMode::manual, false, name);
    EXPECT_EQ(fresh.wait(0), WaitStatus::timeout) << "a new event of the name starts afresh";
}

TEST(SharedEvent, AutoResetNamedEventStaysInItsProcess)
{
    const std::string name = uniqueName("auto");
    Event event(ResetMode::automatic, false, name);
    Child child("set", name);
    EXPECT_EQ(child.finish(), 3) << "the child finds no such event";
}
