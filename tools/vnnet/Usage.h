// vnnet's usage: the command line, the script language in short, how a run ends.
#pragma once

namespace vnnet {

extern const char* const usage;

} // namespace vnnet
