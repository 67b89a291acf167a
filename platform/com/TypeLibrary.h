// Type libraries in memory. A server describes its library with a `TypeLibraryDefinition`
// (C++ tables), makes an ITypeLib of it with `createTypeLibrary`, registers it under
// TypeLib\{id}\{major.minor} with its own file, and exports DllGetTypeLibrary so that
// `loadRegisteredTypeLibrary` can ask it for the library by id.
//
// Inside a library a type refers to another by its index: the HRefType of an implemented
// interface or a user-defined type is the index of that type description in `types`.
#pragma once

#include "platform/com/TypeInfo.h"

#include <string>
#include <utility>
#include <vector>

namespace plat {

struct ImplementedType {
    HRefType reference = 0; // index of the interface's type description
    int32_t flags = 0;      // IMPLTYPEFLAG_* bits
};

struct TypeDefinition {
    Guid guid;
    TypeKind kind = TypeKind::Dispatch;
    std::u16string name;
    std::u16string documentation;
    uint32_t helpContext = 0;
    uint16_t flags = 0; // TYPEFLAG_* bits
    std::vector<FunctionDescription> functions;
    std::vector<VariableDescription> variables;
    std::vector<ImplementedType> implemented;
    TypeDescription alias; // for an alias
};

struct TypeLibraryDefinition {
    Guid guid;
    std::u16string name;
    std::u16string documentation;
    std::u16string helpFile;
    uint16_t majorVersion = 1;
    uint16_t minorVersion = 0;
    LocaleId locale = 0;
    std::vector<TypeDefinition> types;
};

// The library; references that point outside `types` are answered with TYPE_E_ELEMENTNOTFOUND.
InterfacePtr<ITypeLib> createTypeLibrary(TypeLibraryDefinition definition);

// One member of a dispatch interface: a method, or one accessor of a property, with its named
// parameters and its result type.
FunctionDescription describeMember(DispId id, std::u16string name, InvokeKind kind, VarType result,
    const std::vector<std::pair<std::u16string, VarType>>& parameters = {});

// A dispatch interface: the methods and properties of a control, or its events.
TypeDefinition describeDispatchInterface(const Guid& id, std::u16string name, std::u16string documentation,
    uint16_t flags = 0);
// The class of a control: creatable, a control, with the dispatch interface at `dispatchIndex`
// of the library as its default and the event interface at `eventsIndex` as its default source.
TypeDefinition describeControlClass(const Guid& classId, std::u16string name, std::u16string documentation,
    HRefType dispatchIndex = 0, HRefType eventsIndex = 1);

// The body of a server's DllGetTypeLibrary: its own library (AddRef'ed) when `requested` is
// `own`, TYPE_E_LIBNOTREGISTERED for any other id.
HRESULT answerTypeLibrary(const Guid& requested, const Guid& own, ITypeLib* library, ITypeLib** result);

// Writes TypeLib\{id}\{major.minor} (default text: the library's documentation), with the
// server path under 0\module, HELPDIR, FLAGS, and an Interface\{id} key for each interface.
// SELFREG_E_TYPELIB on failure.
HRESULT registerTypeLibrary(ITypeLib* library, const std::string& serverPath);
// Removes that version's key (the id's key too when no version is left) and the interface keys.
HRESULT unregisterTypeLibrary(const Guid& libraryId, uint16_t majorVersion, uint16_t minorVersion, ITypeLib* library = nullptr);

// Loads a registered library: the same major version and the highest minor version not below
// `minorVersion`. TYPE_E_LIBNOTREGISTERED when none is registered, TYPE_E_CANTLOADLIBRARY when
// the server cannot be loaded or does not give the library.
HRESULT loadRegisteredTypeLibrary(const Guid& libraryId, uint16_t majorVersion, uint16_t minorVersion, LocaleId locale,
    ITypeLib** library);

// The type information of a type library entry with the given guid (a convenience for servers).
InterfacePtr<ITypeInfo> typeInfoOf(ITypeLib* library, const Guid& guid);

} // namespace plat

// The server entry that hands out its type library.
extern "C" plat::HRESULT DllGetTypeLibrary(const plat::Guid& libraryId, plat::ITypeLib** library);
