// A line written on a stream that other threads write to as well (standard error, where the
// fatal log's copy of a line comes from any thread): the line and its end go out in one write,
// so that another thread's line never lands inside it.
#pragma once

#include <iosfwd>
#include <string_view>

namespace vn::tools {

// The line, then its end, in one write to the stream's buffer, then flushed.
void writeWholeLine(std::ostream& stream, std::string_view line);

} // namespace vn::tools
