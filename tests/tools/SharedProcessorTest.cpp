// A worker's source (a 1 ms timer, a clock) and the user-interface thread feeding one processor:
// tokens are delivered by one thread at a time, so nothing crashes and every tick and every
// injected signal counts once. A second counter on the same tick output counts the ticks, so
// the shared counter must end at ticks + signals exactly. And however the run is ended while
// both feed (the timer stopped or retuned, Ctrl+C, kill, the exit timer), it ends in bounded time.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace tools_test;

// The two counts of a run: the shared processor's, and the ticks' alone.
struct Counts {
    long shared = -1;
    long ticks = -1;
};

// The last "NAME.ev VALUE" lines of the makers that read both counts at the end.
Counts countsOf(const std::string& out)
{
    Counts counts;
    const std::regex line("(shared|ticks)\\.ev (-?[0-9]+|True|False)");
    for (const std::string& each : linesOf(out)) {
        std::smatch match;
        if (!std::regex_match(each, match, line))
            continue;
        const std::string value = match[2].str();
        const long number = value == "True" ? 1 : value == "False" ? 0 : std::stol(value);
        (match[1].str() == "shared" ? counts.shared : counts.ticks) = number;
    }
    return counts;
}

// Reads both counts when the script ends: makers keep them and emit them on a signal.
const char* const readCounts = "inject shared.send\n"
                               "inject ticks.send\n";

// The tick source `t`.
struct Source {
    const char* type;
    const char* start;   // the lines that set it going, after the link
    const char* tick;    // its output
    const char* stop;    // stops it, or nothing
};

const Source timer{"SimpleTimer", "inject t.Period 0.001\ninject t.Start\n", "t.Tic", "inject t.Stop\n"};
const Source clock{"ClockGen", "inject t.period 0.01\n", "t.tick", ""};

// The shared processor: an integer counter, or a toggle whose state is the count's parity.
struct Shared {
    const char* type;
    const char* input;
    const char* output;
    const char* maker;
};

const Shared counter{"IntCounter", "inc", "val", "IntegerEvMaker"};
const Shared toggle{"TFlipFlop", "clk", "q", "BooleanEvMaker"};

// The network: the source into the shared processor and the tick counter; what UI does meanwhile.
std::string script(const Source& source, const Shared& shared, const std::string& feeding)
{
    std::string text = std::string("new c ") + shared.type + "\n"
                       "new k IntCounter\n"
                       "new r SigRepeat\n"
                       "new shared " + shared.maker + "\n"
                       "new ticks IntegerEvMaker\n"
                       "connect r.rep c." + shared.input + "\n"
                       "connect c." + shared.output + " shared.val\n"
                       "connect k.val ticks.val\n"
                       "watch shared.ev\n"
                       "watch ticks.ev\n";
    text += std::string("new t ") + source.type + "\n";
    text += std::string("connect ") + source.tick + " c." + shared.input + "\n";
    text += std::string("connect ") + source.tick + " k.inc\n";
    text += std::string("link\n") + source.start + feeding + source.stop + readCounts;
    return text;
}

// A million signals from the user-interface thread in one go, ticks before, during and after.
std::string repeatedSignals(int count)
{
    return "wait 20\ninject r.count " + std::to_string(count) + "\ninject r.sig\nwait 1500\n";
}

// Signals one at a time, a millisecond of messages between them.
std::string injectedOneByOne(const std::string& input, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "inject c." + input + "\nwait 1\n";
    return text;
}

struct Feeding {
    const char* name;
    Source source;
    Shared shared;
    std::string feeding;
    long signals;
};

class SharedProcessor : public ::testing::TestWithParam<Feeding> {};

TEST_P(SharedProcessor, CountsEveryTickAndEverySignalOnce)
{
    const Feeding& each = GetParam();
    const vn::testing::ScratchFolder folder("shared-processor");
    const std::string path = folder.file("feed.vnnet");
    ASSERT_TRUE(writeFile(path, script(each.source, each.shared, each.feeding)));
    ToolRun run = runTool(VNNET_PATH, "'" + path + "'", "VN_DISPLAY=headless");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Counts counts = countsOf(run.out);
    ASSERT_GT(counts.ticks, 0) << "the source ticked: " << run.out;
    if (std::string(each.shared.type) == "TFlipFlop")
        EXPECT_EQ(counts.shared, (counts.ticks + each.signals) % 2) << "ticks " << counts.ticks;
    else
        EXPECT_EQ(counts.shared, counts.ticks + each.signals);
}

