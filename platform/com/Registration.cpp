#include "platform/com/Registration.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/TypeLibrary.h"

namespace plat {

HRESULT registerClass(const ClassRegistration& registration)
{
    using namespace classRegistry;
    const std::string key = classKey(registration.classId);
    const std::string classText = registration.classId.text();
    bool ok = succeeded(writeText(key, registration.userTypeName));
    ok = ok && succeeded(writeText(key + "\\InprocServer32", registration.serverPath));
    if (ok && !registration.threadingModel.empty())
        ok = succeeded(writeText(key + "\\InprocServer32", registration.threadingModel, "ThreadingModel"));
    if (ok && !registration.progId.empty())
        ok = succeeded(writeText(key + "\\ProgID", registration.progId));
    if (ok && !registration.versionIndependentProgId.empty())
        ok = succeeded(writeText(key + "\\VersionIndependentProgID", registration.versionIndependentProgId));
    if (ok && registration.control) {
        ok = succeeded(createKey(key + "\\Control"));
        ok = ok && succeeded(writeText(key + "\\ToolboxBitmap32",
                       registration.serverPath + ", " + std::to_string(registration.toolboxBitmap)));
    }
    if (ok && registration.miscStatus) {
        ok = succeeded(writeText(key + "\\MiscStatus", "0"));
        ok = ok && succeeded(writeText(key + "\\MiscStatus\\1", std::to_string(*registration.miscStatus)));
    }
    if (ok && registration.typeLibrary) {
        ok = succeeded(writeText(key + "\\TypeLib", registration.typeLibrary->text()));
        if (ok && !registration.typeLibraryVersion.empty())
            ok = succeeded(writeText(key + "\\Version", registration.typeLibraryVersion));
    }
    if (ok && !registration.progId.empty()) {
        ok = succeeded(writeText(registration.progId, registration.userTypeName));
        ok = ok && succeeded(writeText(registration.progId + "\\CLSID", classText));
    }
    if (ok && !registration.versionIndependentProgId.empty()) {
        ok = succeeded(writeText(registration.versionIndependentProgId, registration.userTypeName));
        ok = ok && succeeded(writeText(registration.versionIndependentProgId + "\\CLSID", classText));
        if (ok && !registration.progId.empty())
            ok = succeeded(writeText(registration.versionIndependentProgId + "\\CurVer", registration.progId));
    }
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterClass(const Guid& classId, const std::string& progId, const std::string& versionIndependentProgId)
{
    using namespace classRegistry;
    bool ok = succeeded(deleteTree(classKey(classId)));
    if (!progId.empty())
        ok = succeeded(deleteTree(progId)) && ok;
    if (!versionIndependentProgId.empty())
        ok = succeeded(deleteTree(versionIndependentProgId)) && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT registerServer(ITypeLib* library, const std::string& serverPath, std::span<const ClassRegistration> classes)
{
    if (failed(registerTypeLibrary(library, serverPath)))
        return SELFREG_E_TYPELIB;
    for (ClassRegistration registration : classes) {
        registration.serverPath = serverPath;
        if (failed(registerClass(registration)))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT unregisterServer(const Guid& libraryId, uint16_t majorVersion, uint16_t minorVersion, ITypeLib* library,
    std::span<const ClassRegistration> classes)
{
    if (failed(unregisterTypeLibrary(libraryId, majorVersion, minorVersion, library)))
        return SELFREG_E_TYPELIB;
    bool ok = true;
    for (const ClassRegistration& registration : classes)
        ok = succeeded(unregisterClass(registration.classId, registration.progId, registration.versionIndependentProgId)) && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
}

} // namespace plat
