#include "platform/sys/RegularFileStream.h"

#include "platform/sys/RegularFileRead.h"

#include <algorithm>

namespace plat {

RegularFileStream::RegularFileStream(const std::string& hostPath, uint64_t mostBytes) : std::istream(nullptr)
{
    m_buffer.file = openRegularFile(hostPath, mostBytes, m_reason);
    rdbuf(&m_buffer);
    if (!m_buffer.file)
        setstate(std::ios::failbit);
}

RegularFileStream::~RegularFileStream()
{
    if (m_buffer.file)
        std::fclose(m_buffer.file);
}

RegularFileStream::Buffer::int_type RegularFileStream::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    const std::size_t got = file ? std::fread(bytes, 1, sizeof bytes, file) : 0;
    if (got == 0)
        return traits_type::eof();
    setg(bytes, bytes, bytes + got);
    return traits_type::to_int_type(*gptr());
}

std::streamsize RegularFileStream::Buffer::xsgetn(char* to, std::streamsize count)
{
    // What the buffer holds, then the rest straight from the file.
    const std::streamsize held = std::min<std::streamsize>(count, egptr() - gptr());
    std::copy(gptr(), gptr() + held, to);
    gbump(int(held));
    if (held == count || !file)
        return held;
    return held + std::streamsize(std::fread(to + held, 1, std::size_t(count - held), file));
}

} // namespace plat
