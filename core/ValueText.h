// Text forms of the engine's values: how values are shown, edited and written into object
// files. Every conversion works in the "C" locale ('.' as decimal point) whatever the
// process locale is, and none fails: unreadable text gives the stated fallback value.
#pragma once

#include "core/Col24.h"
#include "core/Str.h"
#include "core/ValueTypes.h"

#include <cstdint>

namespace vn {

// Booleans: "True" / "False"; reading is true exactly when the first character is 't' or 'T'.
Str boolToText(bool value);
bool textToBool(const Str& text);

// Integers. textToLong reads like atol (white space, sign, decimal digits, wrapping modulo
// 2^32); hexTextToInt like "%x" (white space, sign, optional 0x, hex digits, low 32 bits).
Str intToText(const int& value);
Str intToHexText(const int& value);     // lower-case, no prefix, negatives as two's complement
int32_t textToLong(const Str& text);
int32_t hexTextToInt(const Str& text);

// Reals. "%g" forms write six significant digits and at least three exponent digits
// (one million is "1e+006"), infinities as "1.#INF", as the platform's run time does.
// textToReal also takes 'd'/'D' as the exponent letter.
Str realToText(const double& value);
Str floatToText(const float& value);
Str formatReal(double value, int significantDigits);
double textToReal(const Str& text);

// 3D vectors as x "," y "," z with floatToText; textToVect4 reads three numbers out of runs
// of number characters (w is 0).
Str vect3ToText(const float xyz[3]);
void textToVect4(const Str& text, float xyzw[4]);

// Ranges shown as "[ min ; max ]"; textToRange takes the first two numbers of any text and
// answers them smaller first.
Str rangeToText(const DRange& range);
DRange textToRange(const Str& text);

// Sizes shown as "640 x 480"; textToDims rounds and clamps each side to 0..10000.
Str dimsToText(Dims dims);
Dims textToDims(const Str& text);

// Colours as "red,green,blue" decimal bytes; each field is rounded and clamped to 0..255.
Str col24ToText(const Col24& color);
Col24 textToCol24(const Str& text);

// The text of a keyboard key: the letter or digit itself, else "#" + code; " Ext" when
// extended; " (" + scan code + ")" when the scan code is known; "?" for key code -1.
Str kbdKeyToText(int keyCode, int scanCode, bool extended);

// Forms of atomic attributes in text object files.
Str boolToAttrText(bool value);                 // "0" / "1"
bool attrTextToBool(const Str& text);           // any non-zero number is true
Str doubleToAttrText(double value);             // 12 significant digits
double attrTextToDouble(const Str& text);       // atof
Str rangeToAttrText(const DRange& range);       // "%g,%g", read back with textToRange
Str dimsToAttrText(Dims dims);                  // "%d,%d"
Dims attrTextToDims(const Str& text);           // split at the first ",", atol each side
Str vect3ToAttrText(const Vect3& vector);       // "%g,%g,%g"
Vect3 attrTextToVect3(const Str& text);         // split at the first two commas, atof each

} // namespace vn
