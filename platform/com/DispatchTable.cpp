#include "platform/com/DispatchTable.h"

#include "platform/com/TypeInfo.h"

namespace plat {

DispatchCall::DispatchCall(uint16_t kind, DispParams* parameters, Variant* result, ExcepInfo* exception, uint32_t* argumentError)
    : m_kind(kind)
    , m_parameters(parameters)
    , m_result(result)
    , m_exception(exception)
    , m_argumentError(argumentError)
{
    m_firstPositional = parameters->namedArgumentCount;
    m_positionalCount = parameters->argumentCount - parameters->namedArgumentCount;
}

const Variant& DispatchCall::argument(uint32_t index) const
{
    static const Variant missingArgument = Variant::missing();
    if (index >= m_positionalCount)
        return missingArgument;
    return argumentSlot(index).dereferenced();
}

Variant& DispatchCall::argumentSlot(uint32_t index) const
{
    // Positional arguments follow the named ones, last argument first.
    return m_parameters->arguments[m_parameters->argumentCount - 1 - index];
}

HRESULT DispatchCall::argumentAs(uint32_t index, VarType type, Variant& value) const
{
    HRESULT status;
    if (index >= m_positionalCount || argument(index).isMissing())
        status = DISP_E_PARAMNOTFOUND;
    else
        status = Variant::convert(value, argument(index), type);
    if (failed(status) && m_argumentError)
        *m_argumentError = m_parameters->argumentCount - 1 - index;
    return status;
}

HRESULT DispatchCall::int32Argument(uint32_t index, int32_t& value) const
{
    Variant converted;
    HRESULT status = argumentAs(index, VT_I4, converted);
    if (succeeded(status))
        value = converted.i4();
    return status;
}

HRESULT DispatchCall::doubleArgument(uint32_t index, double& value) const
{
    Variant converted;
    HRESULT status = argumentAs(index, VT_R8, converted);
    if (succeeded(status))
        value = converted.r8();
    return status;
}

HRESULT DispatchCall::textArgument(uint32_t index, std::u16string& value) const
{
    Variant converted;
    HRESULT status = argumentAs(index, VT_BSTR, converted);
    if (succeeded(status))
        value = std::u16string(converted.text());
    return status;
}

const Variant& DispatchCall::putValue() const
{
    static const Variant missingArgument = Variant::missing();
    if (m_parameters->namedArgumentCount == 0)
        return missingArgument;
    return m_parameters->arguments[0].dereferenced();
}

HRESULT DispatchCall::putValueAs(VarType type, Variant& value) const
{
    HRESULT status = m_parameters->namedArgumentCount == 0 ? DISP_E_PARAMNOTFOUND : Variant::convert(value, putValue(), type);
    if (failed(status) && m_argumentError)
        *m_argumentError = 0;
    return status;
}

HRESULT DispatchCall::raise(HRESULT code, std::u16string_view source, std::u16string_view description) const
{
    if (m_exception) {
        m_exception->clear();
        m_exception->scode = code;
        m_exception->source = bstrFromText(source);
        m_exception->description = bstrFromText(description);
    }
    return DISP_E_EXCEPTION;
}

DispatchTable::Member& DispatchTable::method(std::u16string name, DispId id, DispatchHandler handler,
    uint32_t minimumArguments, uint32_t maximumArguments)
{
    Member member;
    member.name = std::move(name);
    member.id = id;
    member.kinds = DISPATCH_METHOD;
    member.handler = std::move(handler);
    member.minimumArguments = minimumArguments;
    member.maximumArguments = maximumArguments;
    return add(std::move(member));
}

void DispatchTable::property(std::u16string name, DispId id, DispatchHandler getter, DispatchHandler setter)
{
    if (!setter)
        setter = [](DispatchCall&) { return CTL_E_SETNOTSUPPORTED; };
    Member get;
    get.name = name;
    get.id = id;
    get.kinds = DISPATCH_PROPERTYGET;
    get.handler = std::move(getter);
    add(std::move(get));
    Member put;
    put.name = std::move(name);
    put.id = id;
    put.kinds = DISPATCH_PROPERTYPUT;
    put.handler = std::move(setter);
    add(std::move(put));
}

DispatchTable::Member& DispatchTable::add(Member member)
{
    m_members.push_back(std::move(member));
    return m_members.back();
}

const DispatchTable::Member* DispatchTable::find(DispId id, uint16_t kind) const
{
    for (const Member& member : m_members) {
        if (member.id == id && (member.kinds & kind))
            return &member;
    }
    return nullptr;
}

const DispatchTable::Member* DispatchTable::findByName(std::u16string_view name) const
{
    for (const Member& member : m_members) {
        if (equalsIgnoringCase(member.name, name))
            return &member;
    }
    return nullptr;
}

HRESULT DispatchTable::idsOfNames(const char16_t* const* names, uint32_t count, DispId* ids) const
{
    if (!names || !ids)
        return E_POINTER;
    if (count == 0)
        return S_OK;
    const Member* member = names[0] ? findByName(names[0]) : nullptr;
    ids[0] = member ? member->id : DISPID_UNKNOWN;
    bool allFound = member != nullptr;
    for (uint32_t i = 1; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        if (!member || !names[i])
            continue;
        for (size_t p = 0; p < member->parameterNames.size(); ++p) {
            if (equalsIgnoringCase(member->parameterNames[p], names[i]))
                ids[i] = DispId(p);
        }
        allFound = allFound && ids[i] != DISPID_UNKNOWN;
    }
    return allFound ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT DispatchTable::invoke(DispId id, uint16_t flags, DispParams* parameters, Variant* result, ExcepInfo* exception,
    uint32_t* argumentError) const
{
    if (!parameters)
        return E_INVALIDARG;
    if (parameters->argumentCount < parameters->namedArgumentCount || (parameters->argumentCount && !parameters->arguments))
        return E_INVALIDARG;
    bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (put) {
        if (parameters->namedArgumentCount != 1 || !parameters->namedArguments
            || parameters->namedArguments[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTOPTIONAL;
    } else if (parameters->namedArgumentCount != 0) {
        return DISP_E_NONAMEDARGS;
    }
    // A caller may ask for a method or a property get at once (scripts do); methods win.
    const Member* member = nullptr;
    uint16_t kind = 0;
    for (uint16_t candidate : { DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF }) {
        if (!(flags & candidate))
            continue;
        member = find(id, candidate);
        if (!member && candidate == DISPATCH_PROPERTYPUTREF)
            member = find(id, DISPATCH_PROPERTYPUT);
        if (member) {
            kind = candidate;
            break;
        }
    }
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    DispatchCall call(kind, parameters, result, exception, argumentError);
    if (call.count() < member->minimumArguments || call.count() > member->maximumArguments)
        return DISP_E_BADPARAMCOUNT;
    if (result)
        result->clear();
    return member->handler(call);
}

HRESULT answerTypeInfo(ITypeInfo* typeInfo, uint32_t index, ITypeInfo** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    if (!typeInfo || index != 0)
        return DISP_E_BADINDEX;
    typeInfo->AddRef();
    *result = typeInfo;
    return S_OK;
}

HRESULT invokeDispatch(IDispatch* object, DispId id, uint16_t kind, std::vector<Variant> arguments, Variant* result,
    ExcepInfo* exception)
{
    if (!object)
        return E_POINTER;
    std::vector<Variant> reversed(arguments.rbegin(), arguments.rend());
    DispId putId = DISPID_PROPERTYPUT;
    DispParams parameters;
    parameters.arguments = reversed.data();
    parameters.argumentCount = uint32_t(reversed.size());
    if (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        parameters.namedArguments = &putId;
        parameters.namedArgumentCount = 1;
    }
    uint32_t argumentError = 0;
    return object->Invoke(id, Guid {}, 0, kind, &parameters, result, exception, &argumentError);
}

DispId dispatchIdOf(IDispatch* object, std::u16string_view name)
{
    if (!object)
        return DISPID_UNKNOWN;
    std::u16string text(name);
    const char16_t* names[] = { text.c_str() };
    DispId id = DISPID_UNKNOWN;
    if (failed(object->GetIDsOfNames(Guid {}, names, 1, 0, &id)))
        return DISPID_UNKNOWN;
    return id;
}

} // namespace plat
