// A drain nested in a command, as the idle pass of a message box's loop that a handler opened
// runs one: it takes the commands other threads posted meanwhile (a worker's hand-off among
// them), after those the outer drain had still to run, as the main loop's next drain would.
#include "DataflowTestSupport.h"

#include "core/HandOff.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace dataflow_test;

namespace {

class CallCmd : public ACommand {
    VN_OBJ(CallCmd)
    CallCmd() = default;
    explicit CallCmd(std::function<void()> call) : m_call(std::move(call)) {}
    void execute() override { m_call(); }

private:
    std::function<void()> m_call;
};

Ref<ACommand> tracing(const char* label)
{
    return makeObj<CallCmd>([text = std::string(label)] { trace().push_back(text); });
}

class NestedDrainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        getVandrel()->onIdle();   // nothing left over from another test
        trace().clear();
    }
};

TEST_F(NestedDrainTest, TakesWhatOtherThreadsPostedAfterTheOuterDrainsRest)
{
    getVandrel()->postCommand(makeObj<CallCmd>([] {
        trace().push_back("box opens");
        std::thread([] { getVandrel()->postCommand(tracing("from a worker")); }).join();
        getVandrel()->onIdle();   // the box's loop goes idle
        trace().push_back("box answered");
    }));
    getVandrel()->postCommand(tracing("queued before the box"));
    getVandrel()->onIdle();
    EXPECT_EQ(trace(), (std::vector<std::string>{"box opens", "queued before the box", "from a worker", "box answered"}));
    EXPECT_EQ(getVandrel()->pendingCommandCount(), 0);
}

TEST_F(NestedDrainTest, DeliversAWorkersHandOffWhileAnEntryWaitsForItsBox)
{
    struct Behind {
        HandOff::Source clock;
        int ticks = 0;
    } behind;
    HandOff::Source box;
    // The box's entry: while it is open, the clock posts three ticks, one at a time, each to be
    // delivered by an idle pass of the box's loop before the next is posted.
    ASSERT_TRUE(box.post(
        [](void* target) {
            Behind& behind = *static_cast<Behind*>(target);
            for (int i = 0; i < 3; ++i) {
                std::thread([&behind] {
                    behind.clock.post([](void* clock) { ++static_cast<Behind*>(clock)->ticks; }, &behind);
                }).join();
                getVandrel()->onIdle();
                trace().push_back("ticks " + std::to_string(behind.ticks));
            }
        },
        &behind));
    getVandrel()->onIdle();
    EXPECT_EQ(trace(), (std::vector<std::string>{"ticks 1", "ticks 2", "ticks 3"}));
    EXPECT_EQ(HandOff::engine()->pendingCount(), 0u);
}

} // namespace
