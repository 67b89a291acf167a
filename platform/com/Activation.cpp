#include "platform/com/Activation.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ModuleApplication.h"

#include <dlfcn.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace plat {

namespace {

using GetClassObjectEntry = HRESULT (*)(const Guid&, const Guid&, void**);
using CanUnloadNowEntry = HRESULT (*)();

using ApplicationEntry = ModuleApplication* (*)();

// Recursive: loading a library runs its static initialisation, which may itself create objects
// of other servers (and so load them) on the same thread.
struct LoadedLibraries {
    std::recursive_mutex mutex;
    std::map<std::string, void*> byPath;
    // Application objects whose exitInstance is still due, in load order.
    std::vector<std::pair<void*, ModuleApplication*>> applications;
};

LoadedLibraries& loadedLibraries()
{
    static LoadedLibraries* libraries = new LoadedLibraries; // lives to the end of the process
    return *libraries;
}

// Runs the exitInstance of the library loaded last that still has one due. One such handler
// is registered per library, after the library's static objects registered their destructors,
// so at the end of the process each runs before those destructors.
void exitLastApplication()
{
    ModuleApplication* application = nullptr;
    {
        LoadedLibraries& libraries = loadedLibraries();
        std::lock_guard lock(libraries.mutex);
        if (libraries.applications.empty())
            return;
        application = libraries.applications.back().second;
        libraries.applications.pop_back();
    }
    application->exitInstance();
}

struct LocalClass {
    uint32_t cookie;
    Guid classId;
    std::string progId;
    InterfacePtr<IClassFactory> factory;
};

struct LocalClasses {
    std::mutex mutex;
    std::vector<LocalClass> classes;
    uint32_t nextCookie = 1;
};

LocalClasses& localClasses()
{
    static LocalClasses* classes = new LocalClasses; // lives to the end of the process
    return *classes;
}

InterfacePtr<IClassFactory> localFactory(const Guid& classId)
{
    LocalClasses& local = localClasses();
    std::lock_guard lock(local.mutex);
    for (const LocalClass& entry : local.classes) {
        if (entry.classId == classId)
            return entry.factory;
    }
    return {};
}

} // namespace

HRESULT registerClassObject(const Guid& classId, IClassFactory* factory, std::string_view progId, uint32_t* cookie)
{
    if (!factory || !cookie)
        return E_POINTER;
    LocalClasses& local = localClasses();
    std::lock_guard lock(local.mutex);
    *cookie = local.nextCookie++;
    local.classes.push_back(LocalClass { *cookie, classId, std::string(progId), InterfacePtr<IClassFactory>(factory) });
    return S_OK;
}

HRESULT revokeClassObject(uint32_t cookie)
{
    InterfacePtr<IClassFactory> released; // let go outside the lock
    LocalClasses& local = localClasses();
    std::lock_guard lock(local.mutex);
    for (auto it = local.classes.begin(); it != local.classes.end(); ++it) {
        if (it->cookie == cookie) {
            released = std::move(it->factory);
            local.classes.erase(it);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

bool findLocalProgId(std::string_view progId, Guid& classId)
{
    LocalClasses& local = localClasses();
    std::lock_guard lock(local.mutex);
    for (const LocalClass& entry : local.classes) {
        if (!entry.progId.empty() && entry.progId.size() == progId.size()
            && std::equal(progId.begin(), progId.end(), entry.progId.begin(),
                [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); })) {
            classId = entry.classId;
            return true;
        }
    }
    return false;
}

void* loadServerLibrary(const std::string& path, std::string* error)
{
    LoadedLibraries& libraries = loadedLibraries();
    std::lock_guard lock(libraries.mutex);
    auto found = libraries.byPath.find(path);
    if (found != libraries.byPath.end())
        return found->second;
    // Local binding: each server keeps its own entry points and module state.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (error) {
            const char* message = dlerror();
            *error = message ? message : "cannot load " + path;
        }
        return nullptr;
    }
    libraries.byPath.emplace(path, library);
    if (auto entry = reinterpret_cast<ApplicationEntry>(dlsym(library, "DllModuleApplication"))) {
        if (ModuleApplication* application = entry()) {
            libraries.applications.emplace_back(library, application);
            std::atexit(exitLastApplication);
            application->initInstance();
        }
    }
    return library;
}

void* serverEntry(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

HRESULT inprocServerPath(const Guid& classId, std::string& path)
{
    std::optional<std::string> text = classRegistry::readText(classKey(classId) + "\\InprocServer32");
    if (!text || text->empty())
        return REGDB_E_CLASSNOTREG;
    path = *text;
    return S_OK;
}

HRESULT getClassObject(const Guid& classId, uint32_t context, const Guid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(context & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    if (InterfacePtr<IClassFactory> local = localFactory(classId))
        return local->QueryInterface(iid, object);
    std::string path;
    PLAT_RETURN_IF_FAILED(inprocServerPath(classId, path));
    void* library = loadServerLibrary(path);
    if (!library)
        return CO_E_DLLNOTFOUND;
    auto entry = reinterpret_cast<GetClassObjectEntry>(serverEntry(library, "DllGetClassObject"));
    if (!entry)
        return CO_E_ERRORINDLL;
    return entry(classId, iid, object);
}

HRESULT createInstance(const Guid& classId, IUnknown* outer, uint32_t context, const Guid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    InterfacePtr<IClassFactory> factory;
    PLAT_RETURN_IF_FAILED(getClassObject(classId, context, IClassFactory::iid, factory.receiveVoid()));
    if (!factory)
        return E_UNEXPECTED;
    return factory->CreateInstance(outer, iid, object);
}

HRESULT createInstance(std::string_view classString, const Guid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    Guid classId;
    PLAT_RETURN_IF_FAILED(classIdFromString(classString, classId));
    return createInstance(classId, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

void freeUnusedLibraries()
{
    LoadedLibraries& libraries = loadedLibraries();
    std::lock_guard lock(libraries.mutex);
    for (auto it = libraries.byPath.begin(); it != libraries.byPath.end();) {
        auto canUnload = reinterpret_cast<CanUnloadNowEntry>(dlsym(it->second, "DllCanUnloadNow"));
        if (canUnload && canUnload() == S_OK) {
            auto& applications = libraries.applications;
            for (auto app = applications.begin(); app != applications.end(); ++app) {
                if (app->first == it->second) {
                    ModuleApplication* application = app->second;
                    applications.erase(app);
                    application->exitInstance();
                    break;
                }
            }
            dlclose(it->second);
            it = libraries.byPath.erase(it);
        } else {
            ++it;
        }
    }
}

std::string modulePathOf(const void* address)
{
    Dl_info info {};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved))
        return resolved;
    return info.dli_fname;
}

} // namespace plat
