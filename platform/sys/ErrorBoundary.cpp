#include "platform/sys/ErrorBoundary.h"

#include "platform/sys/FatalLog.h"

namespace plat {

std::string currentFailureText()
{
    try {
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "Unknown failure";
    }
}

void logCurrentFailure() noexcept
{
    try {
        fatalLog(currentFailureText().c_str());
    } catch (...) {
        // Nothing more can be done about a failure while logging a failure.
    }
}

} // namespace plat
