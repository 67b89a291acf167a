// A proxy object's content: the universe file named by its proxy path, its name and ".obj",
// read into a universe of its own and merged into the object's universe; the object then shows
// the file's first main object through one part. The file is mapped through the platform's
// paths and only ever opened for reading; the object's name must be a plain file name, so that
// the file lies in the proxy folder.
//
// The proxies a proxy's file names load while that file is read (so a failure at any depth is
// told at the line that names the proxy), and a file being read already is not read again
// inside itself: proxy files that name each other in a cycle are told as such. A load that
// failed is not tried again while the file stays as it was (same size and time), so that a
// query does not read a broken file again and tell its faults once more.
#include "engine3d/SceneObject.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Limits.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vn::e3d {

namespace {

// Whether a proxy may load its content by itself now (cleared while a proxy loads).
bool s_proxyGuard = true;

// The proxy files being read on this thread, outermost first: the file (made canonical) and
// its name as messages show it.
struct FileBeingRead {
    std::string key;
    std::string shown;
};
thread_local std::vector<FileBeingRead> t_filesBeingRead;

// Clears the guard for the time of a load and puts back what it was (a load inside a load
// leaves it cleared).
class LoadGuard {
public:
    LoadGuard() : m_before(s_proxyGuard) { s_proxyGuard = false; }
    ~LoadGuard() { s_proxyGuard = m_before; }
    LoadGuard(const LoadGuard&) = delete;
    LoadGuard& operator=(const LoadGuard&) = delete;

private:
    bool m_before;
};

// Marks a file as being read for the time of its read.
class Reading {
public:
    Reading(std::string key, std::string shown) { t_filesBeingRead.push_back({std::move(key), std::move(shown)}); }
    ~Reading() { t_filesBeingRead.pop_back(); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

// The size and time of a file (size -1 when there is none).
void stampFile(const std::string& hostPath, int64_t& size, int64_t& time)
{
    namespace fs = std::filesystem;
    std::error_code error;
    size = -1;
    time = 0;
    const fs::file_status status = fs::status(hostPath, error);
    if (error || !fs::exists(status))
        return;
    const uintmax_t bytes = fs::is_regular_file(status) ? fs::file_size(hostPath, error) : 0;
    size = error ? 0 : int64_t(bytes);
    const fs::file_time_type written = fs::last_write_time(hostPath, error);
    time = error ? 0 : int64_t(written.time_since_epoch().count());
}

std::string canonicalKey(const std::string& hostPath)
{
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(hostPath, error);
    return error ? hostPath : canonical.string();
}

// Why a loaded file's object could not become the proxy's part.
std::string refusalWords(objet& proxy, objet* picked)
{
    int levels = 0;
    switch (SO::refusalToShow(&proxy, picked, &levels)) {
    case SO::ShowRefusal::Loop:
        return std::string("its file's object ") + picked->getName() + " would contain the proxy";
    case SO::ShowRefusal::TooDeep:
        return "objects would nest " + std::to_string(levels) + " levels deep, more than " +
               std::to_string(kMaxNestingDepth);
    case SO::ShowRefusal::None:
        break;
    }
    return "not enough memory";
}

// The file name buffer of proxies: a longer path is not loaded.
constexpr std::size_t kMaxProxyFileName = 499;

// A name that stays a file of the proxy folder once ".obj" is added: no separator and no drive,
// so that no object's name reaches outside the folder.
bool isPlainFileName(const char* name)
{
    return *name && !std::strpbrk(name, "/\\:");
}

} // namespace

bool proxyLoadingAllowed() { return s_proxyGuard && !theApplication()->isLocked(); }

bool proxyLoadUnderWay() { return !t_filesBeingRead.empty(); }

void objet::ensureLoaded()
{
    if (loadingGuard)
        return;
    loadingGuard = 1;
    std::string why;
    if (proxy && !ensureLoaded(false, &why) && takeUntoldProxyFailure())
        fatalLog(("The proxy object " + std::string(name ? getName() : "") + " cannot be loaded: " + why).c_str());
    loadingGuard = 0;
}

bool objet::ensureLoaded(bool force, std::string* failure)
{
    if (!proxyLoadingAllowed() && !force)
        return false;
    if (!proxy)
        return false;
    LoadGuard guard;
    return parts.isEmpty() && proxyPath && loadProxyContent(*this, failure);
}

bool objet::takeUntoldProxyFailure()
{
    if (!proxyFailure || proxyFailure->told)
        return false;
    proxyFailure->told = true;
    return true;
}

bool loadProxyContent(objet& object, std::string* failure)
{
    // Records a failure; the same failure again (same words, same file as it was) keeps
    // whether it was told.
    auto fail = [&object, failure](std::string why, std::string file = {}, int64_t size = -1, int64_t time = 0,
                                   bool final = false) {
        ProxyFailure* last = object.proxyFailure.get();
        if (!last || last->why != why || last->file != file || last->fileSize != size || last->fileTime != time)
            object.proxyFailure = std::make_unique<ProxyFailure>(ProxyFailure{why, file, size, time, final, false});
        if (failure)
            *failure = std::move(why);
        return false;
    };
    if (ProxyFailure* last = object.proxyFailure.get(); last && last->final)
        return fail(last->why, last->file, last->fileSize, last->fileTime, true);
    Universe* universe = object.universe();
    if (!universe || !object.proxyPath || !object.name)
        return fail("it has no folder to look in");
    if (!isPlainFileName(object.getName()))
        return fail("its name is not a plain file name");
    IMiniAppli* application = theApplication();
    notifyAppModified();
    std::string path = std::string(object.proxyPath.c_str()) + object.getName() + ".obj";
    if (path.size() > kMaxProxyFileName) {
        std::string why = "its file name is longer than " + std::to_string(kMaxProxyFileName) + " characters";
        if (!object.proxyFailure || object.proxyFailure->why != why)
            fatalLog("objet::ensureLoaded : proxy file name too long");
        return fail(why);
    }
    std::string hostPath = plat::mapPath(path);
    int64_t size = -1, time = 0;
    stampFile(hostPath, size, time);
    // Failed with the file as it is now: the same failure, without reading it again.
    if (ProxyFailure* last = object.proxyFailure.get();
        last && !hostPath.empty() && last->file == hostPath && last->fileSize == size && last->fileTime == time)
        return fail(last->why, hostPath, size, time);
    const std::string key = canonicalKey(hostPath);
    const auto reading = std::find_if(t_filesBeingRead.begin(), t_filesBeingRead.end(),
                                      [&key](const FileBeingRead& file) { return file.key == key; });
    if (reading != t_filesBeingRead.end()) {
        std::string cycle;
        for (auto file = reading; file != t_filesBeingRead.end(); ++file)
            cycle += file->shown + " -> ";
        return fail("the proxy files name each other in a cycle: " + cycle + plat::hostPathText(path), hostPath, size,
                    time, true);
    }
    if (t_filesBeingRead.size() >= std::size_t(kMaxNestingDepth))
        return fail("proxy files would nest more than " + std::to_string(kMaxNestingDepth) + " deep", hostPath, size,
                    time, true);
    bool locked = application->isLocked();
    if (locked)
        application->beginBusy();
    objet* picked = nullptr;
    std::string why;
    std::string unread;
    if (std::FILE* file = plat::openRegularFile(hostPath, kMaxUniverseFileBytes, unread)) {
        Universe content(nullptr, application->realTimeFactory());
        notifyAppModified();
        int lines = 0;
        int16_t diagnostic = 0;
        std::string words;
        int result;
        {
            Reading marked(key, plat::hostPathText(path));
            // A proxy file's work sources are read over.
            result = readUniverseText(file, &lines, &diagnostic, &content, application->pictureFactory(), false,
                                      path.c_str(), 0, nullptr, &words);
        }
        const bool ended = plat::readEnded(file);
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
        } else if (ended) {
            why = plat::hostPathText(path) + " cannot be read (" + plat::kReadEndedReason + ")";
        } else {
            why = fileAndLine(plat::hostPathText(path), lines) + words;
        }
    } else {
        why = unread == std::strerror(ENOENT) ? "there is no file " + plat::hostPathText(path)
                                              : plat::hostPathText(path) + " cannot be read (" + unread + ")";
    }
    bool made = picked && object.createSO(picked);
    if (picked && !made)
        why = refusalWords(object, picked);
    if (locked)
        application->endBusy();
    if (made) {
        object.proxyFailure.reset();
        return true;
    }
    return fail(why, hostPath, size, time);
}

} // namespace vn::e3d
