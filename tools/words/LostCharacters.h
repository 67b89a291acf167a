// The warning of the tools that turn a user's UTF-8 text into engine texts (Windows-1252), where
// a character the code page lacks becomes '?': teskpack for a control's records, vnnet for its
// script. Each names the line where it happens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vn::tools {

// "warning: a character outside Windows-1252 became '?'", then `where` after a blank when it is
// given; none when the code page holds every character of the UTF-8 line.
std::optional<std::string> lostCharacterWarning(std::string_view utf8Line, std::string_view where = {});

} // namespace vn::tools
