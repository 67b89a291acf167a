#include "tokens/StoredFile.h"

#include "core/ObjectFile.h"
#include "core/Vandrel.h"
#include "platform/sys/PathMapping.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vn {

Ref<Obj> loadStoredObjectFile(const Str& storedName)
{
    if (storedName.isEmpty())
        return Ref<Obj>();
    return loadObjectFile(getVandrel()->resolvePath(storedName));
}

Ref<Obj> loadObjectFile(const Str& platformPath)
{
    const std::string hostPath = plat::mapPath(platformPath.c_str());
    if (hostPath.empty())
        return Ref<Obj>();
    std::filesystem::path path = hostPath;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || error)
        return Ref<Obj>();
    std::uintmax_t size = std::filesystem::file_size(path, error);
    // An empty file holds no object; files of the system's process tables report size 0 and may
    // block when read, so they are never opened.
    if (error || size == 0 || size > maxStoredFileSize)
        return Ref<Obj>();
    std::string content;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return Ref<Obj>();
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return Ref<Obj>();
    }
    std::istringstream text(content);
    return loadObj(text);
}

} // namespace vn
