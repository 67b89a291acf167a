// FileHeader: the 48-byte head of the engine's binary files, written and read raw with its
// integers little-endian:
//   bytes  0-15  magic text "? ORVIK FILE", zero-filled
//   bytes 16-31  type name, zero-filled, at most 15 characters
//   bytes 32-35  version, signed 32-bit
//   bytes 36-47  three reserved signed 32-bit words, 0
// Callers append their own fields after it.
#pragma once

#include "core/Str.h"

#include <array>
#include <cstdint>
#include <iosfwd>

namespace vn {

class FileHeader {
public:
    static constexpr int kSize = 48;
    static constexpr int kTextSize = 16;
    static constexpr const char* kMagic = "? ORVIK FILE";

    FileHeader();   // every byte 0, for reading into
    // Zero-fills the record, copies at most 15 characters of the magic and of the type name
    // (a null type name reads as "") and sets the version.
    FileHeader(const char* typeName, int32_t version);

    std::array<uint8_t, kSize> toBytes() const;
    static FileHeader fromBytes(const uint8_t* bytes);   // kSize bytes

    // Writes the 48 bytes; answers whether the stream took them.
    bool write(std::ostream& out) const;
    // Reads 48 bytes; false (record unchanged) when the stream ends or fails before.
    bool read(std::istream& in);

    Str magic() const;      // the text before the first zero of the magic field
    Str typeName() const;   // the text before the first zero of the type-name field
    int32_t version() const { return m_version; }
    int32_t reserved(int index) const { return m_reserved[index]; }
    bool hasMagic() const { return magic() == kMagic; }

private:
    char m_magic[kTextSize];
    char m_typeName[kTextSize];
    int32_t m_version;
    int32_t m_reserved[3];
};

// Reads a 32-bit little-endian length, then that many bytes; answers the text before the
// first zero byte of them. A stream that ends early gives the bytes read and is left failed;
// a negative length reads nothing more and fails the stream.
Str readStr(std::istream& in);

} // namespace vn
