// What kestrun's arguments ask for before anything is created: play a project, print the usage,
// or refuse an option it does not know. An argument list whose first word starts with '-' holds
// an option; every other list is the project's path (the arguments joined by spaces), so a
// project whose name starts with '-' is given as "./-name.tsk".
#pragma once

#include <string>

namespace vn {

enum class HostRequest {
    play,      // the arguments name the project (or nothing, which the application reports)
    help,      // "--help" or "-h" first: the usage on standard output, status 0
    badOption, // any other option: the usage on standard error, status 2
};

HostRequest hostRequest(int argc, const char* const* argv);

// The usage text, ending with a line break; its first line alone.
std::string hostUsage();
std::string hostUsageLine();

// What kestrun says when the registry file it used (`registryFile`) lacks the player control:
// which file that is and how to play with one that holds it; one line.
std::string unregisteredPlayerLine(const std::string& registryFile);

// The exit status after an unknown option (a project that cannot be opened gives 1).
constexpr int hostBadUsage = 2;

} // namespace vn
