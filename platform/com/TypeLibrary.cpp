#include "platform/com/TypeLibrary.h"

#include "platform/com/Activation.h"
#include "platform/com/ClassRegistry.h"

#include <cstdio>

namespace plat {

namespace {

void setText(BSTR* out, std::u16string_view text)
{
    if (out)
        *out = bstrFromText(text);
}

class TypeLibrary;

// One type description; holds its library alive, since it reads the library's tables.
class TypeInformation : public ComObject<ITypeInfo> {
public:
    TypeInformation(TypeLibrary* library, uint32_t index);

    HRESULT GetTypeAttr(const TypeAttributes** attributes) override;
    HRESULT GetFuncDesc(uint32_t index, const FunctionDescription** description) override;
    HRESULT GetVarDesc(uint32_t index, const VariableDescription** description) override;
    HRESULT GetNames(DispId id, BSTR* names, uint32_t maximum, uint32_t* count) override;
    HRESULT GetDocumentation(DispId id, BSTR* name, BSTR* documentation, uint32_t* helpContext, BSTR* helpFile) override;
    HRESULT GetImplTypeFlags(uint32_t index, int32_t* flags) override;
    HRESULT GetRefTypeOfImplType(uint32_t index, HRefType* reference) override;
    HRESULT GetRefTypeInfo(HRefType reference, ITypeInfo** typeInfo) override;
    HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t count, DispId* ids) override;
    HRESULT GetContainingTypeLib(ITypeLib** library, uint32_t* index) override;

private:
    const TypeDefinition& definition() const;

    InterfacePtr<ITypeLib> m_libraryReference;
    TypeLibrary* m_library;
    uint32_t m_index;
    TypeAttributes m_attributes;
};

class TypeLibrary : public ComObject<ITypeLib> {
public:
    explicit TypeLibrary(TypeLibraryDefinition definition)
        : m_definition(std::move(definition))
    {
        m_attributes.guid = m_definition.guid;
        m_attributes.locale = m_definition.locale;
        m_attributes.majorVersion = m_definition.majorVersion;
        m_attributes.minorVersion = m_definition.minorVersion;
    }

    const TypeLibraryDefinition& definition() const { return m_definition; }

    uint32_t GetTypeInfoCount() override { return uint32_t(m_definition.types.size()); }

