#include "platform/com/Archive.h"

#include "platform/sys/CodePage.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

void throwEnd()
{
    throw ArchiveException(ArchiveException::Kind::endOfFile, STG_E_READFAULT, "unexpected end of archive");
}

} // namespace

Archive::Archive(IStream* stream, Mode mode)
    : m_stream(stream)
    , m_mode(mode)
{
}

Archive::~Archive()
{
    if (m_mode == Mode::store && !m_closed) {
        try {
            flush();
        } catch (const ArchiveException&) {
            // Reported only through close(); a destructor cannot throw.
        }
    }
}

bool Archive::fill()
{
    if (m_position < m_limit)
        return true;
    uint32_t read = 0;
    HRESULT status = m_stream ? m_stream->Read(m_buffer, bufferSize, &read) : E_POINTER;
    if (failed(status))
        throw ArchiveException(ArchiveException::Kind::streamError, status, "archive stream read failed");
    m_position = 0;
    m_limit = read;
    return read > 0;
}

bool Archive::atEnd()
{
    return !fill();
}

void Archive::readBytes(void* buffer, uint32_t count)
{
    auto* output = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        if (!fill())
            throwEnd();
        uint32_t length = std::min(count, m_limit - m_position);
        std::memcpy(output, m_buffer + m_position, length);
        m_position += length;
        output += length;
        count -= length;
    }
}

std::vector<uint8_t> Archive::readBlock(uint32_t count)
{
    std::vector<uint8_t> block;
    block.reserve(std::min<uint32_t>(count, 1u << 20));
    while (block.size() < count) {
        if (!fill())
            throwEnd();
        uint32_t length = std::min(count - uint32_t(block.size()), m_limit - m_position);
        block.insert(block.end(), m_buffer + m_position, m_buffer + m_position + length);
        m_position += length;
    }
    return block;
}

void Archive::skip(uint32_t count)
{
    while (count > 0) {
        if (!fill())
            throwEnd();
        uint32_t length = std::min(count, m_limit - m_position);
        m_position += length;
        count -= length;
    }
}

uint8_t Archive::readByte()
{
    uint8_t value;
    readBytes(&value, 1);
    return value;
}

uint16_t Archive::readUint16()
{
    uint8_t bytes[2];
    readBytes(bytes, 2);
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t Archive::readUint32()
{
    uint8_t bytes[4];
    readBytes(bytes, 4);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

int32_t Archive::readInt32()
{
    return int32_t(readUint32());
}

double Archive::readDouble()
{
    uint8_t bytes[8];
    readBytes(bytes, 8);
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | bytes[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The length prefix; 0xFFFFFFFF stands for "UTF-16 marker follows".
uint32_t Archive::readLength()
{
    uint8_t first = readByte();
    if (first < 0xFF)
        return first;
    uint16_t second = readUint16();
    if (second == 0xFFFE)
        return 0xFFFFFFFF;
    if (second < 0xFFFF)
        return second;
    return readUint32();
}

std::string Archive::readText()
{
    uint32_t length = readLength();
    if (length != 0xFFFFFFFF) {
        std::vector<uint8_t> bytes = readBlock(length);
        return std::string(bytes.begin(), bytes.end());
    }
    uint32_t units = readLength();
    if (units == 0xFFFFFFFF)
        throw ArchiveException(ArchiveException::Kind::badText, STG_E_DOCFILECORRUPT, "repeated text marker in archive");
    if (units > 0x7FFFFFFF)
        throwEnd(); // more bytes than any stream of ours holds
    std::vector<uint8_t> bytes = readBlock(units * 2);
    std::u16string text(units, u'\0');
    for (uint32_t i = 0; i < units; ++i)
        text[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return ansiFromUtf16(text);
}

void Archive::writeBytes(const void* buffer, uint32_t count)
{
    auto* input = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        if (m_position == bufferSize)
            flush();
        uint32_t length = std::min(count, bufferSize - m_position);
        std::memcpy(m_buffer + m_position, input, length);
        m_position += length;
        input += length;
        count -= length;
    }
}

void Archive::writeByte(uint8_t value)
{
    writeBytes(&value, 1);
}

void Archive::writeUint16(uint16_t value)
{
    uint8_t bytes[2] = { uint8_t(value), uint8_t(value >> 8) };
    writeBytes(bytes, 2);
}

void Archive::writeUint32(uint32_t value)
{
    uint8_t bytes[4] = { uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24) };
    writeBytes(bytes, 4);
}

void Archive::writeInt32(int32_t value)
{
    writeUint32(uint32_t(value));
}

void Archive::writeDouble(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = uint8_t(bits >> (8 * i));
    writeBytes(bytes, 8);
}

void Archive::writeLength(uint32_t length)
{
    if (length < 0xFF) {
        writeByte(uint8_t(length));
    } else if (length < 0xFFFE) {
        writeByte(0xFF);
        writeUint16(uint16_t(length));
    } else {
        writeByte(0xFF);
        writeUint16(0xFFFF);
        writeUint32(length);
    }
}

void Archive::writeText(std::string_view text)
{
    writeLength(uint32_t(text.size()));
    writeBytes(text.data(), uint32_t(text.size()));
}

void Archive::writeText16(std::u16string_view text)
{
    writeByte(0xFF);
    writeUint16(0xFFFE);
    writeLength(uint32_t(text.size()));
    for (char16_t unit : text)
        writeUint16(uint16_t(unit));
}

void Archive::flush()
{
    if (m_mode != Mode::store || m_position == 0)
        return;
    uint32_t written = 0;
    uint32_t pending = m_position;
    HRESULT status = m_stream ? m_stream->Write(m_buffer, pending, &written) : E_POINTER;
    m_position = 0;
    if (failed(status) || written != pending)
        throw ArchiveException(ArchiveException::Kind::streamError, failed(status) ? status : STG_E_WRITEFAULT,
            "archive stream write failed");
}

void Archive::close()
{
    m_closed = true;
    flush();
}

} // namespace plat
