// Implementing IDispatch in C++: a table of members (name, dispatch id, the invoke kinds it
// answers, a handler), and `DispatchObject`, which answers IDispatch from such a table.
//
//   table.method(u"InjectText", 5, [this](DispatchCall& call) { ... call.argumentAs(0, VT_BSTR, text) ... });
//   table.property(u"DocumentURL", 1, getter, setter);
//
// A handler sees the arguments in their natural order (argument(0) is the first) and the
// value of a property put through putValue(); it answers an HRESULT, and raise() fills the
// caller's EXCEPINFO and answers DISP_E_EXCEPTION. guarded() is the call's error boundary.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ErrorBoundary.h"

#include <functional>
#include <string>
#include <vector>

namespace plat {

class DispatchCall {
public:
    DispatchCall(uint16_t kind, DispParams* parameters, Variant* result, ExcepInfo* exception, uint32_t* argumentError);

    // The invoke kind this call is served as: one of DISPATCH_METHOD, _PROPERTYGET, _PROPERTYPUT, _PROPERTYPUTREF.
    uint16_t kind() const { return m_kind; }
    // Positional arguments, without a property put's value.
    uint32_t count() const { return m_positionalCount; }
    // The argument, followed through references; a missing one is VT_ERROR DISP_E_PARAMNOTFOUND.
    const Variant& argument(uint32_t index) const;
    // The argument as passed (a by-reference variant stays one), for writing results back.
    Variant& argumentSlot(uint32_t index) const;
    bool isMissing(uint32_t index) const { return index >= count() || argument(index).isMissing(); }
    // Coerces the argument to `type`; on failure records the argument's position for the caller
    // and answers the conversion's error (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW, DISP_E_PARAMNOTFOUND).
    HRESULT argumentAs(uint32_t index, VarType type, Variant& value) const;
    // Shorthands of argumentAs.
    HRESULT int32Argument(uint32_t index, int32_t& value) const;
    HRESULT doubleArgument(uint32_t index, double& value) const;
    HRESULT textArgument(uint32_t index, std::u16string& value) const;

    const Variant& putValue() const;
    HRESULT putValueAs(VarType type, Variant& value) const;

    // Where to store the result; null when the caller wants none.
    Variant* result() const { return m_result; }
    void setResult(Variant value) const
    {
        if (m_result)
            *m_result = std::move(value);
    }

    HRESULT raise(HRESULT code, std::u16string_view source, std::u16string_view description) const;
    // Runs `body` (answering an HRESULT) so that no failure leaves the object: one it throws
    // answers raise(E_FAIL, source, the failure's text) instead, and the object stays usable.
    template <class Body>
    HRESULT guarded(std::u16string_view source, Body&& body) const
    {
        return plat::guarded(std::forward<Body>(body),
                             [&](const std::string& text) { return raise(E_FAIL, source, utf16FromAnsi(text)); });
    }

private:
    uint16_t m_kind;
    DispParams* m_parameters;
    Variant* m_result;
    ExcepInfo* m_exception;
    uint32_t* m_argumentError;
    uint32_t m_positionalCount;
    uint32_t m_firstPositional;
};

using DispatchHandler = std::function<HRESULT(DispatchCall&)>;

class DispatchTable {
public:
    struct Member {
        std::u16string name;
        DispId id = 0;
        uint16_t kinds = 0; // DISPATCH_* bits this handler serves
        DispatchHandler handler;
        std::vector<std::u16string> parameterNames;
        uint32_t minimumArguments = 0;
        uint32_t maximumArguments = UINT32_MAX;
    };

    // A method with argument count limits (checked before the handler runs: DISP_E_BADPARAMCOUNT).
    Member& method(std::u16string name, DispId id, DispatchHandler handler, uint32_t minimumArguments = 0,
        uint32_t maximumArguments = UINT32_MAX);
    // A property: a getter and, optionally, a setter (without one a put fails with CTL_E_SETNOTSUPPORTED).
    void property(std::u16string name, DispId id, DispatchHandler getter, DispatchHandler setter = {});
    Member& add(Member member);

    const Member* find(DispId id, uint16_t kind) const;
    const Member* findByName(std::u16string_view name) const;
    const std::vector<Member>& members() const { return m_members; }

    HRESULT idsOfNames(const char16_t* const* names, uint32_t count, DispId* ids) const;
    HRESULT invoke(DispId id, uint16_t flags, DispParams* parameters, Variant* result, ExcepInfo* exception,
        uint32_t* argumentError) const;

private:
    std::vector<Member> m_members;
};

// An object answering IDispatch (and the further interfaces listed) from `m_dispatchTable`.
// Type information, when the object has any, comes from `typeInfo()`.
template <typename... Interfaces>
class DispatchObject : public ComObject<IDispatch, Interfaces...> {
public:
    HRESULT GetTypeInfoCount(uint32_t* count) override
    {
        if (!count)
            return E_POINTER;
        *count = typeInfo() ? 1 : 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(uint32_t index, LocaleId, ITypeInfo** result) override;
    HRESULT GetIDsOfNames(const Guid&, const char16_t* const* names, uint32_t count, LocaleId, DispId* ids) override
    {
        return m_dispatchTable.idsOfNames(names, count, ids);
    }
    HRESULT Invoke(DispId member, const Guid&, LocaleId, uint16_t flags, DispParams* parameters, Variant* result,
        ExcepInfo* exception, uint32_t* argumentError) override
    {
        return m_dispatchTable.invoke(member, flags, parameters, result, exception, argumentError);
    }

protected:
    // The type information of this object's dispatch interface; null when it has none.
    virtual ITypeInfo* typeInfo() { return nullptr; }
    DispatchTable m_dispatchTable;
};

// Answers `typeInfo` AddRef'ed for index 0 (the one type information a dispatch object has).
HRESULT answerTypeInfo(ITypeInfo* typeInfo, uint32_t index, ITypeInfo** result);

template <typename... Interfaces>
HRESULT DispatchObject<Interfaces...>::GetTypeInfo(uint32_t index, LocaleId, ITypeInfo** result)
{
    return answerTypeInfo(typeInfo(), index, result);
}

// Calls a member through IDispatch with arguments in their natural order (the helper reverses
// them). A property put passes its value as the one argument.
HRESULT invokeDispatch(IDispatch* object, DispId id, uint16_t kind, std::vector<Variant> arguments,
    Variant* result = nullptr, ExcepInfo* exception = nullptr);
// The dispatch id of `name` on `object`; DISPID_UNKNOWN when it has none.
DispId dispatchIdOf(IDispatch* object, std::u16string_view name);

} // namespace plat
