#include "components/system/PathText.h"

#include <cstring>

namespace vn {

Str pathDirectory(const Str& path)
{
    const char* text = path.c_str();
    const char* last = std::strrchr(text, '\\');
    return last ? Str(text, static_cast<int>(last - text) + 1) : Str();
}

} // namespace vn
