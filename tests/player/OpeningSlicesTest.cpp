// A page's opening in slices: when the loop's other work first has its turn. A small page's
// opening runs whole for `quick`; a large page whose document already spent that long being read
// (tens of thousands of controls) takes its first turn at its first piece, so the window shows;
// a small one never turns early (its window shows with its controls made, ready for the keys).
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
    size_t pieces;
    bool turnAtFirstPiece;
};

void PrintTo(const SpentCase& spent, std::ostream* out) { *out << spent.name; }

class OpeningSlicesSpent : public OpeningSlicesTest, public ::testing::WithParamInterface<SpentCase> {};

TEST_P(OpeningSlicesSpent, TheFirstTurnComesOnceTheOpeningAndWhatCameBeforeTookQuick)
{
    OpeningSlices::countSpentBefore(GetParam().spent);
    OpeningSlices slices({}, GetParam().pieces);
    postWaitingWork();
    ASSERT_TRUE(slices.goOn());
    EXPECT_EQ(handled(), GetParam().turnAtFirstPiece ? 1 : 0);
    // Past quick, every opening has its turn.
    std::this_thread::sleep_for(OpeningSlices::quick + 20ms);
    ASSERT_TRUE(slices.goOn());
    EXPECT_EQ(handled(), 1);
}

INSTANTIATE_TEST_SUITE_P(Spent, OpeningSlicesSpent,
    ::testing::Values(SpentCase{"Nothing", 0ms, 40000, false}, SpentCase{"ALittle", 50ms, 40000, false},
                      SpentCase{"AsLongAsQuick", OpeningSlices::quick, 40000, true},
                      SpentCase{"Seconds", 3s, OpeningSlices::manyPieces, true},
                      SpentCase{"SecondsBeforeASmallPage", 3s, OpeningSlices::manyPieces - 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpeningSlicesTest, WhatWasSpentCountsForTheFirstLargeOpeningOnly)
{
    OpeningSlices::countSpentBefore(1s);
    {
        // A page with no controls asks nothing of its slices, a small one none of what was
        // spent: both leave it.
        OpeningSlices empty({}, 0);
        OpeningSlices small({}, 3);
        postWaitingWork();
        ASSERT_TRUE(small.goOn());
        EXPECT_EQ(handled(), 0);
    }
    {
        // Its turn handles what waited since the small page too.
        OpeningSlices first({}, OpeningSlices::manyPieces);
        ASSERT_TRUE(first.goOn());
        EXPECT_EQ(handled(), 1);
    }
    OpeningSlices next({}, OpeningSlices::manyPieces);
    postWaitingWork();
    ASSERT_TRUE(next.goOn());
    EXPECT_EQ(handled(), 1) << "a later opening took a turn at its first piece";
}

// A quit message taken by a turn stops a long opening; a large page's opening, whose first turn
// came early only because its document took long to read, is whole if it ends before `quick`
// (the quit waits for the loops around it).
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
    OpeningSlices slices({}, OpeningSlices::manyPieces);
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
    ::testing::Values(QuitCase{"EarlyTurn", false, true}, QuitCase{"LongOpening", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vn::test
