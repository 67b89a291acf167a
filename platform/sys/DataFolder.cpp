#include "platform/sys/DataFolder.h"

#include <cstdlib>

namespace plat {

std::string programDataFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/vandrel";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.local/share/vandrel";
    return {};
}

} // namespace plat
