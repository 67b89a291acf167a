// What teskpack may replace: an output that does not exist yet, a packed Tesk document that the
// user may write, a device or a pipe (written into), an empty file. Any other file (another
// project source, a picture, a text) is the author's and is refused, named for what it is, as is
// a document made read-only. Looked at before anything is packed; host paths.
#pragma once

#include <optional>
#include <string>

namespace vn::teskpack {

struct Refusal {
    int status = 2;   // 2: a wrong output; 1: a document that cannot be written
    std::string line; // after "teskpack: "
};

std::optional<Refusal> existingOutputRefusal(const std::string& output);

} // namespace vn::teskpack
