// Reading a project source file for teskpack: its text, or the line that says why there is none
// (it cannot be read, with the system's reason; it is a folder; it is no text, a packed document
// above all, which is what a source and an output given the other way round look like).
#pragma once

#include <optional>
#include <string>

namespace vn::teskpack {

// The source's bytes (a leading byte-order mark left out); none, with `problem` set, when
// there are none to read.
std::optional<std::string> sourceFileText(const std::string& path, std::string& problem);

} // namespace vn::teskpack
