#include "host/CommandLine.h"

#include <string_view>

namespace vn {

HostRequest hostRequest(int argc, const char* const* argv)
{
    if (argc < 2 || argv[1][0] != '-')
        return HostRequest::play;
    const std::string_view option = argv[1];
    if (option == "--help" || option == "-h")
        return HostRequest::help;
    return HostRequest::badOption;
}

std::string hostUsage()
{
    return "usage: kestrun PROJECT\n"
           "       kestrun --help | -h\n"
           "Plays the Tesk project document PROJECT in a window. The arguments are joined by\n"
           "spaces into the project's path; a path that starts with '-' is written ./-name.\n"
           "Exit status: 0 when the window was closed, 1 when the project cannot be opened,\n"
           "2 for an unknown option.\n"
           "Environment: VN_DISPLAY (sdl or headless), VN_EXIT_AFTER_MS (end after that many\n"
           "milliseconds), VN_SCREENSHOT (a PNG of the window written at the end), VN_REGISTRY,\n"
           "VN_DRIVE_<letter> (the folder a drive letter maps to), VN_FATAL_LOG (the log of\n"
           "failures, whose every line also goes to standard error).\n";
}

} // namespace vn
