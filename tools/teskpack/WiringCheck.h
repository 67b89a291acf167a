// The checks of a page's wiring as a whole, once its connections are resolved: a data input fed
// by two connections (it keeps one supplier, so one of them never holds: a mistake naming both
// lines), and wiring that never works (warnings): a timer that nothing starts, a script sink that
// nothing feeds, a script source that feeds nothing. A script that names the object counts as
// starting or feeding it: it may reach the object in ways the source does not show. Texts are
// UTF-8.
#pragma once

#include "tools/teskpack/NetworkCheck.h"

#include <set>
#include <string>
#include <vector>

namespace vn::teskpack {

// A PlugCompo object of a page: its processor type is empty when it is not checked (not
// registered, or its stored text given verbatim).
struct WiredObject {
    std::string name;
    std::string type;
    int line = 0;
};

// A connection found right, between objects of the page by index, at its source line.
struct Wire {
    int line = 0;
    size_t from = 0;
    std::string output;
    size_t to = 0;
    std::string input;
};

struct WiringFinding {
    int line = 0;
    std::string message;
    bool mistake = false; // else a warning ("warning: ..." in the message)
};

// The names the document's handlers use, in lower case, each with the object whose handler
// uses it (a handler of the object itself does not count for it).
class ScriptMentions {
public:
    // The identifiers of a handler's body outside its comments and string literals.
    void addHandler(const std::string& owner, const std::string& body);
    // Whether a handler of another owner than the object names it.
    bool named(const std::string& object) const;

private:
    std::set<std::pair<std::string, std::string>> m_uses; // name, owner (both in lower case)
};

// The mistakes of a page's wiring that need no script: data inputs fed twice.
std::vector<WiringFinding> secondSupplierMistakes(const std::vector<WiredObject>& objects, const std::vector<Wire>& wires,
                                                  NetworkCheck& network);

// The warnings of wiring that never works, once every handler of the document is known.
std::vector<WiringFinding> deadWiringWarnings(const std::vector<WiredObject>& objects, const std::vector<Wire>& wires,
                                              NetworkCheck& network, const ScriptMentions& scripts);

} // namespace vn::teskpack
