// kestrun with the real player, headless, on pages whose scripts and clocks send many values into
// script sinks: every token that reaches a sink runs its handler once, in order, however slow the
// handler; only a clock skips its own ticks, and a slow handler slows its clock. Each page counts
// what its handlers got (count, sum, values out of order) and says it in a box line on standard
// error once every value sent before has been handled (a box answers at once headless).
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

#include <regex>

using namespace host_test;
using vn::test::readFile;

namespace {

// The page's globals: declared between the document's load handler and a Sub the handler's end
// closes.
std::string document(const std::string& globals, const std::string& page)
{
    return "document \"Sends\"\nwindow 640 480\nhandler OnLoadDocument()\nEnd Sub\nDim " + globals +
           "\nSub TeskDocument_Globals()\nend handler\nmain \"Main\"\nend main\npage \"Sends\" start\n" + page +
           "end page\n";
}

std::string control(const std::string& name, const std::string& processor, const std::string& body)
{
    static int placed = 0;
    return "  plugcompo " + name + " " + vn::test::gridPlace(placed++, true) + "\n    processor " + processor + "\n" +
           body + "  end plugcompo\n";
}

std::string handler(const std::string& header, const std::string& body)
{
    return "    handler " + header + "\n" + body + "    end handler\n";
}

class KestrunSends : public KestrunPageRun {
protected:
    // Plays the document until its standard error holds a line with `report`, and answers the
    // numbers of that line (as many as `count`); ends the program.
    std::vector<long> play(const std::string& source, const std::string& report, size_t count,
                           Clock::duration guard = std::chrono::seconds(60) * VN_BUILD_SLOWNESS)
    {
        writeDocument(source);
        const pid_t child = start(0);
        EXPECT_GT(child, 0);
        const bool reported = waitForLine("| " + report, guard);
        const std::string written = readFile(errors());
        if (child > 0) {
            ::kill(child, SIGTERM);
            waitForEnd(child);
        }
        EXPECT_TRUE(reported) << written.substr(0, 3000);
        std::vector<long> numbers;
        const size_t at = written.find("| " + report);
        if (at == std::string::npos)
            return numbers;
        const std::string line = written.substr(at, written.find('\n', at) - at);
        const std::regex number("-?[0-9]+");
        for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end && numbers.size() < count; ++it)
            numbers.push_back(std::stol(it->str()));
        EXPECT_EQ(numbers.size(), count) << line;
        numbers.resize(count);
        return numbers;
    }

    // A page whose starter's handler sends 1 .. n into an integer sink, `work` empty loops after
    // each, and then asks for the report, which comes after every value sent before it.
    static std::string sendsPage(int n, int work)
    {
        const std::string loop = work ? " : For k = 1 To " + std::to_string(work) + " : Next" : "";
        return document("Got, Sum, Bad",
            control("Go", "Starter", "    connect init -> Ready.sig\n") +
            control("Ready", "SignalScriptSink", handler("SendSignal()",
                "      For i = 1 To " + std::to_string(n) + "\n        Src.InjectInteger i" + loop + "\n      Next\n"
                "      Done.InjectSignal\n")) +
            control("Src", "IntegerScriptSrc", "    connect val -> Sink.val\n") +
            control("Sink", "IntegerScriptSink", handler("SendInteger(Val)",
                "      Got = Got + 1 : Sum = Sum + Val\n      If Val <> Got Then Bad = Bad + 1\n")) +
            control("Done", "SignalScriptSrc", "    connect sig -> Report.sig\n") +
            control("Report", "SignalScriptSink", handler("SendSignal()",
                "      MsgBox \"sends got \" & Got & \" sum \" & Sum & \" out of order \" & (Bad + 0)\n")));
    }
};

TEST_F(KestrunSends, AHundredValuesSentWithWorkBetweenAllReachTheSinksHandlerInOrder)
{
    const std::vector<long> got = play(sendsPage(100, 20000), "sends got", 3);
    EXPECT_EQ(got, (std::vector<long>{100, 5050, 0}));
}

TEST_F(KestrunSends, TwoThousandValuesSentBackToBackAllReachTheSinksHandlerInOrder)
{
    const std::vector<long> got = play(sendsPage(2000, 0), "sends got", 3);
    EXPECT_EQ(got, (std::vector<long>{2000, 2001000, 0}));
}

