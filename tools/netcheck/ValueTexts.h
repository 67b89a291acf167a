// How the tools read the number and Boolean texts an author writes for an input (a vnnet `default` or
// `inject`, a teskpack `input`): the whole text is the number, or it is refused with its reason.
// The engine's own readers take any text (an unreadable one gives 0); a tool that built a
// network from such a text would hide the mistake.
#pragma once

#include "core/TypeRegistry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vn::tools {

// An optional sign and decimal digits, within the 32-bit integers. The problem is
// `invalid integer "TEXT"` or `integer TEXT is out of range -2147483648 to 2147483647`.
std::optional<std::string> integerTextProblem(const std::string& text, int32_t* value = nullptr);

// A decimal number (optional sign, digits with an optional point, an exponent written with
// e or d) that rounds to a finite 32-bit float (3.4028235e38 rounds to the largest), and not
// to 0 unless it is 0. The problem is `invalid real "TEXT"`, `real TEXT is beyond the 32-bit
// float range` or `real TEXT is too close to 0 for a 32-bit float: it would be 0`.
std::optional<std::string> realTextProblem(const std::string& text, double* value = nullptr);

// True or False in any case; the problem is `invalid Boolean "TEXT" (True or False)`. (The
// engine's reader takes any text starting with 't' for True and any other for False.)
std::optional<std::string> booleanTextProblem(const std::string& text, bool* value = nullptr);

// The value text of a constant of the palette's basic types (IntegerConstant, RealConstant,
// BooleanConstant: the text of its project data `str`) read as an input value of its type is,
// since the engine takes any text (seven gives 0, 7x 7) and wraps beyond 32 bits; none for
// another type. (A HexaConstant's text is hexadecimal.)
std::optional<std::string> constantTextProblem(const std::string& type, const std::string& text);

// Why the text gives no token of that type: for the integer, real and Boolean token types one of
// the problems above; for the others, none (their own text forms decide).
std::optional<std::string> valueTextProblem(const TypeRef* tokenType, const std::string& text);

} // namespace vn::tools
