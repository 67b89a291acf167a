// The server's exported entry points: class object, unload check and self-registration. The
// library is built with hidden symbols; only these four are exported, so nothing of the
// process can take the place of the server's own code.
#include "mainobject/MainModule.h"
#include "mainobject/VNClassFactory.h"
#include "mainobject/VandroInterfaces.h"

#include "platform/com/Activation.h"
#include "platform/sys/Registry.h"

#include <new>
#include <string>

#define VN_MAIN_EXPORT extern "C" __attribute__((visibility("default")))

using namespace vn;

namespace {

// An address inside this library, to find the library's own file.
void moduleMarker() { }

// Creates (or opens) one key below the classes root and sets its default text. A key that
// cannot be created is skipped; the registration goes on.
void writeKey(plat::Registry& registry, const std::string& key, const std::string& value)
{
    plat::RegistryKey opened;
    if (registry.createKey(plat::RegistryKey::classesRoot, key, plat::RegistryAccess::all, opened)
        != plat::RegistryResult::success)
        return;
    registry.setText(opened, "", value);
    registry.closeKey(opened);
}

// Removes parent\name with everything below it, deepest first; the first error stops it.
plat::RegistryResult deleteKeyTree(plat::Registry& registry, plat::RegistryKey parent, const std::string& name)
{
    plat::RegistryKey key;
    plat::RegistryResult result = registry.openKey(parent, name, plat::RegistryAccess::all, key);
    if (result != plat::RegistryResult::success)
        return result;
    std::string subkey;
    while (registry.enumerateKey(key, 0, subkey) == plat::RegistryResult::success) {
        result = deleteKeyTree(registry, key, subkey);
        if (result != plat::RegistryResult::success) {
            registry.closeKey(key);
            return result;
        }
    }
    registry.closeKey(key);
    return registry.deleteKey(parent, name);
}

// Removes one tree below the classes root; a tree that cannot be opened is skipped, and one
// whose subkeys cannot all be removed is left in place.
void removeTree(plat::Registry& registry, const std::string& name)
{
    plat::RegistryKey key;
    if (registry.openKey(plat::RegistryKey::classesRoot, name, plat::RegistryAccess::all, key)
        != plat::RegistryResult::success)
        return;
    std::string subkey;
    while (registry.enumerateKey(key, 0, subkey) == plat::RegistryResult::success) {
        if (deleteKeyTree(registry, key, subkey) != plat::RegistryResult::success) {
            registry.closeKey(key);
            return;
        }
    }
    registry.closeKey(key);
    registry.deleteKey(plat::RegistryKey::classesRoot, name);
}

} // namespace

VN_MAIN_EXPORT plat::HRESULT DllGetClassObject(const plat::Guid& classId, const plat::Guid& iid, void** object)
{
    if (!object)
        return plat::E_POINTER;
    *object = nullptr;
    if (classId != vandroMainClassId)
        return plat::CLASS_E_CLASSNOTAVAILABLE;
    auto factory = plat::InterfacePtr<VNClassFactory>::adopt(new (std::nothrow) VNClassFactory());
    if (!factory)
        return plat::E_OUTOFMEMORY;
    // On success the caller holds the factory alone; otherwise it is freed here.
    return factory->QueryInterface(iid, object);
}

// Live factories do not count.
VN_MAIN_EXPORT plat::HRESULT DllCanUnloadNow() { return mainModule::canUnload() ? plat::S_OK : plat::S_FALSE; }

// Writes the class key and the two ProgID keys; always S_OK.
VN_MAIN_EXPORT plat::HRESULT DllRegisterServer()
{
    plat::Registry& registry = plat::Registry::process();
    const std::string modulePath = plat::modulePathOf(reinterpret_cast<const void*>(&moduleMarker));
    const std::string classText = vandroMainClassId.text();
    const std::string classKey = "CLSID\\" + classText;
    const std::string progId = vandroMainProgId;
    const std::string independentProgId = vandroMainVersionIndependentProgId;
    writeKey(registry, classKey, vandroMainDescription);
    writeKey(registry, classKey + "\\InprocServer32", modulePath);
    writeKey(registry, classKey + "\\ProgID", progId);
    writeKey(registry, classKey + "\\VersionIndependentProgID", independentProgId);
    writeKey(registry, independentProgId, vandroMainDescription);
    writeKey(registry, independentProgId + "\\CLSID", classText);
    writeKey(registry, independentProgId + "\\CurVer", progId);
    writeKey(registry, progId, vandroMainDescription);
    writeKey(registry, progId + "\\CLSID", classText);
    return plat::S_OK;
}

// Removes the class key and the two ProgID keys with all their subkeys; always S_OK.
VN_MAIN_EXPORT plat::HRESULT DllUnregisterServer()
{
    plat::Registry& registry = plat::Registry::process();
    removeTree(registry, "CLSID\\" + vandroMainClassId.text());
    removeTree(registry, vandroMainVersionIndependentProgId);
    removeTree(registry, vandroMainProgId);
    return plat::S_OK;
}
