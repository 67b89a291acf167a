// The engine manager's command queue and idle routine: commands from other threads run at
// the next idle pass in posting order; a failing command is logged and the drain goes on.
#include "DataflowTestSupport.h"

#include "core/KeyStrokeCmd.h"

#include <gtest/gtest.h>

#include <thread>

using namespace dataflow_test;

namespace {

class TraceCmd : public ACommand {
    VN_OBJ(TraceCmd)
    VN_ATOM(Str, label);
    TraceCmd() = default;
    explicit TraceCmd(const char* text, bool fail = false, bool postAnother = false)
        : label(Str(text)), m_fail(fail), m_postAnother(postAnother)
    {
    }
    void execute() override
    {
        trace().push_back(label.get().c_str());
        if (m_postAnother)
            getVandrel()->postCommand(makeObj<TraceCmd>("posted during the drain"));
        if (m_fail)
            throwUndefined("command failed");
    }

private:
    bool m_fail = false;
    bool m_postAnother = false;
};

class CommandQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace().clear();
        getVandrel()->onIdle();   // nothing left over from another test
        trace().clear();
    }
};

TEST_F(CommandQueueTest, CommandsFromAnotherThreadRunAtTheNextIdleInOrder)
{
    std::thread poster([] {
        for (int i = 0; i < 50; ++i)
            getVandrel()->postCommand(makeObj<TraceCmd>(std::to_string(i).c_str()));
    });
    poster.join();
    EXPECT_TRUE(trace().empty());   // nothing runs before the idle pass
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 50);
    getVandrel()->onIdle();
    ASSERT_EQ(trace().size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(trace()[i], std::to_string(i));
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 0);
}

TEST_F(CommandQueueTest, AThrowingCommandIsLoggedAndTheDrainGoesOn)
{
    FatalLogCapture log;
    getVandrel()->postCommand(makeObj<TraceCmd>("first", true));
    getVandrel()->postCommand(makeObj<TraceCmd>("second"));
    getVandrel()->onIdle();
    EXPECT_EQ(trace(), (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(log.text().find("Undefined Supplier"), std::string::npos);
}

TEST_F(CommandQueueTest, CommandsPostedDuringTheDrainRunInTheSameDrain)
{
    getVandrel()->postCommand(makeObj<TraceCmd>("poster", false, true));
    getVandrel()->postCommand(makeObj<TraceCmd>("after"));
    getVandrel()->onIdle();
    EXPECT_EQ(trace(), (std::vector<std::string>{"poster", "after", "posted during the drain"}));
}

TEST_F(CommandQueueTest, ACommandDestroyedWhileWaitingNeverRuns)
{
    WeakRef<TraceCmd> weak;
    {
        Ref<TraceCmd> command = makeObj<TraceCmd>("destroyed");
        weak = command.get();
        getVandrel()->postCommand(command);
    }
    ASSERT_TRUE(weak);   // the queue keeps it
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 1);
    destroyObject(weak.get());
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 0);
    getVandrel()->onIdle();
    EXPECT_TRUE(trace().empty());
}

