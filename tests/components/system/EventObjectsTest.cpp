// Named event objects: a pulse, from this process or another one, wakes the source's worker,
// whose signal is emitted on the user-interface thread at the next idle pass, once per pulse.
// Workers are stopped and replaced without waiting on a lock, also when a queued command
// destroys the source while its worker is handing over a signal.
//
// The test program starts copies of itself with VN_SYSTEM_TEST_PULSE set to an event name:
// such a copy pulses that event before any test would run and ends.
#include "SystemTestSupport.h"

#include "components/system/EventObjects.h"
#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/Waitable.h"
#include "tokens/IdeTokens.h"

#include <atomic>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace system_test {
namespace {

int pulseFromChild()
{
    const char* name = std::getenv("VN_SYSTEM_TEST_PULSE");
    if (!name)
        return 0;
    const plat::Handle event = plat::openEvent(name);
    std::_Exit(event && plat::pulseEvent(event) ? 0 : 3);
}

[[maybe_unused]] const int s_pulseFromChild = pulseFromChild();

// Pulses the named event from another process; answers its exit status (-1 when it failed to run).
int pulseInAnotherProcess(const std::string& name)
{
    std::vector<std::string> variables{"VN_SYSTEM_TEST_PULSE=" + name};
    std::vector<char*> environment;
    for (char** each = environ; *each; ++each)
        if (std::string_view(*each).rfind("VN_SYSTEM_TEST_PULSE=", 0) != 0)
            environment.push_back(*each);
    environment.push_back(variables[0].data());
    environment.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, program, nullptr, nullptr, arguments, environment.data()) != 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Spins in real time until the condition holds; false after ten seconds.
template <class Condition>
bool eventually(Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class EventObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { getVandrel()->onIdle(); }
    void TearDown() override { getVandrel()->onIdle(); }

    // An event-object token of a name no other test uses.
    Ref<EventObjVarTk> eventToken(const char* tag = "")
    {
        static std::atomic<int> s_count{0};
        if (m_name.empty())
            m_name = "vn-system-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_count++) + tag;
        Ref<EventObjVarTk> token = makeObj<EventObjVarTk>();
        token->setText(Str(m_name.c_str()));
        EXPECT_TRUE(token->getHandle());
        return token;
    }
    static bool waiters(plat::Handle event, size_t count)
    {
        return eventually([&] { return plat::waitingThreadCount(event) == count; });
    }
    static bool posted(int count)
    {
        return eventually([&] { return getVandrel()->pendingCommandCount() >= count; });
    }
    // A source on the network, watched under the label, given the token.
    static Ref<Processor> watchedSource(SystemNetwork& network, const Ref<EventObjVarTk>& token, const char* label = "sig")
    {
        Ref<Processor> source = network.add("EventSigSource");
        network.watch(source, "sig", label);
        network.inject(source, "evObj", token);
        return source;
    }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

TEST_F(EventObjectsTest, APulseFromAnotherProcessGivesOneSignalAtTheNextIdlePass)
{
    SystemNetwork network;
    Ref<EventObjVarTk> token = eventToken();
    watchedSource(network, token);
    ASSERT_TRUE(waiters(token->getHandle(), 1));

    ASSERT_EQ(pulseInAnotherProcess(name()), 0);
    ASSERT_TRUE(posted(1));
    ASSERT_TRUE(waiters(token->getHandle(), 1)) << "the worker waits again";
    EXPECT_TRUE(network.log.take().empty()) << "nothing before the idle pass";
    getVandrel()->onIdle();
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"sig"});
    getVandrel()->onIdle();
    EXPECT_TRUE(network.log.take().empty()) << "one signal per pulse";
}

TEST_F(EventObjectsTest, OnePulseWakesEverySourceWaitingOnTheName)
{
    SystemNetwork network;
    Ref<EventObjVarTk> token = eventToken();
    watchedSource(network, token, "first");
    watchedSource(network, eventToken(), "second");   // another token, another handle, the same event
    Ref<Processor> pulser = network.add("EventPulser");
    network.inject(pulser, "evObj", eventToken());
    ASSERT_TRUE(waiters(token->getHandle(), 2));
    network.inject(pulser, "pulse", signal());
    ASSERT_TRUE(posted(2));
    ASSERT_TRUE(waiters(token->getHandle(), 2));
    getVandrel()->onIdle();
    std::vector<std::string> sent = network.log.take();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventObjectsTest, APulseWhileNoWorkerWaitsIsLost)
{
    SystemNetwork network;
    Ref<Processor> pulser = network.add("EventPulser");
    Ref<EventObjVarTk> token = eventToken();
    network.inject(pulser, "evObj", token);
    network.inject(pulser, "pulse", signal());
    watchedSource(network, token);
    ASSERT_TRUE(waiters(token->getHandle(), 1));
    getVandrel()->onIdle();
    EXPECT_TRUE(network.log.take().empty());
}

TEST_F(EventObjectsTest, TheSameTokenRestartsTheWorkerAndANameLessTokenStopsIt)
{
    SystemNetwork network;
    Ref<EventObjVarTk> token = eventToken();
    Ref<Processor> source = watchedSource(network, token);
    network.inject(source, "evObj", token);
    Ref<Processor> pulser = network.add("EventPulser");
    network.inject(pulser, "evObj", token);
    EXPECT_TRUE(refCast<EventSigSource>(source)->hasWorker());
    ASSERT_TRUE(waiters(token->getHandle(), 1)) << "one worker: the first was stopped";
    network.inject(pulser, "pulse", signal());
    ASSERT_TRUE(posted(1));
    ASSERT_TRUE(waiters(token->getHandle(), 1));
    getVandrel()->onIdle();
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"sig"});

    network.inject(source, "evObj", makeObj<EventObjVarTk>());   // an empty name: no handle
    EXPECT_FALSE(refCast<EventSigSource>(source)->hasWorker());
    EXPECT_EQ(plat::waitingThreadCount(token->getHandle()), 0u) << "no worker left on the old event";
    network.inject(pulser, "pulse", signal());
    getVandrel()->onIdle();
    EXPECT_TRUE(network.log.take().empty());
}

