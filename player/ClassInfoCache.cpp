#include "player/ClassInfoCache.h"

#include "platform/com/Bstr.h"
#include "platform/com/TypeLibrary.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/Registry.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace vn {

namespace {

constexpr uint32_t registryBufferSize = 50;
constexpr plat::DispId firstBaseMember = 0x60000000;
constexpr plat::DispId lastBaseMember = 0x6FFFFFFE;

// Takes over a BSTR and answers it as an 8-bit text.
std::string takeText(plat::BSTR text)
{
    std::string result = plat::ansiFromUtf16(plat::bstrView(text));
    plat::bstrFree(text);
    return result;
}

// The default text of a key below the classes root, read into a 50-byte buffer.
std::string readRegistryText(const std::string& keyPath)
{
    plat::Registry& registry = plat::Registry::process();
    plat::RegistryKey key;
    if (registry.openKey(plat::RegistryKey::classesRoot, keyPath, plat::RegistryAccess::read, key) != plat::RegistryResult::success)
        throw CClassInfoException();
    uint8_t buffer[registryBufferSize] = {};
    uint32_t size = sizeof buffer;
    plat::RegistryValueType type {};
    plat::RegistryResult result = registry.queryValue(key, "", &type, buffer, &size);
    registry.closeKey(key);
    if (result != plat::RegistryResult::success)
        throw CClassInfoException();
    size_t length = strnlen(reinterpret_cast<const char*>(buffer), std::min<size_t>(size, sizeof buffer));
    return std::string(reinterpret_cast<const char*>(buffer), length);
}

// Major version: the decimal number at the start; minor: the decimal number after the first
// '.' (0 when there is none).
void parseVersion(const std::string& text, uint16_t& major, uint16_t& minor)
{
    major = uint16_t(std::strtoul(text.c_str(), nullptr, 10));
    size_t point = text.find('.');
    minor = point == std::string::npos ? 0 : uint16_t(std::strtoul(text.c_str() + point + 1, nullptr, 10));
}

struct DescribedType {
    plat::VarType type = 0;
    std::string typeName;
};

DescribedType describeType(plat::ITypeInfo* owner, const plat::TypeDescription& description)
{
    DescribedType described;
    const plat::TypeDescription* current = &description;
    // Pointers to pointers mark by-reference once; a broken chain ends at its last link.
    while (current->type == plat::VT_PTR && current->pointee) {
        described.type |= plat::VT_BYREF;
        current = current->pointee.get();
    }
    if (current->type != plat::VT_USERDEFINED) {
        described.type |= current->type;
        return described;
    }
    plat::InterfacePtr<plat::ITypeInfo> referenced;
    if (plat::failed(owner->GetRefTypeInfo(current->reference, referenced.receive())) || !referenced)
        return described;
    const plat::TypeAttributes* attributes = nullptr;
    if (plat::failed(referenced->GetTypeAttr(&attributes)) || !attributes)
        return described;
    switch (attributes->kind) {
    case plat::TypeKind::Alias:
        described.type |= attributes->alias.type;
        break;
    case plat::TypeKind::Module:
        break;
    default: {
        described.type |= plat::VT_DISPATCH;
        plat::BSTR name = nullptr;
        if (plat::succeeded(referenced->GetDocumentation(plat::MEMBERID_NIL, &name, nullptr, nullptr, nullptr)))
            described.typeName = takeText(name);
        else
            plat::bstrFree(name);
        break;
    }
    }
    return described;
}

std::string memberName(plat::ITypeInfo* info, plat::DispId id)
{
    plat::BSTR name = nullptr;
    if (plat::failed(info->GetDocumentation(id, &name, nullptr, nullptr, nullptr))) {
        plat::bstrFree(name);
        return {};
    }
    return takeText(name);
}

std::vector<ClassParameter> readParameters(plat::ITypeInfo* info, const plat::FunctionDescription& function)
{
    std::vector<ClassParameter> parameters;
    if (function.parameters.empty())
        return parameters;
    uint32_t maximum = uint32_t(function.parameters.size()) + 1;
    std::vector<plat::BSTR> names(maximum, nullptr);
    uint32_t count = 0;
    if (plat::failed(info->GetNames(function.id, names.data(), maximum, &count)))
        count = 0;
    for (size_t i = 0; i < function.parameters.size(); ++i) {
        DescribedType described = describeType(info, function.parameters[i].type);
        ClassParameter parameter;
        parameter.type = described.type;
        parameter.typeName = std::move(described.typeName);
        if (i + 1 < count)
            parameter.name = plat::ansiFromUtf16(plat::bstrView(names[i + 1]));
        parameters.push_back(std::move(parameter));
    }
    for (uint32_t i = 0; i < count && i < maximum; ++i)
        plat::bstrFree(names[i]);
    return parameters;
}

void readEventInterface(ClassInfo& record, plat::ITypeInfo* info)
{
    const plat::TypeAttributes* attributes = nullptr;
    if (plat::failed(info->GetTypeAttr(&attributes)) || !attributes)
        return;
    record.eventInterface = attributes->guid;
    for (uint32_t i = 0; i < attributes->functionCount; ++i) {
        const plat::FunctionDescription* function = nullptr;
        if (plat::failed(info->GetFuncDesc(i, &function)) || !function)
            continue;
        ClassEvent event;
        event.id = function->id;
        event.name = memberName(info, function->id);
        event.parameters = readParameters(info, *function);
        record.events.push_back(std::move(event));
    }
}

void readDefaultInterface(ClassInfo& record, plat::ITypeInfo* info)
{
    const plat::TypeAttributes* attributes = nullptr;
    if (plat::failed(info->GetTypeAttr(&attributes)) || !attributes)
        return;
    for (uint32_t i = 0; i < attributes->functionCount; ++i) {
        const plat::FunctionDescription* function = nullptr;
        if (plat::failed(info->GetFuncDesc(i, &function)) || !function)
            continue;
        if (function->id >= firstBaseMember && function->id <= lastBaseMember)
            continue;
        if (function->invokeKind == plat::InvokeKind::Function) {
            ClassMethod method;
            method.id = function->id;
            method.name = memberName(info, function->id);
            method.parameters = readParameters(info, *function);
            method.resultType = describeType(info, function->result).type;
            record.methods.push_back(std::move(method));
        } else if (function->invokeKind == plat::InvokeKind::PropertyGet) {
            record.properties.push_back({ function->id, memberName(info, function->id), describeType(info, function->result).type });
        }
    }
    for (uint32_t i = 0; i < attributes->variableCount; ++i) {
        const plat::VariableDescription* variable = nullptr;
        if (plat::failed(info->GetVarDesc(i, &variable)) || !variable)
            continue;
        record.properties.push_back({ variable->id, memberName(info, variable->id), describeType(info, variable->type).type });
    }
}

void readTypeLibrary(ClassInfo& record, plat::ITypeLib* library, const std::string& classString)
{
    uint32_t count = library->GetTypeInfoCount();
    for (uint32_t index = 0; index < count; ++index) {
        plat::InterfacePtr<plat::ITypeInfo> info;
        if (plat::failed(library->GetTypeInfo(index, info.receive())) || !info)
            continue;
        const plat::TypeAttributes* attributes = nullptr;
        if (plat::failed(info->GetTypeAttr(&attributes)) || !attributes)
            continue;
        if (attributes->guid.text() != classString)
            continue;
        plat::BSTR name = nullptr;
        plat::BSTR helpFile = nullptr;
        if (plat::succeeded(library->GetDocumentation(int32_t(index), &name, nullptr, nullptr, &helpFile))) {
            record.className = takeText(name);
            record.helpFile = takeText(helpFile);
        } else {
            plat::bstrFree(name);
            plat::bstrFree(helpFile);
        }
        for (uint32_t k = 0; k < attributes->implementedCount; ++k) {
            int32_t flags = 0;
            plat::HRefType reference = 0;
            plat::InterfacePtr<plat::ITypeInfo> implemented;
            if (plat::failed(info->GetImplTypeFlags(k, &flags)) || plat::failed(info->GetRefTypeOfImplType(k, &reference))
                || plat::failed(info->GetRefTypeInfo(reference, implemented.receive())) || !implemented)
                continue;
            int32_t kind = flags & (plat::IMPLTYPEFLAG_FDEFAULT | plat::IMPLTYPEFLAG_FSOURCE | plat::IMPLTYPEFLAG_FRESTRICTED);
            if (kind == (plat::IMPLTYPEFLAG_FDEFAULT | plat::IMPLTYPEFLAG_FSOURCE))
                readEventInterface(record, implemented.get());
            else if (kind == plat::IMPLTYPEFLAG_FDEFAULT)
                readDefaultInterface(record, implemented.get());
        }
    }
}

} // namespace

ClassInfoCache::ClassInfoCache(TypeLibraryLoader loader)
    : m_loader(loader ? std::move(loader) : TypeLibraryLoader(plat::loadRegisteredTypeLibrary))
{
}

ClassInfoCache& ClassInfoCache::process()
{
    static ClassInfoCache s_cache;
    return s_cache;
}

const ClassInfo& ClassInfoCache::lookup(const std::string& classString)
{
    auto found = m_records.find(classString);
    if (found != m_records.end())
        return found->second;

    std::string classKey = "CLSID\\" + classString;
    std::string libraryText = readRegistryText(classKey + "\\TypeLib");
    std::string versionText = readRegistryText(classKey + "\\Version");
    uint16_t major = 0;
    uint16_t minor = 0;
    parseVersion(versionText, major, minor);
    std::optional<plat::Guid> libraryId = plat::Guid::fromText(libraryText);
    if (!libraryId)
        throw CClassInfoException();
    plat::InterfacePtr<plat::ITypeLib> library;
    if (plat::failed(m_loader(*libraryId, major, minor, 0, library.receive())) || !library)
        throw CClassInfoException();

    ClassInfo& record = m_records[classString];
    readTypeLibrary(record, library.get(), classString);
    return record;
}

} // namespace vn
