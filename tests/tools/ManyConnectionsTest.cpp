// An output connected to more inputs than the 5,000 instance numbers a stored record once
// took: the project packs, and once kestrun has loaded its page every connection delivers.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tools_test;

#if defined(VN_KESTRUN)

// A page whose source's `val` goes to `count` signalers, each of which counts once on one
// counter (so the counter's input holds as many connections). When the page is linked, the
// script sends one value into the source, then has the counter's count sent into a box, and
// the session ends.
std::string fanOutPage(int count)
{
    std::string source = "document \"Fan\"\nwindow 200 100\npage \"Fan\" start\n";
    source += "  plugcompo Head 0 0 10 10\n    processor IntegerScriptSrc\n";
    for (int i = 0; i < count; ++i)
        source += "    connect val -> S" + std::to_string(i) + ".ev\n";
    source += "  end plugcompo\n";
    // Each on a pixel of its own: thousands of controls piled on one spot would cost the window
    // layer more than the connections cost the load.
    for (int i = 0; i < count; ++i)
        source += "  plugcompo S" + std::to_string(i) + " " + std::to_string(i % 200) + " " + std::to_string(i / 200 % 100)
                  + " 1 1\n    processor IntegerSignaler\n    connect sig -> Count.inc\n  end plugcompo\n";
    source +=
        "  plugcompo Count 0 0 10 10\n    processor IntCounter\n    connect val -> Sample.val\n  end plugcompo\n"
        "  plugcompo Sample 0 0 10 10\n    processor IntegerEvMaker\n    connect ev -> Told.val\n  end plugcompo\n"
        "  plugcompo Report 0 0 10 10\n    processor SignalScriptSrc\n    connect sig -> Sample.send\n  end plugcompo\n"
        "  plugcompo Told 0 0 10 10\n    processor IntegerScriptSink\n"
        "    handler SendInteger(Val)\n      MsgBox \"counted \" & Val\n      Leave.InjectSignal\n    end handler\n"
        "  end plugcompo\n"
        "  plugcompo Go 0 0 10 10\n    processor Starter\n    connect init -> Ready.sig\n  end plugcompo\n"
        "  plugcompo Ready 0 0 10 10\n    processor SignalScriptSink\n"
        "    handler SendSignal()\n      Head.InjectInteger 1\n      Report.InjectSignal\n    end handler\n"
        "  end plugcompo\n"
        "  plugcompo Leave 0 0 10 10\n    processor SignalScriptSrc\n    connect sig -> Ends.exit\n  end plugcompo\n"
        "  plugcompo Ends 0 0 10 10\n    processor Session\n  end plugcompo\n"
        "end page\n";
    return source;
}

// 5,001 here; 20,000 and more are read back by the object file tests (test_core), since a page
// of 20,000 controls costs the window layer a minute.
TEST(ManyConnections, EveryOneOf5001DeliversAfterLoad)
{
    const int count = 5001;
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun pack = bench.pack("fan", fanOutPage(count));
    ASSERT_EQ(pack.status, 0) << pack.errors;
    ToolRun play = bench.playUntilClosed("fan", 120000, "");
    EXPECT_EQ(play.status, 0) << play.errors;
    EXPECT_EQ(linesOf(play.errors), std::vector<std::string>{"[message box] VBScript | counted " + std::to_string(count)})
        << play.errors.substr(0, 2000);
}

#endif

} // namespace
