// A proxy object's content: the universe file named by its proxy path, its name and ".obj",
// read into a universe of its own and merged into the object's universe; the object then shows
// the file's first main object through one part. The file is mapped through the platform's
// paths and only ever opened for reading; the object's name must be a plain file name, so that
// the file lies in the proxy folder.
#include "engine3d/SceneObject.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "engine3d/Limits.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vn::e3d {

namespace {

// The file name buffer of proxies: a longer path is not loaded.
constexpr std::size_t kMaxProxyFileName = 499;

// A name that stays a file of the proxy folder once ".obj" is added: no separator and no drive,
// so that no object's name reaches outside the folder.
bool isPlainFileName(const char* name)
{
    return *name && !std::strpbrk(name, "/\\:");
}

} // namespace

bool loadProxyContent(objet& object, std::string* failure)
{
    auto fail = [failure](std::string why) {
        if (failure)
            *failure = std::move(why);
        return false;
    };
    Universe* universe = object.universe();
    if (!universe || !object.proxyPath || !object.name)
        return fail("it has no folder to look in");
    if (!isPlainFileName(object.getName()))
        return fail("its name is not a plain file name");
    IMiniAppli* application = theApplication();
    notifyAppModified();
    std::string path = std::string(object.proxyPath.c_str()) + object.getName() + ".obj";
    if (path.size() > kMaxProxyFileName) {
        fatalLog("objet::ensureLoaded : proxy file name too long");
        return fail("its file name is longer than " + std::to_string(kMaxProxyFileName) + " characters");
    }
    bool locked = application->isLocked();
    if (locked)
        application->beginBusy();
    objet* picked = nullptr;
    std::string why;
    std::string hostPath = plat::mapPath(path);
    std::string unread;
    if (std::FILE* file = plat::openRegularFile(hostPath, kMaxUniverseFileBytes, unread)) {
        Universe content(nullptr, application->realTimeFactory());
        notifyAppModified();
        int lines = 0;
        int16_t diagnostic = 0;
        std::string words;
        // A proxy file's work sources are read over.
        int result = readUniverseText(file, &lines, &diagnostic, &content, application->pictureFactory(), false,
                                      path.c_str(), 0, nullptr, &words);
        std::fclose(file);
        if (result == 0) {
            picked = static_cast<objet*>(content.firstUnusedObject());
            if (!picked)
                why = plat::hostPathText(path) + " holds no object that no part shows";
            if (universe->mergeFrom(content, true)) {
                universe->prepareAfterRead();
                // Nodes met again by name give way to the ones already here; objects are not
                // paired, so that the file's object never gives way to the proxy of its name.
                universe->resolveAllPairs();
            } else {
                picked = nullptr;
                why = "its content cannot join the universe";
            }
        } else {
            why = plat::hostPathText(path) + " does not read (result " + std::to_string(result) + ", line " +
                  std::to_string(lines) + (words.empty() ? "" : ": " + words) + ")";
        }
    } else {
        why = unread == std::strerror(ENOENT) ? "there is no file " + plat::hostPathText(path)
                                              : plat::hostPathText(path) + " cannot be read (" + unread + ")";
    }
    bool made = picked && object.createSO(picked);
    if (picked && !made)
        why = "not enough memory";
    if (locked)
        application->endBusy();
    return made || fail(why);
}

} // namespace vn::e3d
