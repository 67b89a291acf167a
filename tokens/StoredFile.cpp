#include "tokens/StoredFile.h"

#include "core/ObjectFile.h"
#include "core/Vandrel.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"

#include <sstream>

namespace vn {

Ref<Obj> loadStoredObjectFile(const Str& storedName)
{
    if (storedName.isEmpty())
        return Ref<Obj>();
    return loadObjectFile(getVandrel()->resolvePath(storedName));
}

Ref<Obj> loadObjectFile(const Str& platformPath, std::string* reason)
{
    std::string why;
    std::string content;
    // A file of the system's process tables (its size 0) reads as empty.
    if (plat::readRegularFile(plat::mapPath(platformPath.c_str()), maxStoredFileSize, content, why)) {
        std::istringstream text(content);
        Ref<Obj> object = content.empty() ? Ref<Obj>() : loadObj(text);
        if (object)
            return object;
        why = content.empty() ? "the file is empty" : "it holds no object";
    }
    if (reason)
        *reason = why;
    return Ref<Obj>();
}

} // namespace vn
