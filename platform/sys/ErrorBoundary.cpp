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

// The text as the failure holds it: logging must not need memory, which may be what failed.
void logCurrentFailure() noexcept
{
    try {
        throw;
    } catch (const std::exception& failure) {
        fatalLog(failure.what());
    } catch (...) {
        fatalLog("Unknown failure");
    }
}

} // namespace plat
