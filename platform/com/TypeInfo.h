// Type information: what a type library tells about its coclasses and interfaces.
// ITypeLib lists type descriptions; ITypeInfo describes one (attributes, functions with their
// parameters, variables, implemented interfaces with their flags, names, documentation).
// Descriptions are answered as pointers into the type information, valid while it lives.
#pragma once

#include "platform/com/Dispatch.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

struct ITypeLib;

// Type codes that only type descriptions use, beside the variant types.
constexpr VarType VT_INT = 22;
constexpr VarType VT_UINT = 23;
constexpr VarType VT_VOID = 24;
constexpr VarType VT_HRESULT = 25;
constexpr VarType VT_PTR = 26;
constexpr VarType VT_SAFEARRAY = 27;
constexpr VarType VT_USERDEFINED = 29;

using HRefType = uint32_t;

constexpr DispId MEMBERID_NIL = -1;

enum class TypeKind : uint32_t { Enumeration = 0, Record = 1, Module = 2, Interface = 3, Dispatch = 4, Coclass = 5, Alias = 6, Union = 7 };
enum class InvokeKind : uint32_t { Function = 1, PropertyGet = 2, PropertyPut = 4, PropertyPutRef = 8 };

constexpr int32_t IMPLTYPEFLAG_FDEFAULT = 0x1;
constexpr int32_t IMPLTYPEFLAG_FSOURCE = 0x2;
constexpr int32_t IMPLTYPEFLAG_FRESTRICTED = 0x4;

constexpr uint16_t TYPEFLAG_FAPPOBJECT = 0x1;
constexpr uint16_t TYPEFLAG_FCANCREATE = 0x2;
constexpr uint16_t TYPEFLAG_FHIDDEN = 0x10;
constexpr uint16_t TYPEFLAG_FCONTROL = 0x20;
constexpr uint16_t TYPEFLAG_FDUAL = 0x40;
constexpr uint16_t TYPEFLAG_FDISPATCHABLE = 0x1000;

constexpr uint16_t FUNCFLAG_FRESTRICTED = 0x1;
constexpr uint16_t FUNCFLAG_FSOURCE = 0x2;
constexpr uint16_t FUNCFLAG_FBINDABLE = 0x4;
constexpr uint16_t FUNCFLAG_FHIDDEN = 0x40;

constexpr uint16_t PARAMFLAG_FIN = 0x1;
constexpr uint16_t PARAMFLAG_FOUT = 0x2;
constexpr uint16_t PARAMFLAG_FRETVAL = 0x8;
constexpr uint16_t PARAMFLAG_FOPT = 0x10;

// A type: a variant type code; VT_PTR points at `pointee`; VT_USERDEFINED names another type
// description of the same library through `reference`.
struct TypeDescription {
    VarType type = VT_EMPTY;
    std::shared_ptr<const TypeDescription> pointee;
    HRefType reference = 0;

    static TypeDescription of(VarType type) { return TypeDescription { type, nullptr, 0 }; }
    static TypeDescription pointerTo(TypeDescription target)
    {
        return TypeDescription { VT_PTR, std::make_shared<const TypeDescription>(std::move(target)), 0 };
    }
    static TypeDescription userDefined(HRefType reference) { return TypeDescription { VT_USERDEFINED, nullptr, reference }; }
};

struct ParameterDescription {
    std::u16string name;
    TypeDescription type;
    uint16_t flags = PARAMFLAG_FIN;
};

struct FunctionDescription {
    DispId id = 0;
    std::u16string name;
    InvokeKind invokeKind = InvokeKind::Function;
    std::vector<ParameterDescription> parameters;
    TypeDescription result = TypeDescription::of(VT_VOID);
    uint16_t flags = 0;
    std::u16string documentation;
    uint32_t helpContext = 0;
};

struct VariableDescription {
    DispId id = 0;
    std::u16string name;
    TypeDescription type;
    uint16_t flags = 0;
    std::u16string documentation;
};

struct TypeAttributes {
    Guid guid;
    TypeKind kind = TypeKind::Dispatch;
    uint16_t functionCount = 0;
    uint16_t variableCount = 0;
    uint16_t implementedCount = 0;
    uint16_t majorVersion = 0;
    uint16_t minorVersion = 0;
    uint16_t flags = 0;
    TypeDescription alias; // the aliased type of an alias
};

struct LibraryAttributes {
    Guid guid;
    LocaleId locale = 0;
    uint16_t majorVersion = 0;
    uint16_t minorVersion = 0;
    uint16_t flags = 0;
};

struct ITypeInfo : IUnknown {
    static constexpr Guid iid = makeGuid(0x00020401, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual HRESULT GetTypeAttr(const TypeAttributes** attributes) = 0;
    virtual HRESULT GetFuncDesc(uint32_t index, const FunctionDescription** description) = 0;
    virtual HRESULT GetVarDesc(uint32_t index, const VariableDescription** description) = 0;
    // The member's name, then its parameters' names, up to `maximum`.
    virtual HRESULT GetNames(DispId id, BSTR* names, uint32_t maximum, uint32_t* count) = 0;
    // MEMBERID_NIL describes the type itself. Any out pointer may be null.
    virtual HRESULT GetDocumentation(DispId id, BSTR* name, BSTR* documentation, uint32_t* helpContext, BSTR* helpFile) = 0;
    virtual HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) = 0;
    virtual HRESULT GetRefTypeOfImplType(uint32_t index, HRefType* reference) = 0;
    virtual HRESULT GetRefTypeInfo(HRefType reference, ITypeInfo** typeInfo) = 0;
    virtual HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t count, DispId* ids) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** library, uint32_t* index) = 0;
};

struct ITypeLib : IUnknown {
    static constexpr Guid iid = makeGuid(0x00020402, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual uint32_t GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, ITypeInfo** typeInfo) = 0;
    virtual HRESULT GetTypeInfoType(uint32_t index, TypeKind* kind) = 0;
    virtual HRESULT GetTypeInfoOfGuid(const Guid& guid, ITypeInfo** typeInfo) = 0;
    virtual HRESULT GetLibAttr(const LibraryAttributes** attributes) = 0;
    // Index -1 describes the library itself. Any out pointer may be null.
    virtual HRESULT GetDocumentation(int32_t index, BSTR* name, BSTR* documentation, uint32_t* helpContext, BSTR* helpFile) = 0;
};

} // namespace plat