TEST_F(EventObjectsTest, ThePulserNeedsAToken)
{
    SystemNetwork network;
    Ref<Processor> pulser = network.add("EventPulser");
    EXPECT_THROW(network.inject(pulser, "pulse", signal()), ConcreteUndefinedExcep);
    network.inject(pulser, "evObj", makeObj<EventObjVarTk>());
    EXPECT_NO_THROW(network.inject(pulser, "pulse", signal())) << "a token without a handle: pulses ignored";
}

TEST_F(EventObjectsTest, DestroyingASourceWhileItsWorkerWaitsReturnsAtOnce)
{
    Ref<EventObjVarTk> token = eventToken();
    Ref<Processor> source = getVandrel()->createProcessor(Str("EventSigSource"), plat::WindowHandle());
    component_test::ComponentNetwork::inject(source, "evObj", token);
    ASSERT_TRUE(waiters(token->getHandle(), 1));
    source.destroySupplier();
    EXPECT_FALSE(source);
    EXPECT_EQ(plat::waitingThreadCount(token->getHandle()), 0u) << "the worker was joined";
}

TEST_F(EventObjectsTest, TheProgramsEndEndsTheWaitingWorkerAndLaterPulsesGiveNothing)
{
    SystemNetwork network;
    Ref<EventObjVarTk> token = eventToken();
    Ref<Processor> source = watchedSource(network, token);
    Ref<Processor> pulser = network.add("EventPulser");
    network.inject(pulser, "evObj", token);
    ASSERT_TRUE(waiters(token->getHandle(), 1));
    plat::endWaits();
    const bool left = waiters(token->getHandle(), 0);
    network.inject(pulser, "pulse", signal());
    getVandrel()->onIdle();
    plat::resumeWaitsForTesting();
    EXPECT_TRUE(left) << "the worker waited on after the program's end";
    EXPECT_TRUE(network.log.take().empty());
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 0);
}

TEST_F(EventObjectsTest, CommandsOfADestroyedSourceEmitNothing)
{
    SysLog log;
    Ref<EventObjVarTk> token = eventToken();
    Ref<Processor> source = getVandrel()->createProcessor(Str("EventSigSource"), plat::WindowHandle());
    Ref<SysProbe> probe = watchOutput(source, "sig", log);
    component_test::ComponentNetwork::inject(source, "evObj", token);
    ASSERT_TRUE(waiters(token->getHandle(), 1));
    plat::pulseEvent(token->getHandle());
    ASSERT_TRUE(posted(1));
    source->disconnectAll();
    source.destroySupplier();
    getVandrel()->onIdle();
    EXPECT_TRUE(log.take().empty());
}

// A queued command that pulses the event and, once the source's worker has handed over its
// signal (the queue's lock is not held while a command runs, so the worker's post goes through
// during the drain), destroys the source.
class DestroySourceCmd : public ACommand {
    VN_OBJ(DestroySourceCmd)
    void execute() override
    {
        plat::pulseEvent(event);
        sawPosted = eventually([] { return getVandrel()->pendingCommandCount() >= 1; });
        source->disconnectAll();
        source.destroySupplier();
        destroyed = true;
    }
    Ref<Processor> source;
    plat::Handle event;
    bool sawPosted = false;
    bool destroyed = false;
};

TEST_F(EventObjectsTest, ASourceDestroyedByAQueuedCommandAfterItsWorkerPostedDoesNotDeadlock)
{
    SysLog log;
    Ref<EventObjVarTk> token = eventToken();
    Ref<DestroySourceCmd> command = makeObj<DestroySourceCmd>();
    command->source = getVandrel()->createProcessor(Str("EventSigSource"), plat::WindowHandle());
    command->event = token->getHandle();
    Ref<SysProbe> probe = watchOutput(command->source, "sig", log);
    component_test::ComponentNetwork::inject(command->source, "evObj", token);
    ASSERT_TRUE(waiters(token->getHandle(), 1));
    getVandrel()->postCommand(Ref<ACommand>(command.get()));
    getVandrel()->onIdle();
    EXPECT_TRUE(command->sawPosted);
    EXPECT_TRUE(command->destroyed);
    // The worker's signal, posted during the drain, runs at the next pass and finds no output.
    ASSERT_TRUE(posted(1));
    getVandrel()->onIdle();
    EXPECT_TRUE(log.take().empty());
    EXPECT_TRUE(waiters(token->getHandle(), 0));
}

TEST_F(EventObjectsTest, AnEventLeftSignalledGivesOneSignalPerIdlePass)
{
    SystemNetwork network;
    Ref<EventObjVarTk> token = eventToken();
    watchedSource(network, token);
    ASSERT_TRUE(waiters(token->getHandle(), 1));

    plat::setEvent(token->getHandle());
    ASSERT_TRUE(posted(1));
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 1) << "the worker waits for its signal to run";
    getVandrel()->onIdle();
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"sig"});
    ASSERT_TRUE(posted(1)) << "still signalled: the next signal";
    plat::resetEvent(token->getHandle());
    getVandrel()->onIdle();
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"sig"});
    ASSERT_TRUE(waiters(token->getHandle(), 1)) << "reset: the worker waits for the event again";
    getVandrel()->onIdle();
    EXPECT_TRUE(network.log.take().empty());
}

} // namespace
} // namespace system_test
