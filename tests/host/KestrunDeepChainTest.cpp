// kestrun with the real player, headless, on a page that holds one chain of 100,000 IntAdd, each
// adding 1: the value goes down the whole chain as the page opens, nested one handler in the
// next, far past the depth the thread's stack holds, and the end shows 100,000, whether the
// page stores its controls from the chain's head or from its end. The page plays on, and a
// signal ends it in time with its size (its teardown). (The delivery once stopped where the stack ended, and the end counted
// only the adders after the cut: 27,534.)
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

using namespace host_test;

namespace {

// A checking build's frames are larger and its handlers slower: a chain of 20,000 still goes far
// past the thread's stack there.
constexpr int kLength = VN_BUILD_SLOWNESS == 1 ? 100000 : 20000;
// The page opens in time linear in its size, some 30 s of work on an idle machine (a hundred
// thousand controls made, loaded and linked): a loaded one takes several times that.
constexpr auto kOpeningGuard = std::chrono::seconds(600);

class KestrunDeepChain : public KestrunPageRun, public testing::WithParamInterface<bool> {
protected:
    std::string pageSource() const override
    {
        return vn::test::chainDocument(kLength, GetParam(), "      MsgBox \"end \" & Val\n");
    }
};

TEST_P(KestrunDeepChain, TheEndOfTheChainShowsItsLength)
{
    const pid_t child = start(0);
    ASSERT_GT(child, 0);
    const std::string shown = "[message box] VBScript | end " + std::to_string(kLength) + "\n";
    ASSERT_TRUE(waitForLine(shown, kOpeningGuard)) << vn::test::readFile(errors()).substr(0, 2000);
    const Clock::time_point signalled = Clock::now();
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    // The teardown of the page grows with it: the bound of a page of 20,000 controls, in step (a
    // loaded machine tears a hundred thousand controls down in several seconds).
    expectEndWithin(child, signalled, std::max<Clock::duration>(kEndBound, kEndBound * kLength / 20000), "SIGTERM");
    const std::string written = vn::test::readFile(errors());
    EXPECT_EQ(written.find("stack overflow"), std::string::npos) << written.substr(0, 2000);
    EXPECT_EQ(written.find("delivery stopped"), std::string::npos) << written.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Orders, KestrunDeepChain, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "TailFirst" : "HeadFirst"; });

} // namespace

#endif
