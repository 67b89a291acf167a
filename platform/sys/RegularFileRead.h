// Opening a file that a reader was given (a universe, a proxy's object file, a picture, a text
// object file): only a regular file is read, and never more than its format allows, so that a
// read never waits on another program nor runs without end. A pipe or a FIFO is not waited for
// (opened without blocking, then refused: "no program writes the pipe" when nobody writes it,
// "not a regular file (a FIFO)" otherwise), nor is a device ("/dev/zero": "not a regular file
// (a device)") or a socket ("not a regular file (a socket)"); a folder
// is "Is a directory"; a file larger than the limit is "larger than N bytes", refused before
// anything of it is read. Once the program is ending (EndingWaits.h: its exit time, a quit
// signal) every read ends: the stream answers an error, and the reason is "the program is
// ending".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace plat {

// The reason of a read that the program's end cut short.
inline constexpr const char* kReadEndedReason = "the program is ending";

// The regular file at the host path, open for reading as a stream of at most `mostBytes` bytes
// (the size it has when opened: one that grows meanwhile reads as cut there; a file of the
// system's process tables, of size 0, as empty); null with the reason when it is no such file.
// The caller closes the stream (fclose).
std::FILE* openRegularFile(const std::string& hostPath, uint64_t mostBytes, std::string& reason);
// Whether a read of such a stream failed because the program is ending (not because of the
// file): its reason is then kReadEndedReason.
bool readEnded(std::FILE* stream);

// The whole content of the regular file at the host path, of at most `mostBytes` bytes; false
// with the reason when it is no such file, cannot be read, or the program is ending.
bool readRegularFile(const std::string& hostPath, uint64_t mostBytes, std::string& content, std::string& reason);

} // namespace plat
