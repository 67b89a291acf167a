#include "core/FileHeader.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

namespace vn {

namespace {

void putInt32(uint8_t* out, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t getInt32(const uint8_t* in)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

void copyText(char* field, const char* text)
{
    std::memset(field, 0, FileHeader::kTextSize);
    if (text)
        std::strncpy(field, text, FileHeader::kTextSize - 1);
}

Str fieldText(const char* field) { return Str(field, FileHeader::kTextSize); }

} // namespace

FileHeader::FileHeader() : m_version(0), m_reserved{0, 0, 0}
{
    std::memset(m_magic, 0, sizeof m_magic);
    std::memset(m_typeName, 0, sizeof m_typeName);
}

FileHeader::FileHeader(const char* typeName, int32_t version) : FileHeader()
{
    copyText(m_magic, kMagic);
    copyText(m_typeName, typeName);
    m_version = version;
}

std::array<uint8_t, FileHeader::kSize> FileHeader::toBytes() const
{
    std::array<uint8_t, kSize> bytes{};
    std::memcpy(bytes.data(), m_magic, kTextSize);
    std::memcpy(bytes.data() + 16, m_typeName, kTextSize);
    putInt32(bytes.data() + 32, m_version);
    for (int i = 0; i < 3; ++i)
        putInt32(bytes.data() + 36 + 4 * i, m_reserved[i]);
    return bytes;
}

FileHeader FileHeader::fromBytes(const uint8_t* bytes)
{
    FileHeader header;
    std::memcpy(header.m_magic, bytes, kTextSize);
    std::memcpy(header.m_typeName, bytes + 16, kTextSize);
    header.m_version = getInt32(bytes + 32);
    for (int i = 0; i < 3; ++i)
        header.m_reserved[i] = getInt32(bytes + 36 + 4 * i);
    return header;
}

bool FileHeader::write(std::ostream& out) const
{
    const auto bytes = toBytes();
    out.write(reinterpret_cast<const char*>(bytes.data()), kSize);
    return static_cast<bool>(out);
}

bool FileHeader::read(std::istream& in)
{
    std::array<uint8_t, kSize> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), kSize))
        return false;
    *this = fromBytes(bytes.data());
    return true;
}

Str FileHeader::magic() const { return fieldText(m_magic); }

Str FileHeader::typeName() const { return fieldText(m_typeName); }

Str readStr(std::istream& in)
{
    uint8_t lengthBytes[4];
    if (!in.read(reinterpret_cast<char*>(lengthBytes), 4))
        return Str();
    int32_t remaining = getInt32(lengthBytes);
    if (remaining < 0) {
        in.setstate(std::ios::failbit);
        return Str();
    }
    // Read in pieces, so that a huge length in a broken file costs no more memory than the
    // bytes the file really holds.
    std::string text;
    bool ended = false;   // a zero byte was seen: later bytes are read but not kept
    char chunk[4096];
    while (remaining > 0) {
        const int32_t want = std::min<int32_t>(remaining, static_cast<int32_t>(sizeof chunk));
        in.read(chunk, want);
        const auto got = static_cast<int32_t>(in.gcount());
        if (!ended) {
            const void* zero = std::memchr(chunk, 0, static_cast<size_t>(got));
            const size_t keep = zero ? static_cast<size_t>(static_cast<const char*>(zero) - chunk) : static_cast<size_t>(got);
            text.append(chunk, keep);
            ended = zero != nullptr;
        }
        if (got < want)
            break;
        remaining -= got;
    }
    return Str(text.data(), static_cast<int>(text.size()));
}

} // namespace vn
