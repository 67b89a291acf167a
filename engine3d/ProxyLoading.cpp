// A proxy object's content: the universe file named by its proxy path, its name and ".obj",
// read into a universe of its own and merged into the object's universe; the object then shows
// the file's first main object through one part. The file is mapped through the platform's
// paths and only ever opened for reading.
#include "engine3d/SceneObject.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "platform/sys/PathMapping.h"

#include <cstdio>
#include <string>

namespace vn::e3d {

namespace {

// The file name buffer of proxies: a longer path is not loaded.
constexpr std::size_t kMaxProxyFileName = 499;

} // namespace

bool loadProxyContent(objet& object)
{
    Universe* universe = object.universe();
    if (!universe || !object.proxyPath || !object.name)
        return false;
    IMiniAppli* application = theApplication();
    notifyAppModified();
    std::string path = std::string(object.proxyPath.c_str()) + object.getName() + ".obj";
    if (path.size() > kMaxProxyFileName) {
        fatalLog("objet::ensureLoaded : proxy file name too long");
        return false;
    }
    bool locked = application->isLocked();
    if (locked)
        application->beginBusy();
    objet* picked = nullptr;
    std::string hostPath = plat::mapPath(path);
    if (std::FILE* file = hostPath.empty() ? nullptr : std::fopen(hostPath.c_str(), "rb")) {
        Universe content(nullptr, application->realTimeFactory());
        notifyAppModified();
        int lines = 0;
        int16_t diagnostic = 0;
        // A proxy file's work sources are read over.
        int result = readUniverseText(file, &lines, &diagnostic, &content, application->pictureFactory(), false,
                                      path.c_str());
        std::fclose(file);
        if (result == 0) {
            picked = static_cast<objet*>(content.firstUnusedObject());
            if (universe->mergeFrom(content, true)) {
                universe->prepareAfterRead();
                // Nodes met again by name give way to the ones already here; objects are not
                // paired, so that the file's object never gives way to the proxy of its name.
                universe->resolveAllPairs();
            } else {
                picked = nullptr;
            }
        }
    }
    bool made = picked && object.createSO(picked);
    if (locked)
        application->endBusy();
    return made;
}

} // namespace vn::e3d
