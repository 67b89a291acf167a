// Runs engine work whose failure must not escape into the caller (a message loop, a queue that
// goes on with its next item): a failure it throws goes to the fatal log, nothing more.
#pragma once

#include "core/Exceptions.h"
#include "core/FatalLog.h"

#include <exception>

namespace vn {

template <class Work>
void runLogged(Work&& work)
{
    try {
        work();
    } catch (const Exception& failure) {
        fatalLog(failure.description());
    } catch (const std::exception& failure) {
        fatalLog(failure.what());
    }
}

} // namespace vn
