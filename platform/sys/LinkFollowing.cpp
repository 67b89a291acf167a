#include "platform/sys/LinkFollowing.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::string followLinks(const std::string& path, const std::function<bool(const std::string& step)>& stopAt)
{
    std::string current = path;
    // As many links as the system follows in one path.
    for (int hop = 0; hop < 40; ++hop) {
        if (stopAt && stopAt(current))
            return current;
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length <= 0)
            return current;
        const std::string next(target, std::size_t(length));
        const std::size_t slash = current.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : current.substr(0, slash);
        current = next[0] == '/' ? next : folder + "/" + next;
    }
    return current;
}

} // namespace plat
