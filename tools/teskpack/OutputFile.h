// Where teskpack puts the document it makes. Nothing of the author's is touched unless the pack
// succeeds: the document replaces the output whole (platform/sys/FileReplacement.h), so the
// output is at every moment the old document or the new one; a temporary named
// ".NAME.teskpack-PID" is removed by an interrupt, a termination or a hang-up, and by the next
// run into the folder when the process that wrote it is gone. An output that is no plain file
// (/dev/null, a pipe) is written straight into, and so is one with several names, which all
// show the new document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vn::teskpack {

// Why the output must not be written at all: it names a folder (a trailing slash included, also
// one naming no folder), the source itself (the same file by any path), or the program's own
// output appended to a file that is not empty (the document would follow another and not be
// read). None when it may be. Host paths.
std::optional<std::string> outputRefusal(const std::string& source, const std::string& output);

// Makes `bytes` the file `output` (a host path) in one step; false with the system's reason
// ("No space left on device") when it cannot, the output then left as it was. A folder that may
// not be written is named with it.
bool replaceFile(const std::string& output, const std::vector<uint8_t>& bytes, std::string& reason);

} // namespace vn::teskpack