const Feeding feedings[] = {
    {"TimerAndRepeat", timer, counter, repeatedSignals(1000000), 1000000},
    {"TimerAndRepeatIntoAToggle", timer, toggle, repeatedSignals(1000001), 1000001},
    {"ClockAndRepeat", clock, counter, repeatedSignals(1000000), 1000000},
    {"TimerAndInjectionsBetweenWaits", timer, counter, injectedOneByOne("inc", 2000), 2000},
};

INSTANTIATE_TEST_SUITE_P(Sources, SharedProcessor, ::testing::ValuesIn(feedings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- ending while both threads feed -------------------------------------------------------------

// vnnet on the script, its output to files; a signal sent `after` its first output line (its
// handlers are in place then). Answers the wait status, or -1 when it did not end within `bound`
// (then it is killed).
int runEnded(const std::string& script, const std::string& environment, int signal, std::chrono::milliseconds after,
             std::chrono::seconds bound, std::string& errors)
{
    const vn::testing::ScratchFolder folder("ending");
    const std::string path = folder.file("feed.vnnet");
    const std::string errorsPath = folder.file("errors.txt");
    const std::string outPath = folder.file("out.txt");
    if (!writeFile(path, script))
        return -2;
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // The signals at their default action, as a person's shell starts vnnet, whatever the
        // test's own start left them (a shell's background job ignores SIGINT).
        for (int quit : {SIGINT, SIGTERM, SIGHUP})
            ::signal(quit, SIG_DFL);
        std::vector<std::string> words{"env", "VN_DISPLAY=headless"};
        if (!environment.empty())
            words.push_back(environment);
        words.push_back(VNNET_PATH);
        words.push_back(path);
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execvp("env", argv.data());
        ::_exit(127);
    }
    auto start = std::chrono::steady_clock::now();
    bool running = false;
    bool signalled = signal == 0;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        const auto now = std::chrono::steady_clock::now();
        if (!running && !vn::test::readFile(outPath).empty()) {
            running = true;
            start = now;
        }
        if (!signalled && running && now - start >= after) {
            ::kill(child, signal);
            signalled = true;
        }
        if (now - start > after + 2 * bound) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            errors = vn::test::readFile(errorsPath);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    errors = vn::test::readFile(errorsPath);
    return status;
}

struct Ending {
    const char* name;
    std::string lastLines;   // the script's end, after the feeding
    std::string environment;
    int signal;
    int exitStatus;   // as vnnet's usage says
};

class EndingWhileBothFeed : public ::testing::TestWithParam<Ending> {};

TEST_P(EndingWhileBothFeed, EndsInBoundedTime)
{
    const Ending& ending = GetParam();
    std::mt19937 random(std::random_device{}());
    for (int run = 0; run < 4; ++run) {
        // The end comes at a random moment of the feeding.
        const int moment = std::uniform_int_distribution<int>(50, 1500)(random);
        const int pairs = ending.signal || !ending.environment.empty() ? 20000 : moment;
        std::string text = "new c IntCounter\nnew t SimpleTimer\nconnect t.Tic c.inc\nwatch c.val\nlink\n"
                           "inject t.Period 0.001\ninject t.Start\n" + injectedOneByOne("inc", pairs) + ending.lastLines + injectedOneByOne("inc", 100);
        std::string environment = ending.environment;
        if (!environment.empty())
            environment += std::to_string(moment);
        std::string errors;
        const int status = runEnded(text, environment, ending.signal, std::chrono::milliseconds(moment),
                                    std::chrono::seconds(30), errors);
        ASSERT_NE(status, -1) << "run " << run << " at " << moment << " ms did not end; errors: " << errors;
        ASSERT_TRUE(WIFEXITED(status)) << "run " << run << " at " << moment << " ms: " << errors;
        EXPECT_EQ(WEXITSTATUS(status), ending.exitStatus) << errors;
    }
}

const Ending endings[] = {
    {"Stop", "inject t.Stop\n", "", 0, 0},
    {"NewPeriod", "inject t.Period 0.002\n", "", 0, 0},
    {"Interrupt", "", "", SIGINT, 1},
    {"Termination", "", "", SIGTERM, 1},
    {"ExitTimer", "", "VN_EXIT_AFTER_MS=", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Ways, EndingWhileBothFeed, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

#if defined(VN_KESTRUN)

// ---- a page: a timer and the page's script into one counter ----------------------------------

std::string plugcompo(const std::string& name, const std::string& type, const std::string& body = "")
{
    return "  plugcompo " + name + " 0 0 10 10\n    processor " + type + "\n" + body + "  end plugcompo\n";
}

// A 10 ms timer started by a Starter into Shared and Ticks; its first tick has the script inject
// 20,000 signals into Shared in one loop while the timer goes on; the 30th stops the timer and
// has two makers show both counts, then the session ends.
std::string timerAndScriptPage()
{
    std::string page = "document \"Shared\"\nwindow 200 100\npage \"One\" start\n";
    page += plugcompo("Go", "Starter", "    connect init -> Tim.Start\n");
    page += plugcompo("Tim", "SimpleTimer",
                      "    input Period real 0.01\n    connect Tic -> Shared.inc\n    connect Tic -> Ticks.inc\n"
                      "    connect Tic -> Turns.inc\n");
    page += plugcompo("Shared", "IntCounter", "    connect val -> SharedSeen.val\n");
    page += plugcompo("Ticks", "IntCounter", "    connect val -> TicksSeen.val\n");
    page += plugcompo("Turns", "IntCounter", "    connect val -> TurnSeen.val\n");
    page += plugcompo("TurnSeen", "IntegerWatcher", "    connect newVal -> Turn.val\n");
    page += plugcompo("Tick", "SignalScriptSrc", "    connect sig -> Shared.inc\n");
    page += plugcompo("Turn", "IntegerScriptSink",
                      "    handler SendInteger(Val)\n"
                      "      If Val = 1 Then\n        For i = 1 To 20000\n          Tick.InjectSignal\n        Next\n"
                      "      ElseIf Val = 30 Then\n        Done.InjectSignal\n      End If\n    end handler\n");
    page += plugcompo("Done", "SignalScriptSrc",
                      "    connect sig -> Tim.Stop\n    connect sig -> SharedSeen.send\n    connect sig -> TicksSeen.send\n"
                      "    connect sig -> Bye.sig\n");
    page += plugcompo("SharedSeen", "IntegerEvMaker", "    connect ev -> ShowShared.val\n");
    page += plugcompo("TicksSeen", "IntegerEvMaker", "    connect ev -> ShowTicks.val\n");
    page += plugcompo("ShowShared", "IntegerScriptSink", "    handler SendInteger(Val)\n      MsgBox \"shared \" & Val\n    end handler\n");
    page += plugcompo("ShowTicks", "IntegerScriptSink", "    handler SendInteger(Val)\n      MsgBox \"ticks \" & Val\n    end handler\n");
    page += plugcompo("Bye", "SignalScriptSink", "    handler SendSignal()\n      Leave.InjectSignal\n    end handler\n");
    page += plugcompo("Leave", "SignalScriptSrc", "    connect sig -> Ends.exit\n");
    page += plugcompo("Ends", "Session");
    return page + "end page\n";
}

TEST(SharedProcessorOnAPage, TheTimerAndTheScriptCountOnce)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun pack = bench.pack("shared", timerAndScriptPage());
    ASSERT_EQ(pack.status, 0) << pack.errors;
    ToolRun play = bench.playUntilClosed("shared", 120000, "");
    EXPECT_EQ(play.status, 0) << play.errors;
    const std::regex shown("\\[message box\\] VBScript \\| (shared|ticks) ([0-9]+)");
    long shared = -1, ticks = -1;
    for (const std::string& line : linesOf(play.errors)) {
        std::smatch match;
        if (std::regex_match(line, match, shown))
            (match[1].str() == "shared" ? shared : ticks) = std::stol(match[2].str());
    }
    ASSERT_GE(ticks, 30) << play.errors;
    EXPECT_EQ(shared, ticks + 20000) << play.errors;
}

// ---- a page move asked by a handler that a source's signal ran --------------------------------

// Page One: the source into a sink whose handler says so, starts a witness timer of the main page
// (which stays through page moves) and asks for page Two; page Two's Starter has its script say
// it arrived and end the session. The witness's first tick, well after the handler's return and
// well before the source's next signal, says "late": a move run when the handler returns comes
// long before it, a move run at the source's next signal (as a clock's did) after it.
std::string pageMoveProject(const std::string& sourceType, const std::string& sourceInputs, const std::string& output,
                            const std::string& witnessPeriod)
{
    std::string project = "document \"Move\"\nwindow 200 100\nmain \"Always\"\n";
    project += plugcompo("WitnessGo", "SignalScriptSrc", "    connect sig -> Witness.Start\n");
    project += plugcompo("Witness", "SimpleTimer", "    input Period real " + witnessPeriod + "\n    connect Tic -> Late.sig\n");
    project += plugcompo("Late", "SignalScriptSink", "    handler SendSignal()\n      MsgBox \"late\"\n    end handler\n");
    project += "end main\npage \"One\" start\n";
    project += plugcompo("Src", sourceType, sourceInputs + "    connect " + output + " -> Asks.sig\n");
    if (sourceType == "SimpleTimer")
        project += plugcompo("Go", "Starter", "    connect init -> Src.Start\n");
    project += plugcompo("Asks", "SignalScriptSink",
                         "    handler SendSignal()\n      MsgBox \"asked\"\n      WitnessGo.InjectSignal\n"
                         "      TeskDocument.GotoPage \"Two\"\n    end handler\n");
    project += "end page\npage \"Two\"\n";
    project += plugcompo("Here", "Starter", "    connect init -> Arrived.sig\n");
    project += plugcompo("Arrived", "SignalScriptSink",
                         "    handler SendSignal()\n      MsgBox \"arrived\"\n      Leave.InjectSignal\n    end handler\n");
    project += plugcompo("Leave", "SignalScriptSrc", "    connect sig -> Ends.exit\n");
    project += plugcompo("Ends", "Session");
    return project + "end page\n";
}

struct MoveSource {
    const char* name;
    const char* type;
    const char* inputs;
    const char* output;
    const char* witnessPeriod;   // under the source's period, and long beside a handler's return
};

class PageMoveAfterHandler : public ::testing::TestWithParam<MoveSource> {};

TEST_P(PageMoveAfterHandler, RunsWhenTheHandlerReturnsBeforeTheNextSignal)
{
    const MoveSource& source = GetParam();
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun pack = bench.pack("move", pageMoveProject(source.type, source.inputs, source.output, source.witnessPeriod));
    ASSERT_EQ(pack.status, 0) << pack.errors;
    ToolRun play = bench.playUntilClosed("move", 60000, "");
    EXPECT_EQ(play.status, 0) << play.errors;
    // What the witness says once the page is there (the session takes its time to end) counts not.
    std::vector<std::string> lines = linesOf(play.errors);
    const auto arrived = std::find(lines.begin(), lines.end(), "[message box] VBScript | arrived");
    lines.erase(arrived == lines.end() ? arrived : arrived + 1, lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"[message box] VBScript | asked", "[message box] VBScript | arrived"}))
        << play.errors;
}

const MoveSource moveSources[] = {
    {"Starter", "Starter", "", "init", "1.0"},
    {"Timer", "SimpleTimer", "    input Period real 2.0\n", "Tic", "1.0"},
    {"ClockHalfASecond", "ClockGen", "    input period real 0.5\n", "tick", "0.25"},
    {"ClockTwoSeconds", "ClockGen", "    input period real 2.0\n", "tick", "1.0"},
};

INSTANTIATE_TEST_SUITE_P(PageMoves, PageMoveAfterHandler, ::testing::ValuesIn(moveSources),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
