// Text helpers of the interpreter: UTF-8/UTF-16 conversion at the edges, the case folding
// that names and text comparisons use (ASCII and Latin-1 letters), and the number <-> text
// conversions of the language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::script {

std::u16string toUtf16(std::string_view text);
std::string toUtf8(std::u16string_view text);

// One UTF-16 unit in lower (fold) or upper case: Unicode's simple mapping of the letter.
char16_t foldCase(char16_t character);
char16_t upperCase(char16_t character);
std::u16string foldCase(std::u16string_view text);
std::u16string upperCase(std::u16string_view text);
bool equalsFolded(std::u16string_view left, std::u16string_view right);
// -1, 0 or 1: binary, by the characters' codes, or with `ignoreCase` the language's text comparison,
// alphabetical with case ignored (platform/sys/Collation: é with e, before z).
int compareText(std::u16string_view left, std::u16string_view right, bool ignoreCase);

// A number written the language's way: 15 significant digits, an exponent as "1E+20".
std::u16string formatDouble(double value, int significantDigits = 15);

// The value of a numeric text (spaces around, sign, decimals, exponent, "&H" hex, "&O" octal);
// nothing when the text is not a number or one beyond the range of a Double.
std::optional<double> parseNumber(std::u16string_view text);
// Whether the text is written as a number but lies beyond the range of a Double ("1e400").
bool isNumberOutOfRange(std::u16string_view text);

bool isSpace(char16_t character);
std::u16string_view trimSpaces(std::u16string_view text);

} // namespace plat::script
