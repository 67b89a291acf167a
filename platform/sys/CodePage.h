#pragma once
// The engine's 8-bit texts are in the Windows-1252 code page ("ANSI" texts); host paths and
// terminals speak UTF-8, the COM boundary UTF-16. Conversions between them.
//
// 1252 maps the bytes 0x80-0x9F to typographic characters (0x80 the euro sign, 0x93/0x94 the
// curly quotes...); its five unassigned bytes there (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control characters of the same value, so every byte survives a round trip. A character the
// code page lacks becomes '?'; a broken UTF-8 or UTF-16 sequence becomes '?' (1252) or U+FFFD.
#include <string>
#include <string_view>

namespace plat {

char32_t codePointFromAnsi(char byte);
// '?' when the code page has no byte for the character.
char ansiFromCodePoint(char32_t codePoint);

std::string utf8FromAnsi(std::string_view ansi);
std::string ansiFromUtf8(std::string_view utf8);
std::u16string utf16FromAnsi(std::string_view ansi);
std::string ansiFromUtf16(std::u16string_view utf16);
std::string utf8FromUtf16(std::u16string_view utf16);
std::u16string utf16FromUtf8(std::string_view utf8);
std::u32string codePointsFromUtf8(std::string_view utf8);
std::u32string codePointsFromAnsi(std::string_view ansi);

// Case of the letters of the code page (ASCII, the accented Latin-1 letters, and Š, Œ, Ž, Ÿ);
// other bytes are kept.
char upperAnsi(char byte);
char lowerAnsi(char byte);
// Simple case folding of the same letters given as code points.
char32_t foldCase(char32_t codePoint);

} // namespace plat
