// The warnings of the tools that turn a user's UTF-8 text into engine texts (Windows-1252), where
// a character the code page lacks becomes '?': teskpack for a control's records and for a
// handler's text (the player runs its scripts in the code page), vnnet for its script. Each
// names the line where it happens.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vn::tools {

// "warning: a character outside Windows-1252 became '?'", then `where` after a blank when it is
// given; none when the code page holds every character of the UTF-8 line.
std::optional<std::string> lostCharacterWarning(std::string_view utf8Line, std::string_view where = {});

// The characters of the UTF-8 text that the code page lacks, each once, in their order.
std::u32string lostCharacters(std::string_view utf8);

// For a line of a handler: "warning: a character outside Windows-1252 becomes '?' when
// OWNER_EVENT runs: write Ω as ChrW(937)" (each lost character so); none when nothing is lost.
// A script builds such a character with ChrW, which keeps it whole where texts are UTF-16; a
// constant takes no ChrW, and a Const line is told to make it a variable instead.
std::optional<std::string> lostHandlerCharacterWarning(std::string_view utf8Line, std::string_view handlerName);

// "write Ω as ChrW(937)", each character so, joined by ", " and " and".
std::string chrWAdvice(const std::u32string& lost);

} // namespace vn::tools
