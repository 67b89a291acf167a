// A page's opening in slices: when the loop's other work first has its turn. A small page's
// opening runs whole for `quick`; a document that already spent that long being read (a page of
// tens of thousands of controls) takes its first turn at its first piece, so the window shows.
#include "player/OpeningSlices.h"

#include "platform/gui/MessageQueue.h"
#include "platform/gui/Messages.h"

#include <gtest/gtest.h>

#include <thread>

namespace vn::test {
namespace {

using namespace std::chrono_literals;

class OpeningSlicesTest : public ::testing::Test {
protected:
    // A message waiting on this thread's queue: handled only by a turn.
    void postWaitingWork()
    {
        plat::postCall({}, [this] { ++m_handled; });
    }
    int handled() const { return m_handled; }
    void TearDown() override { OpeningSlices::countSpentBefore({}); }

private:
    int m_handled = 0;
};

struct SpentCase {
    const char* name;
    std::chrono::milliseconds spent;
    bool turnAtFirstPiece;
};

void PrintTo(const SpentCase& spent, std::ostream* out) { *out << spent.name; }

class OpeningSlicesSpent : public OpeningSlicesTest, public ::testing::WithParamInterface<SpentCase> {};

TEST_P(OpeningSlicesSpent, TheFirstTurnComesOnceTheOpeningAndWhatCameBeforeTookQuick)
{
    OpeningSlices::countSpentBefore(GetParam().spent);
    OpeningSlices slices({});
    postWaitingWork();
    ASSERT_TRUE(slices.goOn());
    EXPECT_EQ(handled(), GetParam().turnAtFirstPiece ? 1 : 0);
    // Past quick, every opening has its turn.
    std::this_thread::sleep_for(OpeningSlices::quick + 20ms);
    ASSERT_TRUE(slices.goOn());
    EXPECT_EQ(handled(), 1);
}

INSTANTIATE_TEST_SUITE_P(Spent, OpeningSlicesSpent,
    ::testing::Values(SpentCase{"Nothing", 0ms, false}, SpentCase{"ALittle", 50ms, false},
                      SpentCase{"AsLongAsQuick", OpeningSlices::quick, true}, SpentCase{"Seconds", 3s, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpeningSlicesTest, WhatWasSpentCountsForTheFirstOpeningWithAPieceOnly)
{
    OpeningSlices::countSpentBefore(1s);
    {
        // A page with no controls asks nothing of its slices and takes none of it.
        OpeningSlices empty({});
    }
    {
        OpeningSlices first({});
        postWaitingWork();
        ASSERT_TRUE(first.goOn());
        EXPECT_EQ(handled(), 1);
    }
    OpeningSlices next({});
    postWaitingWork();
    ASSERT_TRUE(next.goOn());
    EXPECT_EQ(handled(), 1) << "a later opening took a turn at its first piece";
}

// A quit message taken by a turn stops a long opening; a small page's opening, whose first turn
// came early only because its document took long to read, is whole (the quit waits for the
// loops around it).
struct QuitCase {
    const char* name;
    bool pastQuick;
    bool goesOn;
};

void PrintTo(const QuitCase& quit, std::ostream* out) { *out << quit.name; }

class OpeningSlicesQuit : public OpeningSlicesTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(OpeningSlicesQuit, AQuitTakenInATurnStopsOnlyALongOpening)
{
    OpeningSlices::countSpentBefore(1s);
    OpeningSlices slices({});
    if (GetParam().pastQuick)
        std::this_thread::sleep_for(OpeningSlices::quick + 20ms);
    plat::postQuitMessage(7);
    EXPECT_EQ(slices.goOn(), GetParam().goesOn);
    EXPECT_EQ(slices.mayEnter(), GetParam().goesOn);
    // The quit message is posted again for the loops around the opening.
    plat::Message message;
    bool quit = false;
    while (plat::peekMessage(message))
        quit = quit || message.message == plat::wm::quit;
    EXPECT_TRUE(quit);
}

INSTANTIATE_TEST_SUITE_P(Openings, OpeningSlicesQuit,
    ::testing::Values(QuitCase{"SmallPage", false, true}, QuitCase{"LongPage", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vn::test
