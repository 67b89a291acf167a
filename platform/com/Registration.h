// Self-registration of a server's classes: the keys DllRegisterServer writes under the
// classes root and DllUnregisterServer removes.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/TypeInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace plat {

struct ClassRegistration {
    Guid classId;
    std::string userTypeName;  // the class key's default text
    std::string serverPath;    // InprocServer32; see modulePathOf
    std::string threadingModel; // "Apartment", or empty for none
    std::string progId;        // "NAME.Class.1"; empty for none
    std::string versionIndependentProgId; // "NAME.Class"; empty for none
    bool control = false;      // writes the Control key and ToolboxBitmap32
    int32_t toolboxBitmap = 1; // resource number of the toolbox bitmap
    std::optional<uint32_t> miscStatus; // MiscStatus\1, as a decimal text
    std::optional<Guid> typeLibrary;    // TypeLib key
    std::string typeLibraryVersion;     // Version key, "1.0"
};

// Writes the class key, its subkeys and the ProgID keys. SELFREG_E_CLASS when a key cannot
// be written.
HRESULT registerClass(const ClassRegistration& registration);
// Removes the class key and the ProgID keys with everything below them.
HRESULT unregisterClass(const Guid& classId, const std::string& progId, const std::string& versionIndependentProgId = {});

// A server's self-registration: its type library, then each class with `serverPath` as its
// server. SELFREG_E_TYPELIB or SELFREG_E_CLASS at the first failure.
HRESULT registerServer(ITypeLib* library, const std::string& serverPath, std::span<const ClassRegistration> classes);
// The reverse: the library's version key, then every class (each is tried). SELFREG_E_TYPELIB
// when the library could not be removed, else SELFREG_E_CLASS when any class could not.
HRESULT unregisterServer(const Guid& libraryId, uint16_t majorVersion, uint16_t minorVersion, ITypeLib* library,
    std::span<const ClassRegistration> classes);

} // namespace plat
