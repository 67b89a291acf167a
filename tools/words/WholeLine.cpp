#include "tools/words/WholeLine.h"

#include <ostream>
#include <string>

namespace vn::tools {

void writeWholeLine(std::ostream& stream, std::string_view line)
{
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line).push_back('\n');
    // Standard error is unbuffered: one write of the buffer is one write of the descriptor.
    stream.write(whole.data(), std::streamsize(whole.size()));
    stream.flush();
}

} // namespace vn::tools
