// Window message handlers of the engine's windows run engine code (processors, token emission)
// that may raise. Such an exception must never unwind through the platform's message dispatch:
// guardHandler runs the handler and logs what escapes it to the fatal-message log, exactly as
// the engine manager logs what escapes an idle pass, and then answers the fallback result.
#pragma once

#include "core/Exceptions.h"
#include "core/FatalLog.h"

#include <exception>
#include <utility>

namespace vn {

template <class Result, class Handler>
Result guardHandler(Result fallback, Handler&& handler) noexcept
{
    try {
        return std::forward<Handler>(handler)();
    } catch (const Exception& failure) {
        fatalLog(failure.description());
    } catch (const std::exception& failure) {
        fatalLog(failure.what());
    } catch (...) {
        fatalLog("unknown exception in a window message handler");
    }
    return fallback;
}

template <class Handler>
void guardHandler(Handler&& handler) noexcept
{
    guardHandler(0, [&] {
        std::forward<Handler>(handler)();
        return 0;
    });
}

} // namespace vn
