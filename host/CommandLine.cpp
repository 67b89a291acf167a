#include "host/CommandLine.h"

#include <cstdlib>
#include <filesystem>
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

std::string hostUsageLine() { return "usage: kestrun PROJECT\n"; }

std::string hostUsage()
{
    return hostUsageLine() +
           "       kestrun --help | -h\n"
           "Plays the Tesk project document PROJECT in a window. The arguments are joined by\n"
           "spaces into the project's path; a path that starts with '-' is written ./-name.\n"
           "Exit status: 0 when the window was closed, 1 when the project or the display\n"
           "cannot be opened, 2 for an unknown option or a VN_DISPLAY or VN_EXIT_AFTER_MS it\n"
           "refuses.\n"
           "Environment: VN_DISPLAY (sdl or headless, in any letter case), VN_EXIT_AFTER_MS\n"
           "(end after that many milliseconds: a whole number from 1 to 2147483647),\n"
           "VN_SCREENSHOT (a PNG of the window written at the end), VN_REGISTRY,\n"
           "VN_DRIVE_<letter> (the folder a drive letter maps to), VN_FATAL_LOG (the log of\n"
           "failures, whose every line also goes to standard error).\n";
}

std::string unregisteredPlayerLine(const std::string& registryFile)
{
    std::error_code error;
    const bool exists = std::filesystem::exists(registryFile, error);
    const char* source = std::getenv("VN_REGISTRY") && *std::getenv("VN_REGISTRY") ? "named by VN_REGISTRY" : "the default";
    return "kestrun: the player control is not registered in the registry file " + registryFile + " (" + source
        + (exists ? "" : "; there is no such file") + "): play through ./run kestrun, whose registry holds the servers, "
        "or set VN_REGISTRY to a registry file into which regsvr -s registered them\n";
}

} // namespace vn
