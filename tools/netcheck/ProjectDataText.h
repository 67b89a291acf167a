// The text by which vnnet's `data` and teskpack's `data` give a processor its project data (a
// constant's value, for one): "attribute=value" pairs joined by ';', each setting an atomic
// attribute of the processor's project data object from its text form, the value as written
// after '=' (blanks too). Engine texts.
#pragma once

#include "core/Obj.h"

#include <optional>
#include <string>
#include <vector>

namespace vn::tools {

// Sets the attributes; the problem of the first pair that cannot be set (no '=', an attribute
// the object lacks, named with those it has, one given twice, a value that is no value of the
// attribute's kind: a number's text that is no number, a flag's other than 1 or 0, which the
// engine would read as 0; the range its processor keeps it in is named), nothing when all were.
std::optional<std::string> applyProjectData(Obj& data, const std::string& text);

// The numbers that `text` (as applyProjectData took it) gives the data outside the range its
// processor takes them in (ProjectData::rangeOf), one text each, the value as written:
// "value 1.5 is beyond 0 to 1, which the processor keeps: it takes 1".
std::vector<std::string> valuesOutOfRange(Obj& data, const std::string& text);

} // namespace vn::tools
