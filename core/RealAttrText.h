// The object-file text of a 32-bit real (a REAL attribute): the fewest significant digits
// that read back (textToReal, narrowed to float) to the same float, bit for bit, laid out as
// "%g" lays out numbers (at least six digits, exponents of three digits). So 1234567 is
// "1234567", 16777215 "16777215", 0.1 "0.1", 1e-38 "1e-038", -0.0 "-0"; a value that "%g" kept
// whole is written as "%g" wrote it (1e+020), and files written before read as they did.
// Displays and conversions keep their "%g" texts (floatToText, realToText).
#pragma once

#include "core/Str.h"

namespace vn {

// Infinities are written as a number beyond every float ("1e+999", "-1e+999"), which reads back
// infinite; NaN keeps its "%g" text, as no number text reads back as NaN.
Str floatToAttrText(const float& value);

} // namespace vn
