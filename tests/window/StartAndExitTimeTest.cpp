// Starts and unattended runs that end: a display that cannot be opened ends kestrun and vnnet
// at once with one line that names it and says what to do; a VN_EXIT_AFTER_MS that is no whole
// number of milliseconds above zero, and a VN_DISPLAY other than sdl or headless (letter case
// aside), are refused before anything plays; and a windowed kestrun whose start a message box
// holds (the document's, the tour's welcome, its own for no document) ends at VN_EXIT_AFTER_MS
// all the same. The waits only guard against a program that hangs.
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <filesystem>
#include <ostream>
#include <sys/wait.h>

namespace window_test {
namespace {

// Long enough for any loaded machine; a program that waits for ever fails all the same.
constexpr auto hangGuard = std::chrono::seconds(60);

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The arguments of a shell that runs `program` with `arguments`, its standard error into `errors`.
std::vector<std::string> keepingErrors(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::string& errors)
{
    std::string command = "exec " + quoted(program);
    for (const std::string& argument : arguments)
        command += " " + quoted(argument);
    return {"-c", command + " 2>" + quoted(errors)};
}

// A display number no X server serves: no socket and no lock file of one.
std::string staleDisplay()
{
    for (int number = 279;; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
            return ":" + n;
    }
}

struct Ended {
    int status = -1; // the exit status; -1: it did not end by itself
    std::string errors;
};

// Runs the program through a shell on the test's server with the variables given, until it ends.
Ended runToItsEnd(const XServer& server, const std::string& program, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment)
{
    ProgramSetting setting;
    if (!setting.isReady())
        return {};
    const std::string errors = setting.folder() + "/errors.txt";
    WindowedProgram run(server, setting, "/bin/sh", keepingErrors(program, arguments, errors), environment);
    auto end = run.waitForEnd(hangGuard);
    Ended ended;
    if (end && WIFEXITED(end->status))
        ended.status = WEXITSTATUS(end->status);
    ended.errors = vn::test::readFile(errors);
    return ended;
}

const char* programName(const std::string& program) { return program == VN_KESTRUN ? "kestrun" : "vnnet"; }

std::vector<std::string> playArguments(const std::string& program)
{
    return {program == VN_KESTRUN ? examplePath("calculator") : projectSource("page.vnnet")};
}

using StartAndExitTime = OnXServer;

TEST_F(StartAndExitTime, ADisplayThatCannotBeOpenedEndsTheProgramAtOnceWithALineThatNamesIt)
{
    const std::string stale = staleDisplay();
    struct Case {
        const char* name;
        const char* display;    // DISPLAY: the stale one, or none
        const char* vnDisplay;  // VN_DISPLAY ("" as unset)
        std::string advice;     // the line after the program's name
    };
    const std::string unopened = "cannot open the display \"" + stale
        + "\" that DISPLAY names (no window system answers there, or it refuses the connection); ";
    const Case cases[] = {
        {"stale DISPLAY", "stale", "", unopened + "unset DISPLAY or set VN_DISPLAY=headless to play without a window"},
        {"stale DISPLAY, VN_DISPLAY=sdl", "stale", "sdl", unopened + "set VN_DISPLAY=headless to play without a window"},
        {"no DISPLAY, VN_DISPLAY=sdl", "", "sdl",
         "VN_DISPLAY=sdl asks for a window, but neither DISPLAY nor WAYLAND_DISPLAY names a display; set DISPLAY, or "
         "set VN_DISPLAY=headless to play without a window"},
    };
    for (const std::string& program : {std::string(VN_KESTRUN), std::string(VN_VNNET)}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(programName(program)) + ", " + test.name);
            Ended ended = runToItsEnd(*m_x, program, playArguments(program),
                                      {{"DISPLAY", test.display == std::string("stale") ? stale : test.display},
                                       {"VN_DISPLAY", test.vnDisplay},
                                       {"WAYLAND_DISPLAY", ""},
                                       {"SDL_VIDEODRIVER", ""}});
            EXPECT_EQ(ended.status, 1);
            EXPECT_EQ(ended.errors, std::string(programName(program)) + ": " + test.advice + "\n");
        }
    }
}

