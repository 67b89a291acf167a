// kestrun PROJECT: plays a Tesk project; the command line is the arguments joined by spaces.
// kestrun --help prints the usage; an unknown option prints it on standard error. Every line
// of the fatal log is copied to standard error, where a person running the program looks.
#include "host/CPlayerHostApp.h"
#include "host/CommandLine.h"

#include "platform/sys/FatalLog.h"

#include <cstdio>

int main(int argc, char** argv)
{
    plat::copyFatalLogToStandardError(true);
    switch (vn::hostRequest(argc, argv)) {
    case vn::HostRequest::help:
        std::fputs(vn::hostUsage().c_str(), stdout);
        return 0;
    case vn::HostRequest::badOption:
        std::fprintf(stderr, "kestrun: unknown option %s\n%s", argv[1], vn::hostUsage().c_str());
        return vn::hostBadUsage;
    case vn::HostRequest::play:
        break;
    }
    vn::CPlayerHostApp application;
    return application.runProgram(argc, argv);
}
