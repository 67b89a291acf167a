// The names a document's scripts find before its objects: a script looks a name up among its
// own procedures and globals, then the language's (functions, statements, constants, Err),
// then the script items (TeskMain, TeskDocument, TeskPage) and only then the page's objects,
// so that an object named as one of them is reached by no script. Texts are UTF-8.
#pragma once

#include "player/TeskDocument.h"

#include <map>
#include <optional>
#include <string>

namespace vn::teskpack {

class ScriptNames {
public:
    // The procedures and the globals a handler that compiles adds to the document's script: its
    // Sub, and what its text declares beside it (after an "End Sub" of its own), at `line`.
    void addHandler(const std::string& owner, const TeskHandler& handler, int line);

    // What the scripts find by an object's name instead of the object ("the script language's
    // function Len"); nothing when they find the object.
    std::optional<std::string> hiding(const std::string& objectName) const;

private:
    struct Definition {
        std::string what; // "the procedure Helper"
        int line = 0;
    };
    std::map<std::string, Definition> m_definitions; // by name in lower case, the first of each
};

} // namespace vn::teskpack
