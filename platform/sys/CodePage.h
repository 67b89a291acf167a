#pragma once
// The engine's 8-bit texts are in the Windows-1252 code page ("ANSI" texts); host paths and
// terminals speak UTF-8, the COM boundary UTF-16. Conversions between them.
//
// 1252 maps the bytes 0x80-0x9F to typographic characters (0x80 the euro sign, 0x93/0x94 the
// curly quotes...); its five unassigned bytes there (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control characters of the same value, so every byte survives a round trip. A character the
// code page lacks becomes '?'; a broken UTF-8 or UTF-16 sequence becomes '?' (1252) or U+FFFD.
#include <optional>
#include <string>
#include <string_view>

namespace plat {

char32_t codePointFromAnsi(char byte);
// '?' when the code page has no byte for the character.
char ansiFromCodePoint(char32_t codePoint);

// The code point of the UTF-8 sequence at the position, which moves past it; nothing for a
// malformed sequence (overlong, a surrogate, out of range, cut short), the position then moved
// past its first byte.
std::optional<char32_t> nextUtf8CodePoint(std::string_view text, std::size_t& position);
void appendUtf8(std::string& out, char32_t codePoint);

std::string utf8FromAnsi(std::string_view ansi);
std::string ansiFromUtf8(std::string_view utf8);
std::u16string utf16FromAnsi(std::string_view ansi);
std::string ansiFromUtf16(std::u16string_view utf16);
std::string utf8FromUtf16(std::u16string_view utf16);
std::u16string utf16FromUtf8(std::string_view utf8);
std::u32string codePointsFromUtf8(std::string_view utf8);
std::u32string codePointsFromAnsi(std::string_view ansi);

// Whether the bytes are well-formed UTF-8 throughout (plain ASCII is).
bool isUtf8(std::string_view bytes);
// Whether the code page holds every character of a UTF-8 text.
bool ansiHolds(std::string_view utf8);
// A text file a user wrote (a script, a project source) as UTF-8: the bytes themselves when
// they are UTF-8, else the bytes taken as Windows-1252.
std::string utf8FromUserText(std::string_view bytes);
// The same as an engine text: UTF-8 converted to the code page (a character it lacks becomes
// '?'), any other bytes kept as they stand.
std::string ansiFromUserText(std::string_view bytes);

// Case of the letters of the code page (ASCII, the accented Latin-1 letters, and Š, Œ, Ž, Ÿ);
// other bytes are kept.
char upperAnsi(char byte);
char lowerAnsi(char byte);
// Simple case folding of the same letters given as code points.
char32_t foldCase(char32_t codePoint);

} // namespace plat
