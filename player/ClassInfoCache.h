// The event, method and property descriptions of hosted control classes, found once per class
// string through the class key's "TypeLib" and "Version" entries and the registered type
// library, and kept for the rest of the process.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/com/TypeInfo.h"
#include "platform/com/Variant.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vn {

struct ClassParameter {
    plat::VarType type = plat::VT_EMPTY; // with VT_BYREF for a pointer
    std::string name;
    std::string typeName; // set for user-defined types
};

struct ClassEvent {
    plat::DispId id = 0;
    std::string name;
    std::vector<ClassParameter> parameters;
};

struct ClassMethod {
    plat::DispId id = 0;
    std::string name;
    std::vector<ClassParameter> parameters;
    plat::VarType resultType = plat::VT_EMPTY;
};

struct ClassProperty {
    plat::DispId id = 0;
    std::string name;
    plat::VarType type = plat::VT_EMPTY;
};

struct ClassInfo {
    plat::Guid eventInterface; // the default source interface; all zero when none was found
    std::string className;
    std::string helpFile;
    std::vector<ClassEvent> events;
    std::vector<ClassMethod> methods;
    std::vector<ClassProperty> properties;
};

// Any failure of a lookup: registry root or entries, type library id, type library loading.
class CClassInfoException : public std::runtime_error {
public:
    CClassInfoException()
        : std::runtime_error("class information not found")
    {
    }
};

class ClassInfoCache {
public:
    using TypeLibraryLoader = std::function<plat::HRESULT(const plat::Guid& libraryId, uint16_t majorVersion,
        uint16_t minorVersion, plat::LocaleId locale, plat::ITypeLib** library)>;

    // The loader defaults to the registered type libraries.
    explicit ClassInfoCache(TypeLibraryLoader loader = {});

    // The cache of the process (the player's own, for the life of the library).
    static ClassInfoCache& process();

    // The record of a class string (compared exactly). A class string whose type library
    // holds no coclass with exactly that id text (upper case, in braces) gets an empty
    // record, which stays. Throws CClassInfoException; nothing is kept then.
    const ClassInfo& lookup(const std::string& classString);

    bool contains(const std::string& classString) const { return m_records.count(classString) != 0; }

private:
    TypeLibraryLoader m_loader;
    std::map<std::string, ClassInfo> m_records;
};

} // namespace vn
