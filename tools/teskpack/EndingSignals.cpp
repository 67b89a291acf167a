#include "tools/teskpack/EndingSignals.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace vn::teskpack {

namespace {

struct EndingSignal {
    int number;
    const char* line;
};

constexpr EndingSignal kEndingSignals[] = {
    {SIGINT, "teskpack: ended by SIGINT: no document written\n"},
    {SIGTERM, "teskpack: ended by SIGTERM: no document written\n"},
    {SIGHUP, "teskpack: ended by SIGHUP: no document written\n"},
};

// Only calls that a signal handler may make: the line, then the signal's default action.
extern "C" void sayAndEnd(int number)
{
    for (const EndingSignal& ending : kEndingSignals)
        if (ending.number == number) {
            const ssize_t ignored = ::write(STDERR_FILENO, ending.line, std::strlen(ending.line));
            (void)ignored;
        }
    ::signal(number, SIG_DFL);
    ::raise(number);
}

} // namespace

void endAtQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = sayAndEnd;
    sigemptyset(&action.sa_mask);
    for (const EndingSignal& ending : kEndingSignals) {
        struct sigaction old {};
        if (::sigaction(ending.number, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(ending.number, &action, nullptr);
    }
}

} // namespace vn::teskpack
