// A regular file that a reader was given, open as an input stream for readers that take one (the
// panoramic tiles): opened and bounded as openRegularFile does (RegularFileRead.h), so that it
// never waits on another program, never reads past its format's size, and fails once the program
// is ending.
#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>

namespace plat {

class RegularFileStream : public std::istream {
public:
    // `mostBytes`: the largest file the format allows.
    RegularFileStream(const std::string& hostPath, uint64_t mostBytes);
    ~RegularFileStream() override;
    RegularFileStream(const RegularFileStream&) = delete;
    RegularFileStream& operator=(const RegularFileStream&) = delete;

    bool isOpen() const { return m_buffer.file != nullptr; }
    // Why the file could not be opened (RegularFileRead.h's reasons).
    const std::string& reason() const { return m_reason; }

private:
    struct Buffer : std::streambuf {
        std::FILE* file = nullptr;
        char bytes[65536];
        int_type underflow() override;
        std::streamsize xsgetn(char* to, std::streamsize count) override;
    };

    Buffer m_buffer;
    std::string m_reason;
};

} // namespace plat
