// kestrun PROJECT: plays a Tesk project; the command line is the arguments joined by spaces.
// kestrun --help prints the usage; an unknown option prints it on standard error. Every line
// of the fatal log is copied to standard error, where a person running the program looks;
// nothing written there waits for its reader, and a reader that went ends nothing (the program
// goes on and ends as asked).
// Ctrl+C, kill and a hang-up end it as closing its window does, with a window and without,
// from the first instant: one that comes while it starts ends it once the step under way is
// done (a page's opening stops at the end of its slice), or at once when nothing was opened yet
// (status 0 either way). A teardown of the pages that lasts at the end is cut short, the program
// ending with what is left of it (ProgramEnd.h). A program short of memory says so in
// one line and ends with status 1.
#include "host/CPlayerHostApp.h"
#include "host/CommandLine.h"

#include "platform/gui/ProgramEnd.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Screenshot.h"
#include "platform/sys/FatalLog.h"
#include "platform/sys/StandardError.h"

#include <cstdio>
#include <new>
#include <string>

VN_CATCH_QUIT_SIGNALS_FROM_THE_START;

int main(int argc, char** argv)
{
    plat::surviveBrokenPipes();
    plat::copyFatalLogToStandardError(true);
    plat::endOnQuitSignals();
    plat::cutLongTeardownsAtTheEnd();
    switch (vn::hostRequest(argc, argv)) {
    case vn::HostRequest::help:
        std::fputs(vn::hostUsage().c_str(), stdout);
        return 0;
    case vn::HostRequest::badOption:
        plat::writeStandardError("kestrun: unknown option " + std::string(argv[1]) + "\n" + vn::hostUsage());
        return vn::hostBadUsage;
    case vn::HostRequest::play:
        break;
    }
    // Asked to end before anything was opened: there is no window for the picture, and the line
    // says so.
    if (plat::quitSignalCaught()) {
        plat::tellScreenshotNotWritten("the program was asked to end before it had a window");
        return 0;
    }
    try {
        vn::CPlayerHostApp application;
        return application.runProgram(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("kestrun: out of memory\n", stderr);
        return 1;
    }
}
