// The engine's own reader of decimal numbers. It never follows the process locale and reads
// only plain decimal forms (no hexadecimal, "inf" or "nan"), so stored texts read the same
// everywhere.
#pragma once

#include <cstddef>

namespace vn {

enum class ExponentLetters { EOnly, EOrD };   // 'e'/'E', or also 'd'/'D' as older texts wrote

// Reads the longest prefix of the form: optional sign, digits with an optional '.', and an
// optional exponent (letter, optional sign, digits). Leading white space is not skipped.
// Answers the number of characters read (0 when no digit was found, value then 0). Too
// large magnitudes give an infinity, too small ones 0, as the C library's reader does.
size_t parseDecimalPrefix(const char* text, double& value, ExponentLetters letters = ExponentLetters::EOnly);

// Like the C library's atof in the "C" locale: skips leading white space, then reads the
// longest decimal prefix; 0 when there is none.
double decimalTextToDouble(const char* text, ExponentLetters letters = ExponentLetters::EOnly);

} // namespace vn
