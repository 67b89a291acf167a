// The words of a project source's statements are lower case, and a closing line is "end", one
// blank and the word of what it closes ("end handler"). A line written otherwise ("End Handler",
// "endhandler", "end  handler", "Page") is named where it stands, with what was expected there;
// nothing else would stop the reading at it (a handler would run on to the next statement).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vn::teskpack {

// For a line where `closing` ("end handler") may stand, closing `what` ("handler Out_SendText"):
// the mistake when the line is that closing line written in another case or with other blanks,
// or with more words after it ("end handler # done").
std::optional<std::string> closingLineMistake(std::string_view line, const std::string& closing, const std::string& what);

// What to say of the words `extra` ("# the clock") written after a statement that takes no
// more (`after`: "after it", "after end handler"): a '#' there starts no comment.
std::string extraWordsNote(std::string_view extra, const std::string& after);

// For a statement line: the mistake when it holds, outside double quotes, a character that looks
// like a blank or like nothing but separates no words (a no-break space, U+00A0), named.
std::optional<std::string> invisibleSpaceMistake(std::string_view line);

// For the words of a statement line: the mistake when its statement word is written in another
// case ("Page") or a closing line is ("End page", "endpage").
std::optional<std::string> statementWordMistake(const std::vector<std::string>& words);

} // namespace vn::teskpack
