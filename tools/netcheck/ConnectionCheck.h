// Why an output cannot feed an input, in words an author acts on (the rule itself is
// core/PortMatch.h). When only the flow kinds differ, the message names the palette's couplers
// of the token type: an event reaches a data input through a holder, data reaches an event
// input through a watcher (an event at each new value) or an event maker (an event at each
// signal on its send input). Engine texts (Windows-1252).
#pragma once

#include "core/Port.h"

#include <optional>
#include <string>
#include <vector>

namespace vn::tools {

// Nothing when the output can feed the input. `from` and `to` name the two ports as the
// author wrote them.
std::optional<std::string> connectionProblem(const Port& output, const Port& input, const std::string& from,
                                             const std::string& to);

enum class CouplerKind { holder, watcher, eventMaker };

// The palette's processors of that kind for the token type, in palette order: a holder takes
// the type on one event input and gives it on one data output, a watcher the reverse, an event
// maker keeps it from a data input and sends it on an event output at each signal.
std::vector<std::string> couplersOf(const TypeRef* tokenType, CouplerKind kind);

} // namespace vn::tools
