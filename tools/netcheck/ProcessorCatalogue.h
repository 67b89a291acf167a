// The registered processor types and their ports, as the tools that build networks from texts
// (vnnet's scripts, teskpack's project sources) check them: whether a type exists, the names
// closest to one that does not, and a processor of a type made without a view to read its
// ports. Texts in and out are engine texts (Windows-1252).
#pragma once

#include "core/Processor.h"

#include <string>
#include <vector>

namespace vn::tools {

bool isProcessorType(const std::string& type);

// The names among `candidates` closest to `name` (the same but for case, or a few letters off),
// best first, at most three; none when nothing is close.
std::vector<std::string> nearestNames(const std::string& name, const std::vector<std::string>& candidates);

// The registered type names closest to `type` (nearestNames).
std::vector<std::string> nearestProcessorTypes(const std::string& type);

// "unknown processor type 'X'", followed by "; did you mean 'A' or 'B'?" when names are close.
std::string unknownProcessorTypeMessage(const std::string& type);

// A processor of a registered type, without a view: enough to read its ports. Empty for a type
// the palette does not have.
Ref<Processor> makeProcessorOfType(const std::string& type);

// The processor's inputs (or outputs) by name, in port order: "inputs: a, b" or "no inputs".
std::string portNames(Processor& processor, bool inputs);

// "'A'", "'A' or 'B'", "'A', 'B' or 'C'".
std::string alternatives(const std::vector<std::string>& names, const char* conjunction = "or");

} // namespace vn::tools
