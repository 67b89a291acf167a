// The class string of an `object` control: the controls this build serves (the PlugCompo control
// and the player control), by ProgID or by class id text in braces, in any case. A control of
// another class is one the player makes only when a server of that class is registered where it
// plays: most often a slip (a mistyped ProgID, a class id copied wrong), which the player
// answers by leaving the control out with one "missing controls" box. teskpack warns at its line.
#pragma once

#include <optional>
#include <string>

namespace vn::teskpack {

// The warning ("warning: ...") for the control `name` of that class string when this build
// serves no control of the class.
std::optional<std::string> unknownClassWarning(const std::string& name, const std::string& classString);

} // namespace vn::teskpack
