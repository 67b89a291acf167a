// Following a path's symbolic links one at a time, as the system does when it opens the path,
// while seeing each step: where a replacement writes (the file the last link leads to, also when
// nothing is there yet) and whether the path names one of the program's own descriptors
// ("/dev/stdout" leads to "/proc/self/fd/1") both come from this one walk.
#pragma once

#include <functional>
#include <string>

namespace plat {

// The path with its symbolic links followed, up to where the last one leads (the path itself
// when it is no link); the walk stops at the first step, the path itself included, for which
// `stopAt` answers true, and answers that step. At most as many links as the system follows.
std::string followLinks(const std::string& path, const std::function<bool(const std::string& step)>& stopAt = {});

} // namespace plat
