// What a path names when it is no regular file, in the words every refusal uses: a reader, the
// registry, the sound player and vnnet's script name the kind they were given.
#pragma once

#include <string>
#include <sys/types.h>

namespace plat {

// "a FIFO", "a socket", "a device" (character or block), "a folder"; empty for a regular file.
std::string fileKindName(mode_t mode);

// "not a regular file (a FIFO)" and so on; empty for a regular file.
std::string notRegularReason(mode_t mode);

// The reason a path could not be opened (errno `error`), with the kind of what it names when
// that says more than the system's words: a socket opened as a file answers "No such device or
// address", said as "not a regular file (a socket)".
std::string openFailureReason(const std::string& path, int error);

} // namespace plat
