// The text by which vnnet's `data` and teskpack's `data` give a processor its project data (a
// constant's value, for one): "attribute=value" pairs joined by ';', each setting an atomic
// attribute of the processor's project data object from its text form, the value as written
// after '=' (blanks too). Engine texts.
#pragma once

#include "core/Obj.h"

#include <optional>
#include <string>

namespace vn::tools {

// Sets the attributes; the problem of the first pair that cannot be set (no '=', an attribute
// the object lacks, named with those it has, one given twice), nothing when all were.
std::optional<std::string> applyProjectData(Obj& data, const std::string& text);

} // namespace vn::tools
