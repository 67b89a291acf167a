// The warnings for what loses a character in the document teskpack makes: the player reads its
// names and texts in Windows-1252, where a character the code page lacks becomes '?'. Each name
// or text is named at its line: the document's and the pages' names, a control's class string,
// a handler's parameters and the code of its lines (a comment never runs: what it holds is not
// lost). The ChrW call that keeps a character of a handler's line is named with it, except for a
// string literal that equals a name which loses the same character: as written, both become the
// same text and still match (GotoPage "Grüße ω" finds the page named so; ChrW(969) would not).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vn::teskpack {

class LostCharacterNotes {
public:
    // A name the scripts compare texts with (the document's and the pages' names), `what` being
    // "the page name".
    void name(int line, const std::string& utf8, const std::string& what);
    // Another stored text: a class string, a handler's parameters.
    void text(int line, const std::string& utf8, const std::string& what);
    // A line of the body of the handler whose Sub is `handlerName`.
    void handlerLine(int line, const std::string& utf8, const std::string& handlerName);

    // Every warning, "warning: ..." after its line.
    std::vector<std::pair<int, std::string>> warnings() const;

private:
    struct Name {
        int line;
        std::string utf8;
        std::string what;
    };
    struct HandlerLine {
        int line;
        std::string code;
        std::string handlerName;
    };
    std::vector<Name> m_names;   // those that lose a character
    std::vector<std::pair<int, std::string>> m_texts;
    std::vector<HandlerLine> m_handlerLines; // those whose code loses a character
};

} // namespace vn::teskpack
