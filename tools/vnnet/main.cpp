// vnnet: runs a dataflow network from a script so that any component can be tried from a
// shell (the script language is described in ScriptRunner.h, the command line in Usage.cpp).
// A script that placed a widget keeps its page on screen after it ends: in a window until it
// is closed, and in either display until VN_EXIT_AFTER_MS when that is set; any other script
// ends with its last line. VN_EXIT_AFTER_MS bounds the script's read, its run and the page's
// stay together, counted from the display's start. VN_SCREENSHOT gets its picture at the end, before anything closes. Every line of the
// fatal log is copied to standard error. Nothing written on standard error waits for its reader
// (what it cannot take is left out, StandardError.h); the standard output is a filter's: its
// lines wait for the reader, and a reader that went ends vnnet.
#include "tools/vnnet/ScriptFile.h"
#include "tools/vnnet/ScriptRunner.h"
#include "tools/vnnet/Usage.h"
#include "tools/netcheck/ProcessorCatalogue.h"
#include "tools/words/WholeLine.h"

#include "core/Vandrel.h"
#include "platform/gui/Display.h"
#include "platform/gui/DisplaySetting.h"
#include "platform/gui/ExitDeadline.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/QuitCause.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Screenshot.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/FatalLog.h"
#include "platform/sys/StandardError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// A standard output closed when vnnet starts keeps its number taken (by /dev/null, opened for
// reading only), so that no file vnnet opens later lands there and receives the output: what
// is written there fails as it would have.
void keepClosedOutputClosed()
{
    if (::fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF)
        return;
    const int placeholder = ::open("/dev/null", O_RDONLY);
    if (placeholder >= 0 && placeholder != STDOUT_FILENO) {
        ::dup2(placeholder, STDOUT_FILENO);
        ::close(placeholder);
    }
}

// The status after the output was written out: 1, with one line, when it could not be.
int afterOutput(int status)
{
    std::cout.flush();
    if (std::cout)
        return status;
    const int error = errno;
    vn::tools::writeWholeLine(std::cerr, std::string("vnnet: cannot write the output: ") + std::strerror(error));
    return 1;
}

// After a script that ran to its end and placed a widget, the page stays while a window shows
// it (until closed or VN_EXIT_AFTER_MS), or headless for VN_EXIT_AFTER_MS when that is set.
// The screenshot is taken then, while the page and its processors still exist.
void showPage(vnnet::ScriptPage& page, bool ranToItsEnd, uint32_t milliseconds)
{
    // A run ended from outside (the exit time, the window closed while a box held it) is over.
    const bool stays = ranToItsEnd && !plat::quitRequested() && page.showsViews()
        && (milliseconds > 0 || plat::display().name() != "headless");
    if (stays)
        page.run(milliseconds);
    const char* screenshot = std::getenv("VN_SCREENSHOT");
    if (screenshot && *screenshot) {
        if (page.isOpen())
            page.settle();
        plat::writeScreenshotIfAsked(page.handle());
    }
    plat::setScreenshotTaken(true);
}

// VN_EXIT_AFTER_MS bounds the script's run from the start: a line that waits then (a wait, a
// message box) ends as a quit request ends it, and the rest is not run. The timer's id, 0 for
// no time.
uintptr_t startExitTimer(std::optional<uint32_t> milliseconds)
{
    if (!milliseconds)
        return 0;
    return plat::setTimer({}, 0, *milliseconds,
                          [](plat::WindowHandle, uintptr_t, uint32_t) { plat::requestQuitFor(plat::QuitCause::ExitTime); });
}

int usageError(const std::string& line)
{
    if (!line.empty())
        vn::tools::writeWholeLine(std::cerr, line);
    std::cerr << vnnet::usage;
    return 2;
}

