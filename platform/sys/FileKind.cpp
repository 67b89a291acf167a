#include "platform/sys/FileKind.h"

#include <cstring>
#include <sys/stat.h>

namespace plat {

std::string fileKindName(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISREG(mode))
        return {};
    return "no file";
}

std::string notRegularReason(mode_t mode)
{
    const std::string kind = fileKindName(mode);
    return kind.empty() ? kind : "not a regular file (" + kind + ")";
}

std::string openFailureReason(const std::string& path, int error)
{
    struct stat status;
    if ((error == ENXIO || error == EOPNOTSUPP) && ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
        return notRegularReason(status.st_mode);
    return std::strerror(error);
}

} // namespace plat
