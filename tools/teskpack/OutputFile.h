// Where teskpack puts the document it makes. Nothing of the author's is touched unless the pack
// succeeds: the document is written to a file of its own beside the output and renamed over
// the output once it is whole, so the output is at every moment the old document or the new
// one. The file has no name while it is written (an unnamed file, linked in at the end, where
// the file system has them); a named one is ".NAME.teskpack-PID", which an interrupt, a
// termination or a hang-up removes, and which the next run into the folder removes when the
// process that wrote it is gone (a kill that nothing can catch). Once the new document is in
// place the pack has succeeded, and such a signal no longer ends the run; one the program was
// started to ignore stays ignored. An output that is no plain file (/dev/null, a pipe) is
// written straight into.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vn::teskpack {

// Why the output must not be written at all: it names a folder (a trailing slash included) or
// the source itself (the same file by any path). None when it may be. Host paths.
std::optional<std::string> outputRefusal(const std::string& source, const std::string& output);

// Makes `bytes` the file `output` (a host path) in one step; false with the system's reason
// ("No space left on device") when it cannot, the output then left as it was.
bool replaceFile(const std::string& output, const std::vector<uint8_t>& bytes, std::string& reason);

} // namespace vn::teskpack
