#include "platform/sys/WriteFailureSignals.h"

#include <signal.h>

extern "C" void noteWriteFailureSignal(int) {}

namespace plat {

void turnIntoWriteError(int signal)
{
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction noted {};
    noted.sa_handler = noteWriteFailureSignal;
    sigemptyset(&noted.sa_mask);
    noted.sa_flags = SA_RESTART;
    ::sigaction(signal, &noted, nullptr);
}

} // namespace plat
