// Creating objects of registered classes: class id -> CLSID\{id}\InprocServer32 (the server
// library's path) -> the library, loaded once per process -> its DllGetClassObject -> the
// class factory -> the object. Libraries stay loaded until `freeUnusedLibraries` finds that
// their DllCanUnloadNow allows unloading.
#pragma once

#include "platform/com/ClassFactory.h"

#include <string>

namespace plat {

constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;

// REGDB_E_CLASSNOTREG (no server registered), CO_E_DLLNOTFOUND (the library cannot be loaded),
// CO_E_ERRORINDLL (it lacks the entry point), or what the server answers.
HRESULT getClassObject(const Guid& classId, uint32_t context, const Guid& iid, void** object);
HRESULT createInstance(const Guid& classId, IUnknown* outer, uint32_t context, const Guid& iid, void** object);

template <typename I>
HRESULT createInstance(const Guid& classId, InterfacePtr<I>& object)
{
    return createInstance(classId, nullptr, CLSCTX_INPROC_SERVER, I::iid, object.receiveVoid());
}

// Classes served by the program itself (a library linked in rather than loaded): a factory
// registered here is found before the registry is asked, and its ProgID (when given) names it
// too. Answers a cookie for revokeClassObject.
HRESULT registerClassObject(const Guid& classId, IClassFactory* factory, std::string_view progId, uint32_t* cookie);
HRESULT revokeClassObject(uint32_t cookie);
// The class id a ProgID of a class registered here names.
bool findLocalProgId(std::string_view progId, Guid& classId);

// Creation by class string: a ProgID or a braced class id text.
HRESULT createInstance(std::string_view classString, const Guid& iid, void** object);

// The path of the server library registered for a class.
HRESULT inprocServerPath(const Guid& classId, std::string& path);

// A loaded server library, by host path; null with a message in `error` when it cannot be
// loaded. The library stays loaded (each call does not add a load).
void* loadServerLibrary(const std::string& path, std::string* error = nullptr);
// The address of an exported function of a loaded library; null when missing.
void* serverEntry(void* library, const char* name);

// Unloads every loaded server library whose DllCanUnloadNow answers S_OK.
void freeUnusedLibraries();

// The full host path of the library (or program) that contains `address`; a server finds
// its own file with the address of one of its functions.
std::string modulePathOf(const void* address);

} // namespace plat
