// Test doubles for the engine tests: a site that records what the engine tells it, and a
// dispatch object whose members are lambdas.
#pragma once

#include "platform/script/ScriptEngineInterfaces.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat::script::testing {

// A host object: members by name (case-insensitive), each a lambda over the arguments in
// natural order (by-reference ones as given, not followed).
class LambdaObject : public ComObject<IDispatch> {
public:
    using Member = std::function<HRESULT(uint16_t flags, std::vector<Variant*>& arguments, Variant* result)>;

    void add(std::u16string name, Member member);

    HRESULT GetTypeInfoCount(uint32_t* count) override;
    HRESULT GetTypeInfo(uint32_t, LocaleId, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const Guid&, const char16_t* const* names, uint32_t count, LocaleId, DispId* ids) override;
    HRESULT Invoke(DispId member, const Guid&, LocaleId, uint16_t flags, DispParams* parameters, Variant* result,
        ExcepInfo* exception, uint32_t* argumentError) override;

    int32_t namesAsked = 0;

private:
    std::vector<std::pair<std::u16string, Member>> m_members;
};

struct ReportedError {
    HRESULT code = 0;
    std::string description;
    uint32_t line = 0;
    int32_t column = 0;
    std::string lineText;
};

class RecordingSite : public ComObject<IActiveScriptSite, IActiveScriptSiteWindow> {
public:
    HRESULT GetLCID(LocaleId*) override { return E_NOTIMPL; }
    HRESULT GetItemInfo(const char16_t* name, uint32_t returnMask, IUnknown** item, ITypeInfo** typeInfo) override;
    HRESULT GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    HRESULT OnScriptTerminate(const Variant*, const ExcepInfo*) override { return S_OK; }
    HRESULT OnStateChange(ScriptState state) override
    {
        states.push_back(state);
        return S_OK;
    }
    HRESULT OnScriptError(IActiveScriptError* error) override;
    HRESULT OnEnterScript() override
    {
        ++entered;
        return S_OK;
    }
    HRESULT OnLeaveScript() override
    {
        ++left;
        return S_OK;
    }
    HRESULT GetWindow(WindowHandle* window) override
    {
        *window = WindowHandle(42);
        return S_OK;
    }
    HRESULT EnableModeless(bool) override { return S_OK; }

    std::map<std::u16string, InterfacePtr<IDispatch>> items;
    std::vector<ReportedError> errors;
    std::vector<ScriptState> states;
    int32_t entered = 0;
    int32_t left = 0;
};

} // namespace plat::script::testing
