// vnnet's diagnostics of a script's line, "vnnet: line N: TEXT", each written whole on the
// error stream (WholeLine.h): a fatal-log line another thread writes never lands inside one.
#pragma once

#include "tools/words/WholeLine.h"

#include <ostream>
#include <string>
#include <string_view>

namespace vnnet {

inline void tellAtLine(std::ostream& errors, int lineNumber, std::string_view text)
{
    vn::tools::writeWholeLine(errors, "vnnet: line " + std::to_string(lineNumber) + ": " + std::string(text));
}

} // namespace vnnet
