#include "platform/sys/File.h"

#include "platform/sys/FileReplacement.h"
#include "platform/sys/PathMapping.h"

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <sys/stat.h>

namespace plat {

namespace {

struct OpenMode {
    std::string hostMode; // for fopen, always binary
    bool text = true;
    bool writes = false;
};

bool parseMode(std::string_view mode, OpenMode& result)
{
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a'))
        return false;
    bool plus = false, binary = false, text = false;
    for (char c : mode.substr(1)) {
        bool* flag = c == '+' ? &plus : c == 'b' ? &binary : c == 't' ? &text : nullptr;
        if (!flag || *flag)
            return false;
        *flag = true;
    }
    if (binary && text)
        return false;
    result.hostMode = std::string(1, mode[0]) + (plus ? "+" : "") + "b";
    result.text = !binary;
    result.writes = mode[0] != 'r';
    return true;
}

// The drive folder of a drive path that does not exist yet is made, so that "C:\x.txt" can be
// written on a fresh machine.
void createDriveFolder(std::string_view path)
{
    if (path.size() < 2 || path[1] != ':')
        return;
    const std::string folder = driveFolder(path[0]);
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
}

} // namespace

std::unique_ptr<File> File::open(std::string_view path, std::string_view mode)
{
    OpenMode parsed;
    if (!parseMode(mode, parsed))
        return nullptr;
    if (parsed.writes)
        createDriveFolder(path);
    const std::string host = mapPath(path);
    if (host.empty())
        return nullptr;
    struct stat info;
    if (::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return nullptr;
    std::FILE* stream = std::fopen(host.c_str(), parsed.hostMode.c_str());
    if (!stream)
        return nullptr;
    return std::unique_ptr<File>(new File(stream, parsed.text));
}

File::~File()
{
    std::fclose(m_stream);
}

int File::readCharacter()
{
    int c = std::getc(m_stream);
    if (m_text && c == '\r') {
        int next = std::getc(m_stream);
        if (next == '\n')
            return '\n';
        if (next != EOF)
            std::ungetc(next, m_stream);
    }
    return c;
}

std::size_t File::read(void* buffer, std::size_t size)
{
    if (!m_text)
        return std::fread(buffer, 1, size, m_stream);
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    for (; done < size; ++done) {
        int c = readCharacter();
        if (c == EOF)
            break;
        out[done] = static_cast<char>(c);
    }
    return done;
}

std::size_t File::write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    if (!m_text)
        return std::fwrite(bytes, 1, size, m_stream);
    std::size_t done = 0;
    while (done < size) {
        std::size_t end = done;
        while (end < size && bytes[end] != '\n')
            ++end;
        if (std::fwrite(bytes + done, 1, end - done, m_stream) != end - done)
            return done;
        done = end;
        if (done < size) {
            if (std::fwrite("\r\n", 1, 2, m_stream) != 2)
                return done;
            ++done;
        }
    }
    return done;
}

bool File::readLine(std::string& line)
{
    line.clear();
    int c = std::getc(m_stream);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        line += static_cast<char>(c);
        c = std::getc(m_stream);
    }
    if (c == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool File::seek(int64_t offset, SeekOrigin origin)
{
    int whence = origin == SeekOrigin::begin ? SEEK_SET : origin == SeekOrigin::current ? SEEK_CUR : SEEK_END;
    return ::fseeko(m_stream, static_cast<off_t>(offset), whence) == 0;
}

int64_t File::tell()
{
    return static_cast<int64_t>(::ftello(m_stream));
}

int64_t File::size()
{
    std::fflush(m_stream);
    struct stat info;
    if (::fstat(::fileno(m_stream), &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

bool File::flush()
{
    return std::fflush(m_stream) == 0;
}

bool File::atEnd()
{
    int c = std::getc(m_stream);
    if (c == EOF)
        return true;
    std::ungetc(c, m_stream);
    return false;
}

bool replaceFileContent(std::string_view path, std::string_view data, bool text, std::string& reason,
                        const std::function<void(const std::string& reason)>& later)
{
    createDriveFolder(path);
    const std::string host = mapPath(path);
    if (host.empty()) {
        reason = std::strerror(ENOENT);
        return false;
    }
    ReplaceOptions options;
    options.laterFailure = later;
    return text ? replaceFile(host, withCrLfLineEnds(data), reason, options) : replaceFile(host, data, reason, options);
}

std::string withCrLfLineEnds(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    return lines;
}

bool fileExists(std::string_view path)
{
    const std::string host = mapPath(path);
    struct stat info;
    return !host.empty() && ::stat(host.c_str(), &info) == 0;
}

bool removeFile(std::string_view path)
{
    const std::string host = mapPath(path);
    struct stat info;
    if (host.empty() || ::stat(host.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return false;
    return std::remove(host.c_str()) == 0;
}

} // namespace plat