TEST_F(StartAndExitTime, AnExitTimeThatIsNoWholeNumberOfMillisecondsAboveZeroIsRefused)
{
    const char* values[] = {"abc", "-5", "0", "1.5e3", "99999999999999999999", "2147483648", " 250"};
    for (const std::string& program : {std::string(VN_KESTRUN), std::string(VN_VNNET)}) {
        for (const char* value : values) {
            SCOPED_TRACE(std::string(programName(program)) + " VN_EXIT_AFTER_MS=" + value);
            Ended ended = runToItsEnd(*m_x, program, playArguments(program), {{"VN_EXIT_AFTER_MS", value}});
            EXPECT_EQ(ended.status, 2);
            EXPECT_EQ(ended.errors, std::string(programName(program)) + ": VN_EXIT_AFTER_MS=\"" + value
                                        + "\" is not a whole number of milliseconds from 1 to 2147483647\n");
        }
    }
}

TEST_F(StartAndExitTime, AVnDisplayOtherThanSdlOrHeadlessIsRefusedWhateverItsLetterCase)
{
    struct Case {
        const char* value;
        bool refused;
    };
    const Case cases[] = {{"x11", true}, {"none", true}, {"sdl2", true}, {" sdl", true}, {"SDL", false},
                          {"Headless", false}, {"HEADLESS", false}};
    for (const std::string& program : {std::string(VN_KESTRUN), std::string(VN_VNNET)}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(programName(program)) + " VN_DISPLAY=\"" + test.value + "\"");
            const std::vector<std::string> arguments{program == VN_KESTRUN ? examplePath("calculator")
                                                                           : projectSource("ends.vnnet")};
            Ended ended = runToItsEnd(*m_x, program, arguments, {{"VN_DISPLAY", test.value}, {"VN_EXIT_AFTER_MS", "300"}});
            EXPECT_EQ(ended.status, test.refused ? 2 : 0);
            EXPECT_EQ(ended.errors, test.refused ? std::string(programName(program)) + ": VN_DISPLAY=\"" + test.value
                                                       + "\" is neither sdl nor headless (in any letter case)\n"
                                                 : std::string());
        }
    }
}

struct BoxAtStart {
    const char* name;
    std::vector<std::string> arguments;
    const char* boxTitle;
    int status;
    const char* errors; // null: not compared (what a stopped script says is told elsewhere)
};

void PrintTo(const BoxAtStart& box, std::ostream* out) { *out << box.name; }

class EndsAtExitTimeWithABoxOpen : public OnXServer, public ::testing::WithParamInterface<BoxAtStart> {};

TEST_P(EndsAtExitTimeWithABoxOpen, WhileItStarts)
{
    const BoxAtStart& test = GetParam();
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    const std::string errors = setting.folder() + "/errors.txt";
    WindowedProgram program(*m_x, setting, "/bin/sh", keepingErrors(VN_KESTRUN, test.arguments, errors),
                            {{"VN_EXIT_AFTER_MS", "2000"}});
    ASSERT_TRUE(program.isStarted());
    // Nobody answers the box. A start slower than the exit time shows none: that run ends too.
    const bool boxShown = bool(m_x->waitForWindow([&](const ShownWindow& window) { return window.name == test.boxTitle; },
                                                  std::chrono::seconds(2)));
    RecordProperty("box_shown", boxShown ? 1 : 0);
    auto end = program.waitForEnd(hangGuard);
    ASSERT_TRUE(end) << "still running " << hangGuard.count() << " s after it started, the box "
                     << (boxShown ? "open" : "never seen");
    ASSERT_TRUE(WIFEXITED(end->status));
    EXPECT_EQ(WEXITSTATUS(end->status), test.status);
    if (test.errors) {
        EXPECT_EQ(vn::test::readFile(errors), test.errors);
    }
}

INSTANTIATE_TEST_SUITE_P(Kestrun, EndsAtExitTimeWithABoxOpen,
                         ::testing::Values(BoxAtStart{"DocumentBox", {testProjectPath("loadbox")}, "VBScript", 0, nullptr},
                                           BoxAtStart{"TourWelcome", {examplePath("tour")}, "VBScript", 0, nullptr},
                                           BoxAtStart{"NoDocument", {}, "Kestrun", 1, "usage: kestrun PROJECT\n"},
                                           BoxAtStart{"EmptyName", {""}, "Kestrun", 1, "usage: kestrun PROJECT\n"}),
                         [](const ::testing::TestParamInfo<BoxAtStart>& info) { return std::string(info.param.name); });

} // namespace
} // namespace window_test
