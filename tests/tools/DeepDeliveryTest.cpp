// A delivery nested deeper than the thread's stack: a chain of processors, each one's result
// into the next one, goes down the call stack one handler after the other. Near the end of the
// stack it goes on on a new segment of stack, in the same order: the token reaches the chain's
// end, the fatal log stays silent, and the program goes on. (It once stopped where the thread's
// stack ended, with a line in the fatal log.)
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tools_test;

// vnnet: 50,000 adders in a chain (not linked), a value injected at its head and one near its
// end: both reach the end, the first through the whole chain, far deeper than the main thread's
// stack holds.
TEST(DeepDelivery, AChainDeeperThanTheStackDeliversWhole)
{
    constexpr int length = 50000;
    std::string script;
    for (int i = 0; i < length; ++i)
        script += "new P" + std::to_string(i) + " IntAdd\n";
    for (int i = 0; i + 1 < length; ++i)
        script += "connect P" + std::to_string(i) + ".res P" + std::to_string(i + 1) + ".a\n";
    script += "watch P" + std::to_string(length - 1) + ".res\n";
    script += "inject P0.a 5\n";
    script += "inject P" + std::to_string(length - 10) + ".a 7\n";
    const vn::testing::ScratchFolder folder("deep-delivery");
    const std::string path = folder.file("chain.vnnet");
    ASSERT_TRUE(writeFile(path, script));
    ToolRun run = runTool(VNNET_PATH, "'" + path + "'", "VN_DISPLAY=headless");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.out, "P" + std::to_string(length - 1) + ".res 5\nP" + std::to_string(length - 1) + ".res 7\n");
    EXPECT_EQ(run.errors, "");
}

#if defined(VN_KESTRUN)

// A project whose start page holds a chain of negations, whose end's values a box shows. Once
// the page is linked, its script sends a value down the whole chain, then one into a short
// network of its own, whose result it shows in a box and then ends the session.
std::string chainPage(int length)
{
    std::string source = "document \"Deep\"\nwindow 200 100\npage \"Chain\" start\n";
    for (int i = 0; i < length; ++i) {
        source += "  plugcompo N" + std::to_string(i) + " 0 0 10 10\n    processor IntNeg\n";
        source += i + 1 < length ? "    connect res -> N" + std::to_string(i + 1) + ".a\n" : "    connect res -> EndWatch.val\n";
        source += "  end plugcompo\n";
    }
    source +=
        "  plugcompo Head 0 0 10 10\n    processor IntegerScriptSrc\n    connect val -> HeadHold.set\n  end plugcompo\n"
        "  plugcompo HeadHold 0 0 10 10\n    processor IntegerHolder\n    connect val -> N0.a\n  end plugcompo\n"
        "  plugcompo Near 0 0 10 10\n    processor IntegerScriptSrc\n    connect val -> NearHold.set\n  end plugcompo\n"
        "  plugcompo NearHold 0 0 10 10\n    processor IntegerHolder\n    connect val -> Twice.a\n  end plugcompo\n"
        "  plugcompo Twice 0 0 10 10\n    processor IntNeg\n    connect res -> Watch.val\n  end plugcompo\n"
        "  plugcompo Watch 0 0 10 10\n    processor IntegerWatcher\n    connect newVal -> Shown.val\n  end plugcompo\n"
        "  plugcompo Shown 0 0 10 10\n    processor IntegerScriptSink\n"
        "    handler SendInteger(Val)\n      MsgBox \"after \" & Val\n      Leave.InjectSignal\n    end handler\n"
        "  end plugcompo\n"
        "  plugcompo EndWatch 0 0 10 10\n    processor IntegerWatcher\n    connect newVal -> EndShown.val\n  end plugcompo\n"
        "  plugcompo EndShown 0 0 10 10\n    processor IntegerScriptSink\n"
        "    handler SendInteger(Val)\n      MsgBox \"end \" & Val\n    end handler\n  end plugcompo\n"
        "  plugcompo Leave 0 0 10 10\n    processor SignalScriptSrc\n    connect sig -> Ends.exit\n  end plugcompo\n"
        "  plugcompo Ends 0 0 10 10\n    processor Session\n  end plugcompo\n"
        "  plugcompo Go 0 0 10 10\n    processor Starter\n    connect init -> Ready.sig\n  end plugcompo\n"
        "  plugcompo Ready 0 0 10 10\n    processor SignalScriptSink\n"
        "    handler SendSignal()\n      Head.InjectInteger 1\n      Near.InjectInteger 3\n    end handler\n"
        "  end plugcompo\n"
        "end page\n";
    return source;
}

// kestrun on a 1 MB stack: the value sent down the chain of 4,000 reaches its end, and the page
// plays on: the second value reaches the script, which shows both and ends the session.
TEST(DeepDelivery, APageOnASmallStackDeliversWholeAndPlaysOn)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun pack = bench.pack("deep", chainPage(4000));
    ASSERT_EQ(pack.status, 0) << pack.errors;
    ToolRun play = bench.playUntilClosed("deep", 120000, "ulimit -s 1024 &&");
    EXPECT_EQ(play.status, 0) << play.errors;
    // The head's 1, negated 4,000 times, at the chain's end; then the near value's 3, negated once.
    const std::string ends = "[message box] VBScript | end 1\n[message box] VBScript | after -3\n";
    EXPECT_NE(play.errors.find(ends), std::string::npos) << play.errors;
    EXPECT_EQ(play.errors.find("stack overflow"), std::string::npos) << play.errors;
}

#endif

} // namespace
