// The engine's fatal-message log is the platform's (platform/sys/FatalLog.h): the engine's code
// calls it by its own names.
#pragma once

#include "platform/sys/FatalLog.h"

namespace vn {

using plat::fatalLog;
using plat::fatalLogPath;
using plat::restartFatalLogForTest;

} // namespace vn
