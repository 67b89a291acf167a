// A dispatch object of the script engine's own, with no type information, that knows its members
// by name only: the engine's procedures and globals, or a script object handed to the host. Only
// the first of several names asked for is looked up (the engine names no arguments).
#pragma once

#include "platform/com/Dispatch.h"

#include <optional>
#include <string_view>

namespace plat::script {

class NamedDispatch : public ComObject<IDispatch> {
public:
    HRESULT GetTypeInfoCount(uint32_t* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t, LocaleId, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const Guid&, const char16_t* const* names, uint32_t count, LocaleId, DispId* ids) override
    {
        if (!names || !ids || count == 0)
            return E_POINTER;
        for (uint32_t index = 0; index < count; ++index)
            ids[index] = DISPID_UNKNOWN;
        auto id = idOfMember(names[0] ? names[0] : u"");
        if (!id)
            return DISP_E_UNKNOWNNAME;
        ids[0] = *id;
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }

protected:
    // The id of the member of that name; none when there is no such member.
    virtual std::optional<DispId> idOfMember(std::u16string_view name) = 0;
};

} // namespace plat::script
