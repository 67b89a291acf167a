// The archive: numbers, byte blocks and length-prefixed texts read from and written to a
// stream through a 4096-byte buffer, all little-endian, as project documents and saved
// control states store them.
//
// A text is its length then its characters, without terminator. The length takes one byte
// below 255; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit
// length. The 16-bit value 0xFFFE after 0xFF marks UTF-16 text: a second prefix of the same
// form counts its 16-bit units. Texts read in UTF-16 are converted to the 8-bit code page.
//
// A read past the end of the stream throws ArchiveException (endOfFile); a stream failure
// throws it with the stream's error.
#pragma once

#include "platform/com/Stream.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

class ArchiveException : public std::runtime_error {
public:
    enum class Kind { endOfFile, streamError, badText };
    ArchiveException(Kind kind, HRESULT status, const char* message)
        : std::runtime_error(message)
        , m_kind(kind)
        , m_status(status)
    {
    }
    Kind kind() const { return m_kind; }
    HRESULT status() const { return m_status; }

private:
    Kind m_kind;
    HRESULT m_status;
};

class Archive {
public:
    enum class Mode { load, store };
    static constexpr uint32_t bufferSize = 4096;

    Archive(IStream* stream, Mode mode);
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    // A storing archive writes its buffer out; call close() to see a failure.
    ~Archive();

    bool isLoading() const { return m_mode == Mode::load; }

    double readDouble();
    int32_t readInt32();
    uint32_t readUint32();
    uint16_t readUint16();
    uint8_t readByte();
    void readBytes(void* buffer, uint32_t count);
    // Reads `count` bytes into a vector that grows as data arrives (a damaged length cannot
    // cause a large allocation before the data is really there).
    std::vector<uint8_t> readBlock(uint32_t count);
    void skip(uint32_t count);
    // An 8-bit text (UTF-16 texts are converted to the code page).
    std::string readText();
    // True when no byte is left (fills the buffer to find out).
    bool atEnd();

    void writeDouble(double value);
    void writeInt32(int32_t value);
    void writeUint32(uint32_t value);
    void writeUint16(uint16_t value);
    void writeByte(uint8_t value);
    void writeBytes(const void* buffer, uint32_t count);
    // An 8-bit text with its length prefix.
    void writeText(std::string_view text);
    // A UTF-16 text, with the 0xFF 0xFFFE marker.
    void writeText16(std::u16string_view text);

    // Writes out what is buffered; throws on a stream failure.
    void flush();
    void close();

private:
    uint32_t readLength();
    void writeLength(uint32_t length);
    bool fill();

    InterfacePtr<IStream> m_stream;
    Mode m_mode;
    uint8_t m_buffer[bufferSize];
    uint32_t m_position = 0; // next byte in the buffer
    uint32_t m_limit = 0;    // bytes in the buffer (loading)
    bool m_closed = false;
};

} // namespace plat