    HRESULT GetTypeInfo(uint32_t index, ITypeInfo** typeInfo) override
    {
        if (!typeInfo)
            return E_POINTER;
        *typeInfo = nullptr;
        if (index >= m_definition.types.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *typeInfo = new TypeInformation(this, index);
        return S_OK;
    }

    HRESULT GetTypeInfoType(uint32_t index, TypeKind* kind) override
    {
        if (!kind)
            return E_POINTER;
        if (index >= m_definition.types.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *kind = m_definition.types[index].kind;
        return S_OK;
    }

    HRESULT GetTypeInfoOfGuid(const Guid& guid, ITypeInfo** typeInfo) override
    {
        if (!typeInfo)
            return E_POINTER;
        *typeInfo = nullptr;
        for (uint32_t i = 0; i < m_definition.types.size(); ++i) {
            if (m_definition.types[i].guid == guid)
                return GetTypeInfo(i, typeInfo);
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    HRESULT GetLibAttr(const LibraryAttributes** attributes) override
    {
        if (!attributes)
            return E_POINTER;
        *attributes = &m_attributes;
        return S_OK;
    }

    HRESULT GetDocumentation(int32_t index, BSTR* name, BSTR* documentation, uint32_t* helpContext, BSTR* helpFile) override
    {
        if (index == -1) {
            setText(name, m_definition.name);
            setText(documentation, m_definition.documentation);
            if (helpContext)
                *helpContext = 0;
            setText(helpFile, m_definition.helpFile);
            return S_OK;
        }
        if (index < 0 || size_t(index) >= m_definition.types.size())
            return TYPE_E_ELEMENTNOTFOUND;
        const TypeDefinition& type = m_definition.types[size_t(index)];
        setText(name, type.name);
        setText(documentation, type.documentation);
        if (helpContext)
            *helpContext = type.helpContext;
        setText(helpFile, m_definition.helpFile);
        return S_OK;
    }

private:
    TypeLibraryDefinition m_definition;
    LibraryAttributes m_attributes;
};

TypeInformation::TypeInformation(TypeLibrary* library, uint32_t index)
    : m_libraryReference(library)
    , m_library(library)
    , m_index(index)
{
    const TypeDefinition& type = definition();
    m_attributes.guid = type.guid;
    m_attributes.kind = type.kind;
    m_attributes.functionCount = uint16_t(type.functions.size());
    m_attributes.variableCount = uint16_t(type.variables.size());
    m_attributes.implementedCount = uint16_t(type.implemented.size());
    m_attributes.majorVersion = library->definition().majorVersion;
    m_attributes.minorVersion = library->definition().minorVersion;
    m_attributes.flags = type.flags;
    m_attributes.alias = type.alias;
}

const TypeDefinition& TypeInformation::definition() const
{
    return m_library->definition().types[m_index];
}

HRESULT TypeInformation::GetTypeAttr(const TypeAttributes** attributes)
{
    if (!attributes)
        return E_POINTER;
    *attributes = &m_attributes;
    return S_OK;
}

HRESULT TypeInformation::GetFuncDesc(uint32_t index, const FunctionDescription** description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    if (index >= definition().functions.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *description = &definition().functions[index];
    return S_OK;
}

HRESULT TypeInformation::GetVarDesc(uint32_t index, const VariableDescription** description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    if (index >= definition().variables.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *description = &definition().variables[index];
    return S_OK;
}

HRESULT TypeInformation::GetNames(DispId id, BSTR* names, uint32_t maximum, uint32_t* count)
{
    if (!names || !count)
        return E_POINTER;
    *count = 0;
    for (const FunctionDescription& function : definition().functions) {
        if (function.id != id)
            continue;
        if (maximum == 0)
            return S_OK;
        names[(*count)++] = bstrFromText(function.name);
        for (const ParameterDescription& parameter : function.parameters) {
            if (*count >= maximum)
                break;
            names[(*count)++] = bstrFromText(parameter.name);
        }
        return S_OK;
    }
    for (const VariableDescription& variable : definition().variables) {
        if (variable.id != id)
            continue;
        if (maximum > 0)
            names[(*count)++] = bstrFromText(variable.name);
        return S_OK;
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInformation::GetDocumentation(DispId id, BSTR* name, BSTR* documentation, uint32_t* helpContext, BSTR* helpFile)
{
    const TypeDefinition& type = definition();
    auto answer = [&](std::u16string_view memberName, std::u16string_view text, uint32_t context) {
        setText(name, memberName);
        setText(documentation, text);
        if (helpContext)
            *helpContext = context;
        setText(helpFile, m_library->definition().helpFile);
        return S_OK;
    };
    if (id == MEMBERID_NIL)
        return answer(type.name, type.documentation, type.helpContext);
    for (const FunctionDescription& function : type.functions) {
        if (function.id == id)
            return answer(function.name, function.documentation, function.helpContext);
    }
    for (const VariableDescription& variable : type.variables) {
        if (variable.id == id)
            return answer(variable.name, variable.documentation, 0);
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInformation::GetImplTypeFlags(uint32_t index, int32_t* flags)
{
    if (!flags)
        return E_POINTER;
    if (index >= definition().implemented.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *flags = definition().implemented[index].flags;
    return S_OK;
}

HRESULT TypeInformation::GetRefTypeOfImplType(uint32_t index, HRefType* reference)
{
    if (!reference)
        return E_POINTER;
    if (index >= definition().implemented.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *reference = definition().implemented[index].reference;
    return S_OK;
}

HRESULT TypeInformation::GetRefTypeInfo(HRefType reference, ITypeInfo** typeInfo)
{
    return m_library->GetTypeInfo(reference, typeInfo);
}

HRESULT TypeInformation::GetIDsOfNames(const char16_t* const* names, uint32_t count, DispId* ids)
{
    if (!names || !ids)
        return E_POINTER;
    if (count == 0)
        return S_OK;
    const FunctionDescription* found = nullptr;
    for (const FunctionDescription& function : definition().functions) {
        if (names[0] && equalsIgnoringCase(function.name, names[0])) {
            found = &function;
            break;
        }
    }
    for (uint32_t i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    if (!found) {
        for (const VariableDescription& variable : definition().variables) {
            if (names[0] && equalsIgnoringCase(variable.name, names[0])) {
                ids[0] = variable.id;
                return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
            }
        }
        return DISP_E_UNKNOWNNAME;
    }
    ids[0] = found->id;
    bool all = true;
    for (uint32_t i = 1; i < count; ++i) {
        for (size_t p = 0; p < found->parameters.size(); ++p) {
            if (names[i] && equalsIgnoringCase(found->parameters[p].name, names[i]))
                ids[i] = DispId(p);
        }
        all = all && ids[i] != DISPID_UNKNOWN;
    }
    return all ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT TypeInformation::GetContainingTypeLib(ITypeLib** library, uint32_t* index)
{
    if (library) {
        m_library->AddRef();
        *library = m_library;
    }
    if (index)
        *index = m_index;
    return S_OK;
}

std::string versionText(uint16_t major, uint16_t minor)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x.%x", unsigned(major), unsigned(minor));
    return buffer;
}

bool parseVersion(const std::string& text, unsigned& major, unsigned& minor)
{
    char extra = 0;
    return std::sscanf(text.c_str(), "%x.%x%c", &major, &minor, &extra) == 2 && major <= 0xFFFF && minor <= 0xFFFF;
}

std::string libraryKey(const Guid& libraryId)
{
    return "TypeLib\\" + libraryId.text();
}

} // namespace

InterfacePtr<ITypeLib> createTypeLibrary(TypeLibraryDefinition definition)
{
    return InterfacePtr<ITypeLib>::adopt(new TypeLibrary(std::move(definition)));
}

FunctionDescription describeMember(DispId id, std::u16string name, InvokeKind kind, VarType result,
    const std::vector<std::pair<std::u16string, VarType>>& parameters)
{
    FunctionDescription description;
    description.id = id;
    description.name = std::move(name);
    description.invokeKind = kind;
    for (const auto& [parameterName, type] : parameters) {
        ParameterDescription parameter;
        parameter.name = parameterName;
        parameter.type = TypeDescription::of(type);
        description.parameters.push_back(std::move(parameter));
    }
    description.result = TypeDescription::of(result);
    return description;
}

TypeDefinition describeDispatchInterface(const Guid& id, std::u16string name, std::u16string documentation,
    uint16_t flags)
{
    TypeDefinition type;
    type.guid = id;
    type.kind = TypeKind::Dispatch;
    type.name = std::move(name);
    type.documentation = std::move(documentation);
    type.flags = flags;
    return type;
}

TypeDefinition describeControlClass(const Guid& classId, std::u16string name, std::u16string documentation,
    HRefType dispatchIndex, HRefType eventsIndex)
{
    TypeDefinition type;
    type.guid = classId;
    type.kind = TypeKind::Coclass;
    type.name = std::move(name);
    type.documentation = std::move(documentation);
    type.flags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL;
    type.implemented = {ImplementedType{dispatchIndex, IMPLTYPEFLAG_FDEFAULT},
                        ImplementedType{eventsIndex, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
    return type;
}

HRESULT answerTypeLibrary(const Guid& requested, const Guid& own, ITypeLib* library, ITypeLib** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    if (requested != own || !library)
        return TYPE_E_LIBNOTREGISTERED;
    library->AddRef();
    *result = library;
    return S_OK;
}

HRESULT registerTypeLibrary(ITypeLib* library, const std::string& serverPath)
{
    if (!library)
        return E_POINTER;
    const LibraryAttributes* attributes = nullptr;
    if (failed(library->GetLibAttr(&attributes)))
        return SELFREG_E_TYPELIB;
    Bstr documentation;
    Bstr name;
    library->GetDocumentation(-1, name.receive(), documentation.receive(), nullptr, nullptr);
    using namespace classRegistry;
    std::string key = libraryKey(attributes->guid) + "\\" + versionText(attributes->majorVersion, attributes->minorVersion);
    bool ok = succeeded(writeText(key, documentation.empty() ? name.utf8() : documentation.utf8()));
    ok = ok && succeeded(writeText(key + "\\" + std::to_string(attributes->locale) + "\\module", serverPath));
    ok = ok && succeeded(writeText(key + "\\FLAGS", std::to_string(attributes->flags)));
    size_t slash = serverPath.find_last_of('/');
    ok = ok && succeeded(writeText(key + "\\HELPDIR", slash == std::string::npos ? "" : serverPath.substr(0, slash)));
    for (uint32_t i = 0; ok && i < library->GetTypeInfoCount(); ++i) {
        TypeKind kind;
        if (failed(library->GetTypeInfoType(i, &kind)) || (kind != TypeKind::Dispatch && kind != TypeKind::Interface))
            continue;
        InterfacePtr<ITypeInfo> info;
        const TypeAttributes* typeAttributes = nullptr;
        if (failed(library->GetTypeInfo(i, info.receive())) || failed(info->GetTypeAttr(&typeAttributes)))
            continue;
        Bstr typeName;
        info->GetDocumentation(MEMBERID_NIL, typeName.receive(), nullptr, nullptr, nullptr);
        std::string interfaceKey = "Interface\\" + typeAttributes->guid.text();
        ok = succeeded(writeText(interfaceKey, typeName.utf8()));
        ok = ok && succeeded(writeText(interfaceKey + "\\TypeLib", attributes->guid.text()));
        ok = ok && succeeded(writeText(interfaceKey + "\\TypeLib", versionText(attributes->majorVersion, attributes->minorVersion), "Version"));
    }
    return ok ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT unregisterTypeLibrary(const Guid& libraryId, uint16_t majorVersion, uint16_t minorVersion, ITypeLib* library)
{
    using namespace classRegistry;
    std::string key = libraryKey(libraryId);
    std::string versionKey = key + "\\" + versionText(majorVersion, minorVersion);
    if (!readText(versionKey) && subkeys(versionKey).empty())
        return TYPE_E_LIBNOTREGISTERED;
    bool ok = succeeded(deleteTree(versionKey));
    if (ok && subkeys(key).empty())
        ok = succeeded(deleteTree(key));
    if (library) {
        for (uint32_t i = 0; i < library->GetTypeInfoCount(); ++i) {
            InterfacePtr<ITypeInfo> info;
            const TypeAttributes* attributes = nullptr;
            if (succeeded(library->GetTypeInfo(i, info.receive())) && succeeded(info->GetTypeAttr(&attributes))
                && (attributes->kind == TypeKind::Dispatch || attributes->kind == TypeKind::Interface))
                ok = succeeded(deleteTree("Interface\\" + attributes->guid.text())) && ok;
        }
    }
    return ok ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT loadRegisteredTypeLibrary(const Guid& libraryId, uint16_t majorVersion, uint16_t minorVersion, LocaleId locale,
    ITypeLib** library)
{
    if (!library)
        return E_POINTER;
    *library = nullptr;
    std::string key = libraryKey(libraryId);
    std::string best;
    unsigned bestMinor = 0;
    for (const std::string& version : classRegistry::subkeys(key)) {
        unsigned major = 0, minor = 0;
        if (!parseVersion(version, major, minor) || major != majorVersion || minor < minorVersion)
            continue;
        if (best.empty() || minor > bestMinor) {
            best = version;
            bestMinor = minor;
        }
    }
    if (best.empty())
        return TYPE_E_LIBNOTREGISTERED;
    std::string versionKey = key + "\\" + best;
    std::optional<std::string> path = classRegistry::readText(versionKey + "\\" + std::to_string(locale) + "\\module");
    if (!path)
        path = classRegistry::readText(versionKey + "\\0\\module");
    if (!path || path->empty())
        return TYPE_E_LIBNOTREGISTERED;
    void* server = loadServerLibrary(*path);
    using TypeLibraryEntry = HRESULT (*)(const Guid&, ITypeLib**);
    auto entry = reinterpret_cast<TypeLibraryEntry>(serverEntry(server, "DllGetTypeLibrary"));
    if (!entry)
        return TYPE_E_CANTLOADLIBRARY;
    HRESULT status = entry(libraryId, library);
    if (failed(status) || !*library)
        return TYPE_E_CANTLOADLIBRARY;
    return S_OK;
}

InterfacePtr<ITypeInfo> typeInfoOf(ITypeLib* library, const Guid& guid)
{
    InterfacePtr<ITypeInfo> info;
    if (library)
        library->GetTypeInfoOfGuid(guid, info.receive());
    return info;
}

} // namespace plat
