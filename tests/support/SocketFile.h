// A socket file at a path, for the tests of what programs refuse to read or write in place of a
// file: bound once, then closed, so the path stays a socket nobody listens on.
#pragma once

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vn::test {

// Whether a socket could be bound at `path` (false on a file system that refuses them, or a
// path too long for a socket's address).
inline bool makeSocketFile(const std::string& path)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (socket < 0 || path.size() >= sizeof address.sun_path) {
        if (socket >= 0)
            ::close(socket);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return bound;
}

} // namespace vn::test
