// The parts of one line of VBScript that the tools look into: the code before its comment (a
// comment never runs, so what it holds is never lost), and that code in pieces: its string
// literals and what lies between them.
// A comment starts at a ' or at the word Rem (in any case, not after a point) outside a string
// literal; a literal is written in double quotes, "" inside it standing for one ".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vn::tools {

// The line without its comment.
std::string_view scriptCode(std::string_view line);

// A piece of a line's code: a string literal's text (without its quotes, "" made ") or the
// code between two literals, as it stands.
struct ScriptPiece {
    std::string text;
    bool literal = false;
};
std::vector<ScriptPiece> scriptPieces(std::string_view code);

} // namespace vn::tools
