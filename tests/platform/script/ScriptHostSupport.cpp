#include "ScriptHostSupport.h"

#include "platform/script/ScriptText.h"

namespace plat::script::testing {

void LambdaObject::add(std::u16string name, Member member) { m_members.emplace_back(std::move(name), std::move(member)); }

HRESULT LambdaObject::GetTypeInfoCount(uint32_t* count)
{
    *count = 0;
    return S_OK;
}

HRESULT LambdaObject::GetIDsOfNames(const Guid&, const char16_t* const* names, uint32_t count, LocaleId, DispId* ids)
{
    ++namesAsked;
    for (uint32_t index = 0; index < count; ++index)
        ids[index] = DISPID_UNKNOWN;
    for (size_t index = 0; index < m_members.size(); ++index) {
        if (equalsFolded(m_members[index].first, names[0])) {
            ids[0] = DispId(index + 1);
            return S_OK;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

HRESULT LambdaObject::Invoke(DispId member, const Guid&, LocaleId, uint16_t flags, DispParams* parameters, Variant* result,
    ExcepInfo*, uint32_t*)
{
    if (member < 1 || size_t(member) > m_members.size())
        return DISP_E_MEMBERNOTFOUND;
    std::vector<Variant*> arguments;
    for (uint32_t index = 0; index < parameters->argumentCount; ++index)
        arguments.push_back(&parameters->arguments[parameters->argumentCount - 1 - index]);
    return m_members[size_t(member - 1)].second(flags, arguments, result);
}

HRESULT RecordingSite::GetItemInfo(const char16_t* name, uint32_t returnMask, IUnknown** item, ITypeInfo** typeInfo)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    if (typeInfo)
        *typeInfo = nullptr;
    if (!(returnMask & SCRIPTINFO_IUNKNOWN))
        return TYPE_E_ELEMENTNOTFOUND;
    for (auto& [itemName, object] : items) {
        if (equalsFolded(itemName, name)) {
            object->AddRef();
            *item = object.get();
            return S_OK;
        }
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT RecordingSite::OnScriptError(IActiveScriptError* error)
{
    ReportedError reported;
    ExcepInfo exception;
    error->GetExceptionInfo(&exception);
    reported.code = exception.scode;
    reported.description = bstrToUtf8(exception.description);
    uint64_t context = 0;
    error->GetSourcePosition(&context, &reported.line, &reported.column);
    Bstr text;
    error->GetSourceLineText(text.receive());
    reported.lineText = text.utf8();
    errors.push_back(reported);
    return S_OK;
}

} // namespace plat::script::testing
