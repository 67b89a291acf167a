// A page script that never ends, played headless by kestrun with VN_EXIT_AFTER_MS: the exit
// timer interrupts it (no On Error traps that), standard error says so in one line that names
// the handler and the line within it (counted from the handler's first line), and the program
// ends as the timer ends it otherwise: its picture written, status 0. A loop in a procedure that
// OnLoadDocument's text defines is named there, with the handler that called it. What the script did before it looped stands; a finite loop before
// the endless one runs to its end. A document's OnLoadDocument stopped so ends the program
// then: the start page is not entered (its handler's box never comes).
#include "PlayerCtrlTestSupport.h"

#include "tools/teskpack/ProjectSource.h"

#include <chrono>

using namespace plat;
using namespace playerctrl_test;

namespace {

using RunawayScript = PlayerTest;

// A project whose `where` handler runs `body`: "document" (OnLoadDocument), "page"
// (OnEnteringPage) or "event" (the SendSignal event of a sink that a Starter signals at the
// page's first idle pass); "helper" has `body` in OnLoadDocument and the sink's event calls Spin.
std::string project(const std::string& where, const std::string& body)
{
    auto handler = [&](const std::string& event, const std::string& indent) {
        std::string text = indent + "handler " + event + "()\n";
        size_t start = 0;
        while (start <= body.size()) {
            size_t end = body.find('\n', start);
            if (end == std::string::npos)
                end = body.size();
            text += indent + "  " + body.substr(start, end - start) + "\n";
            start = end + 1;
        }
        return text + indent + "end handler\n";
    };
    std::string source = "document \"Runaway\"\nwindow 320 200\n";
    if (where == "document" || where == "helper")
        source += handler("OnLoadDocument", "");
    source += "page \"Spin\" start\n";
    if (where == "page")
        source += handler("OnEnteringPage", "  ");
    else if (where == "document")
        source += "  handler OnEnteringPage()\n    MsgBox \"entered\"\n  end handler\n";
    source += "  plugcompo Go 10 10 60 20\n    processor Starter\n    connect init -> Sink.sig\n  end plugcompo\n"
              "  plugcompo Sink 100 10 60 20\n    processor SignalScriptSink\n";
    if (where == "event")
        source += handler("SendSignal", "    ");
    else if (where == "helper")
        source += "    handler SendSignal()\n      Spin\n    end handler\n";
    source += "  end plugcompo\nend page\n";
    return source;
}

TEST_F(RunawayScript, TheExitTimerInterruptsItAndTheProgramEndsAsItDoesOtherwise)
{
    registerServers();
    // The finite loop before the endless one ends well before the exit time: a checking build's
    // interpreter on a busy machine took over 5 s for 100,000 rounds.
    const std::string rounds = std::to_string(100000 / VN_BUILD_SLOWNESS);
    struct Case {
        const char* where;
        std::string body;
        std::string errors;
    };
    const Case cases[] = {
        {"document", "Do : Loop",
         "script interrupted at line 1 of handler TeskDocument_OnLoadDocument: the program is ending\n"},
        {"page", "On Error Resume Next\nWhile True : Wend",
         "script interrupted at line 2 of handler TeskPage_OnEnteringPage on page Spin: the program is ending\n"},
        {"event",
         "For i = 1 To " + rounds + " : n = n + 1 : Next\nMsgBox \"counted \" & n\nOn Error Resume Next\nDo : n = n + 1 : Loop",
         "[message box] VBScript | counted " + rounds + "\n"
         "script interrupted at line 4 of handler Sink_SendSignal: the program is ending\n"},
        {"helper", "End Sub\nSub Spin()\n  Do : Loop\nEnd Sub\nSub TeskDocument_Helpers()",
         "script interrupted at line 3 of handler TeskDocument_OnLoadDocument, called from line 1 of handler "
         "Sink_SendSignal: the program is ending\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.where);
        TeskDocument document = vn::teskpack::ProjectSource::parse(project(test.where, test.body), "runaway.tesk");
        const auto start = std::chrono::steady_clock::now();
        KestrunRun run = runKestrun(writeDocument(document));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        RecordProperty(std::string("milliseconds_") + test.where, int(took.count()));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, test.errors);
        EXPECT_EQ(run.picture, (Size {320, 200}));
    }
}

} // namespace