TEST_F(CommandQueueTest, KeyStrokesRepeatedWithinAMillisecondAreDropped)
{
    // The test clock goes on from the real time, so the manager's clock keeps running forward.
    plat::TestClock::enable(plat::clockNanoseconds() / 1'000'000 + 1);
    Vandrel* manager = getVandrel();
    EXPECT_TRUE(manager->keyStroke(65, 30, false, false));
    EXPECT_FALSE(manager->keyStroke(65, 30, false, false));   // the same message seen twice
    EXPECT_TRUE(manager->keyStroke(65, 30, false, true));     // the release differs
    plat::TestClock::advanceNanoseconds(999'000);
    EXPECT_FALSE(manager->keyStroke(65, 30, false, true));
    plat::TestClock::advanceNanoseconds(20'000);
    EXPECT_TRUE(manager->keyStroke(65, 30, false, true));     // past 1.0 ms: an auto-repeat
    EXPECT_TRUE(manager->keyStroke(66, 48, true, true));
    plat::TestClock::disable();

    auto container = makeObj<FakeContainer>();
    auto view = makeObj<FakeView>();
    view->name = "v";
    manager->setContainerFactory([&](plat::WindowHandle) { return Ref<ProViewContainer>(container.get()); });
    manager->registerView(view, false);
    manager->onIdle();
    std::vector<std::string> keys;
    for (const std::string& line : trace())
        if (line.find(":key") != std::string::npos)
            keys.push_back(line);
    EXPECT_EQ(keys, (std::vector<std::string>{"v:key 65 30 down", "v:key 65 30 up", "v:key 65 30 up",
                                              "v:key 66 48 ext up"}));
    manager->unregisterView(view);
    EXPECT_TRUE(manager->containers().isEmpty());
    manager->setContainerFactory(nullptr);
    manager->shutdown();   // the message window and refresh timer the view brought
}

// After hours of uptime a float count of milliseconds steps by 1 or 2 ms, so a repeat 1.02 ms
// later read as "no time passed" and was dropped; the filter keeps its 1.0 ms window then too.
TEST_F(CommandQueueTest, KeyRepeatFilterTellsAMillisecondApartHoursAfterStart)
{
    for (uint64_t hours : {5u, 30u, 1000u}) {
        SCOPED_TRACE(hours);
        plat::TestClock::enable(plat::clockNanoseconds() / 1'000'000 + hours * 3'600'000 + 1);
        Vandrel* manager = getVandrel();
        EXPECT_TRUE(manager->keyStroke(65, 31, false, false));
        plat::TestClock::advanceNanoseconds(999'000);
        EXPECT_FALSE(manager->keyStroke(65, 31, false, false)) << "0.999 ms later: the same message";
        plat::TestClock::advanceNanoseconds(21'000);
        EXPECT_TRUE(manager->keyStroke(65, 31, false, false)) << "1.02 ms after the first: a repeat";
        plat::TestClock::advanceNanoseconds(1'001'000);
        EXPECT_TRUE(manager->keyStroke(65, 31, false, false)) << "just over 1.0 ms after the last one queued";
        plat::TestClock::advanceNanoseconds(400'000);
        EXPECT_FALSE(manager->keyStroke(65, 31, false, false));
        // A stroke no other test sends, so that later ones on the real clock are not filtered.
        EXPECT_TRUE(manager->keyStroke(66, 99, true, true));
        plat::TestClock::disable();
        EXPECT_EQ(manager->pendingCommandCount(), 4);
        manager->onIdle();
    }
}

TEST_F(CommandQueueTest, IdleCatchesAnEngineExceptionForItsPassAndLogsIt)
{
    FatalLogCapture log;
    Vandrel* manager = getVandrel();
    plat::CreateParams page;
    page.style = plat::ws::visible;
    page.rect = {0, 0, 100, 100};
    plat::WindowHandle parent = plat::createWindow(page);
    ASSERT_TRUE(parent);

    auto container = makeObj<FakeContainer>();
    container->parent = parent;
    auto failing = makeObj<FakeView>();
    failing->name = "failing";
    failing->parent = parent;
    failing->throwOnIdle = true;
    auto later = makeObj<FakeView>();
    later->name = "later";
    later->parent = parent;
    auto sink = makeObj<IntSink>();
    sink->value->setDefaultToken(makeObj<IntVarTk>(8));
    later->processor = sink;
    manager->setContainerFactory([&](plat::WindowHandle) { return Ref<ProViewContainer>(container.get()); });
    manager->registerView(failing, true);
    manager->registerView(later, true);
    EXPECT_EQ(failing->container, container.get());

    manager->postCommand(makeObj<TraceCmd>("queued"));
    EXPECT_NO_THROW(manager->onIdle());
    // The link stages ran stage by stage over every view; the failing view's idle step ended
    // the pass, so the later view was not polled.
    EXPECT_EQ(trace(), (std::vector<std::string>{"queued", "failing:relink1", "later:relink1", "failing:relink2",
                                                  "later:relink2", "value:8", "failing:relink3", "later:relink3",
                                                  "failing:idle"}));
    EXPECT_NE(log.text().find("Undefined Supplier"), std::string::npos);

    // The next pass does not link again. A failure of another kind is caught and logged too.
    trace().clear();
    failing->throwOnIdle = false;
    failing->throwOtherOnIdle = true;
    EXPECT_NO_THROW(manager->onIdle());
    EXPECT_NE(log.text().find("a component's own failure"), std::string::npos);
    trace().clear();
    failing->throwOtherOnIdle = false;
    manager->onIdle();
    EXPECT_EQ(trace(), (std::vector<std::string>{"failing:idle", "later:idle"}));

    std::vector<Str> statistics = manager->dumpStatistics();
    ASSERT_GE(statistics.size(), 4u);
    EXPECT_EQ(statistics.back(), "Edit 2 views");

    manager->unregisterView(failing);
    manager->unregisterView(later);
    EXPECT_TRUE(manager->containers().isEmpty());
    manager->setContainerFactory(nullptr);
    plat::destroyWindow(parent);
}

TEST_F(CommandQueueTest, FirstIdleAfterAViewWasRegisteredMakesTheMessageWindowAndTheRefreshTimer)
{
    Vandrel* manager = getVandrel();
    manager->shutdown();
    manager->onIdle();
    EXPECT_FALSE(manager->hasRefreshTimer());   // no view yet: no window, thread or timer
    EXPECT_FALSE(manager->messageWindow());
    auto container = makeObj<FakeContainer>();
    auto view = makeObj<FakeView>();
    manager->setContainerFactory([&](plat::WindowHandle) { return Ref<ProViewContainer>(container.get()); });
    manager->registerView(view, false);
    manager->onIdle();
    ASSERT_TRUE(plat::isWindow(manager->messageWindow()));
    EXPECT_TRUE(manager->hasRefreshTimer());
    // The refresh message repaints once per request.
    manager->onIdle();
    manager->requestRepaint();
    int before = manager->repaintPassCount();
    plat::sendMessage(manager->messageWindow(), Vandrel::refreshMessage);
    EXPECT_EQ(manager->repaintPassCount(), before + 1);
    EXPECT_FALSE(manager->isRepaintRequested());
    plat::sendMessage(manager->messageWindow(), Vandrel::refreshMessage);
    EXPECT_EQ(manager->repaintPassCount(), before + 1);

    manager->shutdown();
    EXPECT_FALSE(manager->hasRefreshTimer());
    manager->onIdle();
    EXPECT_TRUE(manager->hasRefreshTimer());
    manager->enableRefreshTimer(false);
    manager->unregisterView(view);
    manager->setContainerFactory(nullptr);
    manager->shutdown();
}

} // namespace
