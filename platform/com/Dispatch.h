// Late-bound calls: IDispatch maps member names to dispatch ids and invokes members by id
// with arguments in a DispParams block. Arguments are stored in reverse order (the last
// argument first); named arguments come first in the block, and a property put passes its
// value as the one named argument DISPID_PROPERTYPUT.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <cstdint>

namespace plat {

struct ITypeInfo;

using DispId = int32_t;
using LocaleId = uint32_t;

constexpr DispId DISPID_VALUE = 0;
constexpr DispId DISPID_UNKNOWN = -1;
constexpr DispId DISPID_PROPERTYPUT = -3;
constexpr DispId DISPID_NEWENUM = -4;
constexpr DispId DISPID_ABOUTBOX = -552;

constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr uint16_t DISPATCH_PROPERTYPUTREF = 8;

struct DispParams {
    Variant* arguments = nullptr; // reversed: arguments[argumentCount - 1] is the first argument
    DispId* namedArguments = nullptr;
    uint32_t argumentCount = 0;
    uint32_t namedArgumentCount = 0;
};

// What a member that failed with DISP_E_EXCEPTION reports.
struct ExcepInfo {
    uint16_t code = 0;
    BSTR source = nullptr;
    BSTR description = nullptr;
    BSTR helpFile = nullptr;
    uint32_t helpContext = 0;
    HRESULT scode = S_OK;

    ExcepInfo() = default;
    ExcepInfo(const ExcepInfo&) = delete;
    ExcepInfo& operator=(const ExcepInfo&) = delete;
    ~ExcepInfo() { clear(); }
    void clear()
    {
        bstrFree(source);
        bstrFree(description);
        bstrFree(helpFile);
        source = description = helpFile = nullptr;
        code = 0;
        helpContext = 0;
        scode = S_OK;
    }
};

struct IDispatch : IUnknown {
    static constexpr Guid iid = makeGuid(0x00020400, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, LocaleId locale, ITypeInfo** typeInfo) = 0;
    // Maps names[0] (a member) and names[1..] (its parameters) to ids; unknown names get
    // DISPID_UNKNOWN and the call answers DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(const Guid& reserved, const char16_t* const* names, uint32_t count,
        LocaleId locale, DispId* ids)
        = 0;
    virtual HRESULT Invoke(DispId member, const Guid& reserved, LocaleId locale, uint16_t flags, DispParams* parameters,
        Variant* result, ExcepInfo* exception, uint32_t* argumentError)
        = 0;
};

} // namespace plat
