#include "core/Reference.h"

#include "core/Attribute.h"
#include "core/Exceptions.h"
#include "core/FatalLog.h"

#include <cctype>
#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace vn {

void Reference::supplierDestroyed()
{
    detach();
    if (m_flags & Element)
        delete static_cast<ElementSupplier*>(this);
}

void Reference::throwEmpty(const std::type_info& referenceType) { throwUndefined(readableTypeName(referenceType)); }

const char* readableTypeName(const std::type_info& type)
{
    // Kept for the life of the process (never destroyed, so names stay valid during exit):
    // one entry per type ever named.
    static std::mutex* const s_lock = new std::mutex();
    static std::map<const std::type_info*, std::string>& s_names = *new std::map<const std::type_info*, std::string>();
    std::lock_guard<std::mutex> lock(*s_lock);
    auto found = s_names.find(&type);
    if (found != s_names.end())
        return found->second.c_str();
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    for (size_t at = name.find("vn::"); at != std::string::npos; at = name.find("vn::", at)) {
        bool wordStart = at == 0 || !(std::isalnum(static_cast<unsigned char>(name[at - 1])) || name[at - 1] == '_');
        if (wordStart)
            name.erase(at, 4);
        else
            at += 4;
    }
    return s_names.emplace(&type, name).first->second.c_str();
}

void logFailure(const char* text) { fatalLog(text); }

} // namespace vn