// A saved list read back as the README shows it: reader -> holder -> size -> event maker, the
// script asking each line through a TextSeqAtEv into a text sink.
TEST_F(KestrunSends, AListOfFiveHundredLinesReadBackLineByLineComesWholeAndInOrder)
{
    const std::string file = folder() + "/log.txt";
    const std::string source = document("Lines, Bad",
        control("Go", "Starter", "    connect init -> Ready.sig\n") +
        control("Ready", "SignalScriptSink", handler("SendSignal()",
            "      For i = 1 To 500\n        Line.InjectText \"line \" & i\n      Next\n"
            "      SaveAs.InjectText \"" + file + "\"\n      ReadFrom.InjectText \"" + file + "\"\n"
            "      AskCount.InjectSignal\n")) +
        control("Line", "TextScriptSrc", "    connect val -> List.append\n") +
        control("List", "TextSeqMaker", "    connect seq -> Save.val\n") +
        control("SaveAs", "TextScriptSrc", "    connect val -> Save.fileName\n") +
        control("Save", "TextSeqWriter", "") +
        control("ReadFrom", "TextScriptSrc", "    connect val -> Load.fileName\n") +
        control("Load", "TextSeqReader", "    connect val -> Held.set\n") +
        control("Held", "TextSeqHolder", "    connect val -> Size.seq\n    connect val -> At.seq\n") +
        control("Size", "TextSeqSize", "    connect res -> Tally.val\n") +
        control("AskCount", "SignalScriptSrc", "    connect sig -> Tally.send\n") +
        control("Tally", "IntegerEvMaker", "    connect ev -> Counted.val\n") +
        control("Counted", "IntegerScriptSink", handler("SendInteger(Val)",
            "      For i = 1 To Val\n        Index.InjectInteger i\n      Next\n      Done.InjectSignal\n")) +
        control("Index", "IntegerScriptSrc", "    connect val -> At.i\n") +
        control("At", "TextSeqAtEv", "    connect res -> Got.val\n") +
        control("Got", "TextScriptSink", handler("SendText(Val)",
            "      Lines = Lines + 1\n      If Val <> \"line \" & Lines Then Bad = Bad + 1\n")) +
        control("Done", "SignalScriptSrc", "    connect sig -> Report.sig\n") +
        control("Report", "SignalScriptSink", handler("SendSignal()",
            "      MsgBox \"read back \" & (Lines + 0) & \" lines, out of order \" & (Bad + 0)\n")));
    const std::vector<long> got = play(source, "read back", 2);
    EXPECT_EQ(got, (std::vector<long>{500, 0}));
}

// A 10 ms timer counted into a handler that takes 30 ms: the handler sees every count once, in
// order, and the count grows at the handler's pace, not the clock's. (The counter's starting 0,
// which the watcher passes on once the page is wired, is no count.)
TEST_F(KestrunSends, ASlowHandlerBehindATenMillisecondClockSeesEveryCountInOrderAndSlowsTheClock)
{
    const std::string source = document("Seen, Last, Gaps",
        control("Go", "Starter", "    connect init -> Clock.Start\n    connect init -> Later.Start\n") +
        control("Clock", "SimpleTimer", "    input Period real 0.01\n    connect Tic -> Count.inc\n") +
        control("Count", "IntCounter", "    connect val -> Watch.val\n") +
        control("Watch", "IntegerWatcher", "    connect newVal -> Slow.val\n") +
        control("Slow", "IntegerScriptSink", handler("SendInteger(Val)",
            "      If Val = 0 And Seen = 0 Then Exit Sub\n      Seen = Seen + 1\n      If Val <> Last + 1 Then Gaps = Gaps + 1\n      Last = Val\n"
            "      t = Timer\n      Do While Timer - t < 0.03 And Timer >= t\n      Loop\n")) +
        control("Later", "SimpleTimer", "    input Period real 2\n    connect Tic -> Report.sig\n") +
        control("Report", "SignalScriptSink", handler("SendSignal()",
            "      MsgBox \"clock seen \" & (Seen + 0) & \" last \" & (Last + 0) & \" gaps \" & (Gaps + 0)\n")));
    const std::vector<long> got = play(source, "clock seen", 3);
    EXPECT_GE(got[0], 5) << "the handler hardly ran";
    EXPECT_EQ(got[0], got[1]) << "every count, once";
    EXPECT_EQ(got[2], 0) << "counts skipped";
    // 2 s of a 10 ms clock are 200 ticks; a 30 ms handler takes some 66.
    EXPECT_LT(got[1], 150) << "the clock ran ahead of its handler";
}

// A 10 ms clock into 1,000 displays and a sink that counts the gaps between the values it gets:
// none in 15 s. A checking build has a quarter as many: its ticks through 1,000 displays and
// their paints came some 1.6 s apart on a busy machine (its clock slowing with the page, as it
// should), too few to tell.
constexpr int kDisplays = VN_BUILD_SLOWNESS == 1 ? 1000 : 250;

TEST_F(KestrunSends, AClockIntoAThousandDisplaysLeavesNoGapInItsSinksValues)
{
    std::string displays;
    std::string connections;
    for (int i = 0; i < kDisplays; ++i) {
        displays += control("D" + std::to_string(i), "IntegerDisplay", "");
        connections += "    connect val -> D" + std::to_string(i) + ".val\n";
    }
    const std::string source = document("Seen, Last, Gaps",
        control("Go", "Starter", "    connect init -> Clock.Start\n    connect init -> Later.Start\n") +
        control("Clock", "SimpleTimer", "    input Period real 0.01\n    connect Tic -> Count.inc\n") +
        control("Count", "IntCounter", connections + "    connect val -> Watch.val\n") +
        control("Watch", "IntegerWatcher", "    connect newVal -> Gapless.val\n") +
        control("Gapless", "IntegerScriptSink", handler("SendInteger(Val)",
            "      If Val = 0 And Seen = 0 Then Exit Sub\n      Seen = Seen + 1\n      If Val <> Last + 1 Then Gaps = Gaps + 1\n      Last = Val\n")) +
        control("Later", "SimpleTimer", "    input Period real 15\n    connect Tic -> Report.sig\n") +
        control("Report", "SignalScriptSink", handler("SendSignal()",
            "      MsgBox \"displays seen \" & (Seen + 0) & \" last \" & (Last + 0) & \" gaps \" & (Gaps + 0)\n")) +
        displays);
    const std::vector<long> got = play(source, "displays seen", 3, std::chrono::seconds(120) * VN_BUILD_SLOWNESS);
    EXPECT_GE(got[0], 10) << "the clock hardly ran";
    EXPECT_EQ(got[0], got[1]) << "every value, once";
    EXPECT_EQ(got[2], 0) << "values skipped";
}

} // namespace

#endif
