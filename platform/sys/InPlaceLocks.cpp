#include "platform/sys/InPlaceLocks.h"

#include "platform/sys/EndingWaits.h"

#include <cerrno>
#include <fcntl.h>

namespace plat {

namespace {

bool lockWhole(int descriptor, short type, std::chrono::milliseconds wait)
{
    const auto start = std::chrono::steady_clock::now();
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // the whole file, however long it grows
    for (;;) {
        if (::fcntl(descriptor, F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EACCES)
            return true; // a file system without such locks: nothing to wait for
        if (waitsEnded() || std::chrono::steady_clock::now() - start >= wait)
            return false;
        pauseUnlessEnded(std::chrono::milliseconds(1));
    }
}

} // namespace

bool lockWholeForReading(int descriptor, std::chrono::milliseconds wait) { return lockWhole(descriptor, F_RDLCK, wait); }

bool lockWholeForWriting(int descriptor, std::chrono::milliseconds wait) { return lockWhole(descriptor, F_WRLCK, wait); }

} // namespace plat
