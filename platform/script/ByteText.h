// Texts seen as bytes, as the language's byte functions (LenB, MidB, ChrB ...) see them: each
// UTF-16 unit is two bytes, low byte first. A byte text of odd length is a String whose last
// unit holds the odd byte (Value::oddByteString); concatenation joins texts byte by byte.
#pragma once

#include "platform/script/Value.h"

#include <cstdint>
#include <span>
#include <vector>

namespace plat::script {

// The bytes of a value's text (a non-text value is converted first).
std::vector<uint8_t> textBytes(const Value& value);
// The byte count of a value's text.
size_t textByteLength(const Value& value);
// The String made of these bytes.
Value bytesText(std::span<const uint8_t> bytes);
// `left & right` when either side is a byte text of odd length.
Value concatenateBytes(const Value& left, const Value& right);

} // namespace plat::script