int runVnnet(int argc, char** argv)
{
    // std::cerr writes through it from here on; kept for the whole process (static objects'
    // destructors may still write there).
    std::cerr.rdbuf(new plat::StandardErrorBuffer);
    plat::copyFatalLogToStandardError(true);
    keepClosedOutputClosed();
    // Ctrl+C, kill and a hang-up stop the script the same way with or without a window: the line
    // being run ends, the rest is not run, and vnnet says so and ends with status 1. Caught from
    // the first instant, one that comes before the script starts ends vnnet there, status 0.
    plat::endOnQuitSignals();
    const std::string_view argument = argc >= 2 ? argv[1] : "";
    if (argc == 2 && (argument == "--help" || argument == "-h")) {
        std::cout << vnnet::usage;
        return afterOutput(0);
    }
    if (argc == 2 && argument == "--view-commands") {
        vnnet::ScriptRunner::printViewCommands(std::cout);
        return afterOutput(0);
    }
    if (argc == 2 && argument == "--palette") {
        vnnet::ScriptRunner::printPalette(std::cout);
        return afterOutput(0);
    }
    if (argument == "--ports") {
        if (argc != 3)
            return usageError("vnnet: --ports takes one processor type");
        if (!vnnet::ScriptRunner::printPorts(argv[2], std::cout)) {
            vn::tools::writeWholeLine(
                std::cerr, "vnnet: " + plat::utf8FromAnsi(vn::tools::unknownProcessorTypeMessage(plat::ansiFromUserText(argv[2]))));
            return 2;
        }
        return afterOutput(0);
    }
    // "-" alone is the standard input; any other word starting with '-' is an option.
    if (argument.size() > 1 && argument[0] == '-')
        return usageError("vnnet: unknown option " + std::string(argument));
    if (argc != 2)
        return usageError("");
    // Refused settings and a display that cannot be opened end vnnet before the script runs.
    if (const std::string refusal = plat::refusedStartSetting(); !refusal.empty()) {
        vn::tools::writeWholeLine(std::cerr, "vnnet: " + refusal);
        return 2;
    }
    const plat::ExitAfterSetting exitAfter = plat::exitAfterSetting();
    if (!plat::startDisplay())
        return 1;
    // The exit time counts from here. It also ends, on time, what a line waits for inside a
    // processor (a writer's pipe, the registry's lock), which keeps the timer from firing, and
    // the wait for a script that its writer is slow to send (a FIFO, a pipe): the run has what
    // is left.
    const auto started = std::chrono::steady_clock::now();
    std::optional<plat::ExitDeadline> deadline;
    if (exitAfter.milliseconds)
        deadline.emplace(*exitAfter.milliseconds);
    std::string error;
    std::optional<std::string> script = vnnet::readScript(argv[1], error);
    if (!script && error.empty()) {
        // The program's end came while the script was awaited: a quit signal ends vnnet there
        // (status 0, as one before the script starts does), the exit time with its line.
        if (!plat::quitSignalCaught())
            vn::tools::writeWholeLine(std::cerr, "vnnet: ended by VN_EXIT_AFTER_MS while the script was awaited");
        return 0;
    }
    if (!script) {
        vn::tools::writeWholeLine(std::cerr, error);
        return 2;
    }
    if (plat::quitSignalCaught())
        return 0;
    int status;
    bool outputTold = false;
    {
        vnnet::ScriptRunner runner(std::cout, std::cerr);
        runner.watchOutputDescriptor(STDOUT_FILENO);
        std::optional<uint32_t> timeLeft = exitAfter.milliseconds;
        if (timeLeft) {
            const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            timeLeft = uint32_t(std::max<int64_t>(1, int64_t(*timeLeft) - spent.count()));
        }
        const uintptr_t exitTimer = startExitTimer(timeLeft);
        status = runner.run(*script);
        if (exitTimer)
            plat::killTimer({}, exitTimer);
        if (vnnet::ScriptPage* page = runner.page()) {
            // A page that stays has what is left of the time (at least a moment, to show).
            uint32_t left = 0;
            if (exitAfter.milliseconds) {
                const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
                left = uint32_t(std::max<int64_t>(1, int64_t(*exitAfter.milliseconds) - ran.count()));
            }
            if (deadline)
                deadline->loopBegun();
            showPage(*page, status == 0, left);
        }
        // The lines a page that stayed printed too: the runner tells of a failure once.
        outputTold = runner.reportOutputFailure();
    }
    deadline.reset();
    status = outputTold ? 1 : afterOutput(status);
    vn::Vandrel::destroy();
    return status;
}

} // namespace

VN_CATCH_QUIT_SIGNALS_FROM_THE_START;

// A program short of memory says so in one line and ends with status 1.
int main(int argc, char** argv)
{
    try {
        return runVnnet(argc, argv);
    } catch (const std::bad_alloc&) {
        plat::writeStandardError("vnnet: out of memory\n");
        return 1;
    }
}
