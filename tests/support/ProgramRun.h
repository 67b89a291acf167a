// Running the system's programs from tests: a shell command's exit status, a whole file's
// bytes, and the size of the PNG a headless run wrote.
#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace vn::test {

// The exit status of a shell command; -1 when it did not end normally.
inline int runCommand(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A program's standard error without the address checker's own note that it watches stacks
// switched with swapcontext only in part (written once by a checking build's program whose
// delivery went on on a new stack segment): what the program itself wrote.
inline std::string withoutCheckerNotes(std::string errors)
{
    static const std::string note = "WARNING: ASan doesn't fully support makecontext/swapcontext functions";
    for (size_t at = errors.find(note); at != std::string::npos; at = errors.find(note, at)) {
        const size_t start = errors.rfind('\n', at);
        const size_t lineStart = start == std::string::npos ? 0 : start + 1;
        const size_t end = errors.find('\n', at);
        errors.erase(lineStart, (end == std::string::npos ? errors.size() : end + 1) - lineStart);
        at = lineStart;
    }
    return errors;
}

// Width and height from a PNG file's header; zero when it is no PNG.
inline plat::Size pngSize(const std::string& path)
{
    const std::string bytes = readFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {};
    auto big = [&](size_t at) {
        return int32_t(uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16
            | uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3])));
    };
    return { big(16), big(20) };
}

} // namespace vn::test
