// Played: a call a script item does not support raises error 438 ("Object doesn't support this
// property or method") in the page script, whatever the item: an Inject method of a PlugCompo
// control whose processor is not the source of that kind (InjectText on a SignalScriptSrc, any
// Inject on a display or a sink), an unknown member of a control or of the player's items. The
// calls each item supports still run; a text holding a NUL is refused with error 5.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(VN_KESTRUN)

namespace tools_test {
namespace {

struct Call {
    const char* statement; // as the script writes it
    int error;             // Err.Number after it
};

const Call kCalls[] = {
    {"Point.InjectText \"x\"", 438},
    {"Point.InjectInteger 1", 438},
    {"Point.InjectBoolean True", 438},
    {"Point.InjectReal 1.5", 438},
    {"Point.InjectSignal", 0},
    {"Point.Bogus", 438},
    {"Word.InjectSignal", 438},
    {"Word.InjectInteger 2", 438},
    {"Word.InjectText \"w\"", 0},
    {"Word.InjectText \"a\" & Chr(0) & \"b\"", 5}, // refused whole: the engine's texts end at a NUL
    {"Label.InjectText \"x\"", 438},
    {"Label.InjectSignal", 438},
    {"Ready.InjectSignal", 438},
    {"TeskDocument.Bogus", 438},
    {"TeskPage.NextPage", 438},
    {"TeskMain.Bogus", 438},
};

TEST(ScriptItemCalls, ACallAnItemDoesNotSupportRaises438)
{
    // Each call, then its text and Err.Number added to what the one message box says.
    std::string body = "      On Error Resume Next\n      Dim said\n";
    std::string expected = "[message box] VBScript | ";
    for (const Call& call : kCalls) {
        std::string label = call.statement; // inside a script's text, its quotes doubled
        for (size_t quote = 0; (quote = label.find('"', quote)) != std::string::npos; quote += 2)
            label.insert(quote, 1, '"');
        body += std::string("      Err.Clear : ") + call.statement + " : said = said & \"" + label
            + " \" & Err.Number & \"; \"\n";
        expected += std::string(call.statement) + " " + std::to_string(call.error) + "; ";
    }
    body += "      MsgBox said\n";
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun packed = bench.pack("calls", "document \"Calls\"\n"
                                         "page \"One\" start\n"
                                         "  plugcompo Go 10 10 40 20\n"
                                         "    processor Starter\n"
                                         "    connect init -> Ready.sig\n"
                                         "  end plugcompo\n"
                                         "  plugcompo Ready 60 10 40 20\n"
                                         "    processor SignalScriptSink\n"
                                         "    handler SendSignal()\n"
                                         + body
                                         + "    end handler\n"
                                           "  end plugcompo\n"
                                           "  plugcompo Point 110 10 40 20\n"
                                           "    processor SignalScriptSrc\n"
                                           "    connect sig -> Count.inc\n"
                                           "  end plugcompo\n"
                                           "  plugcompo Word 160 10 40 20\n"
                                           "    processor TextScriptSrc\n"
                                           "    connect val -> Kept.set\n"
                                           "  end plugcompo\n"
                                           "  plugcompo Count 260 10 40 20\n"
                                           "    processor IntCounter\n"
                                           "  end plugcompo\n"
                                           "  plugcompo Kept 310 10 40 20\n"
                                           "    processor TextHolder\n"
                                           "  end plugcompo\n"
                                           "  plugcompo Label 210 10 40 20\n"
                                           "    processor TextDisplay\n"
                                           "  end plugcompo\n"
                                           "end page\n");
    ASSERT_EQ(packed.status, 0) << packed.errors;
    EXPECT_EQ(packed.errors, "");
    ToolRun played = bench.play("calls");
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.errors, expected + "\n");
}

} // namespace
} // namespace tools_test

#endif
