#include "platform/script/DispatchBridge.h"

#include "platform/script/NamedDispatch.h"
#include "platform/script/ScriptEngineInterfaces.h"
#include "platform/script/ScriptText.h"

#include <cmath>

namespace plat::script {

namespace {

// A script object handed to the host as a dispatch object.
class ObjectDispatch : public NamedDispatch {
public:
    explicit ObjectDispatch(std::shared_ptr<ScriptObject> object)
        : m_object(std::move(object))
    {
    }

    const std::shared_ptr<ScriptObject>& object() const { return m_object; }

    HRESULT Invoke(DispId member, const Guid&, LocaleId, uint16_t flags, DispParams* parameters, Variant* result,
        ExcepInfo* exception, uint32_t*) override
    {
        try {
            std::vector<Variant*> references;
            std::vector<Value> values = valuesFromParameters(parameters, references);
            Value answer = m_object->invoke(member, flags, values);
            writeBack(values, references);
            if (result)
                *result = toVariant(answer);
            return S_OK;
        } catch (const ScriptError& error) {
            if (exception)
                fillException(error, *exception);
            return DISP_E_EXCEPTION;
        }
    }

    // Arguments in natural order; by-reference variants become References to the values.
    static std::vector<Value> valuesFromParameters(DispParams* parameters, std::vector<Variant*>& references)
    {
        std::vector<Value> values;
        uint32_t count = parameters ? parameters->argumentCount : 0;
        values.reserve(count);
        references.assign(count, nullptr);
        for (uint32_t index = 0; index < count; ++index) {
            Variant& argument = parameters->arguments[count - 1 - index];
            if (argument.isReference())
                references[index] = &argument.dereferenced();
            values.push_back(fromVariant(argument));
        }
        return values;
    }

    static void writeBack(const std::vector<Value>& values, const std::vector<Variant*>& references)
    {
        for (size_t index = 0; index < values.size(); ++index) {
            if (references[index])
                *references[index] = toVariant(values[index]);
        }
    }

private:
    std::optional<DispId> idOfMember(std::u16string_view name) override { return m_object->memberId(name); }

    std::shared_ptr<ScriptObject> m_object;
};

} // namespace

Variant toVariant(const Value& input)
{
    const Value& value = input.deref();
    switch (value.type()) {
    case VarType::Empty:
        return Variant();
    case VarType::Null:
        return Variant::null();
    case VarType::Integer:
        return Variant(static_cast<int16_t>(value.integerBits()));
    case VarType::Long:
        return Variant(static_cast<int32_t>(value.integerBits()));
    case VarType::Single:
        return Variant(value.singleBits());
    case VarType::Double:
        return Variant(value.doubleBits());
    case VarType::Currency:
        return Variant::currency(value.currencyBits() * (currencyScale / 10000));
    case VarType::Date:
        return Variant::date(value.doubleBits());
    case VarType::String:
        return Variant(value.text());
    case VarType::Boolean:
        return Variant(value.booleanBits());
    case VarType::Byte:
        return Variant(static_cast<uint8_t>(value.integerBits()));
    case VarType::Error:
        return Variant::error(value.integerBits());
    case VarType::Object: {
        auto dispatch = dispatchOf(value.sharedObject());
        return Variant(dispatch.get());
    }
    case VarType::Array: {
        const ArrayData& array = *value.arrayPointer();
        std::vector<SafeArray::Bound> bounds;
        for (size_t dimension = 0; dimension < array.counts.size(); ++dimension)
            bounds.push_back({ array.lowerBounds[dimension], uint32_t(array.counts[dimension]) });
        if (bounds.empty())
            bounds.push_back({ 0, 0 });
        SafeArray* safeArray = SafeArray::create(std::move(bounds));
        if (!safeArray)
            throw ScriptError(OutOfMemory);
        for (size_t index = 0; index < array.elements.size() && index < safeArray->elementCount(); ++index)
            safeArray->at(index) = toVariant(array.elements[index]);
        return Variant::adoptArray(safeArray);
    }
    default:
        return Variant();
    }
}

Value fromVariant(const Variant& input)
{
    const Variant& variant = input.dereferenced();
    VarType type = static_cast<VarType>(variant.type());
    if (variant.isArray()) {
        SafeArray* safeArray = variant.array();
        auto array = std::make_shared<ArrayData>();
        if (safeArray) {
            for (uint32_t dimension = 0; dimension < safeArray->dimensions(); ++dimension) {
                array->lowerBounds.push_back(safeArray->lowerBound(dimension));
                array->counts.push_back(int32_t(safeArray->bound(dimension).count));
            }
            array->elements.reserve(safeArray->elementCount());
            for (size_t index = 0; index < safeArray->elementCount(); ++index)
                array->elements.push_back(fromVariant(safeArray->at(index)));
        }
        return Value::array(std::move(array));
    }
    switch (variant.type()) {
    case VT_EMPTY:
        return Value();
    case VT_NULL:
        return Value::null();
    case VT_I2:
        return Value::integer(variant.i2());
    case VT_I4:
        return Value::longInteger(variant.i4());
    case VT_R4:
        return Value::single(variant.r4());
    case VT_R8:
        return Value::real(variant.r8());
    case VT_CY:
        return Value::currencyUnits(variant.cy() / (currencyScale / 10000));
    case VT_DATE:
        return Value::date(variant.dateValue());
    case VT_BSTR:
        return Value::string(variant.text());
    case VT_DISPATCH:
        return Value::object(objectOf(variant.dispatch()));
    case VT_UNKNOWN: {
        auto dispatch = InterfacePtr<IDispatch>::query(variant.unknown());
        return Value::object(objectOf(dispatch.get()));
    }
    case VT_ERROR:
        return Value::errorCode(variant.errorCode());
    case VT_BOOL:
        return Value::boolean(variant.boolValue() != 0);
    case VT_UI1:
        return Value::byte(variant.ui1());
    default:
        (void)type;
        throw ScriptError(TypeMismatch);
    }
}

InterfacePtr<IDispatch> dispatchOf(const std::shared_ptr<ScriptObject>& object)
{
    if (!object)
        return nullptr;
    if (auto* host = dynamic_cast<HostObject*>(object.get()))
        return InterfacePtr<IDispatch>(host->dispatch());
    auto dispatch = makeObject<ObjectDispatch>(object);
    return InterfacePtr<IDispatch>(static_cast<IDispatch*>(dispatch.get()));
}

std::shared_ptr<ScriptObject> objectOf(IDispatch* dispatch)
{
    if (!dispatch)
        return nullptr;
    // One of our own script objects comes back as itself.
    if (auto* own = dynamic_cast<ObjectDispatch*>(dispatch))
        return own->object();
    return std::make_shared<HostObject>(InterfacePtr<IDispatch>(dispatch));
}

ScriptError errorFromCall(HRESULT result, const ExcepInfo& exception, std::u16string_view member)
{
    if (result == DISP_E_EXCEPTION) {
        int32_t code = exception.scode;
        if (code == 0)
            code = exception.code ? int32_t(0x800A0000u | exception.code) : E_FAIL;
        int32_t number = errorNumberOfStatus(code);
        std::u16string description = exception.description ? std::u16string(bstrView(exception.description))
                                                            : std::u16string(errorDescription(number));
        std::u16string source = exception.source ? std::u16string(bstrView(exception.source)) : std::u16string(runtimeErrorSource);
        return ScriptError(number, std::move(description), std::move(source));
    }
    int32_t number = errorNumberOfStatus(result);
    if (number != result)
        return ScriptError(number, std::u16string(member));
    return ScriptError(result, std::u16string(errorDescription(result)), std::u16string(runtimeErrorSource));
}

void fillException(const ScriptError& error, ExcepInfo& exception)
{
    exception.clear();
    exception.scode = error.hresult();
    exception.description = bstrFromText(error.reportText());
    exception.source = bstrFromText(error.source());
}

HostObject::HostObject(InterfacePtr<IDispatch> dispatch)
    : m_dispatch(std::move(dispatch))
{
    auto unknown = InterfacePtr<IUnknown>::query(m_dispatch.get());
    m_identity = unknown ? static_cast<const void*>(unknown.get()) : static_cast<const void*>(m_dispatch.get());
}

std::optional<int32_t> HostObject::memberId(std::u16string_view name)
{
    std::u16string text(name);
    const char16_t* names[] = { text.c_str() };
    DispId id = DISPID_UNKNOWN;
    if (failed(m_dispatch->GetIDsOfNames(Guid {}, names, 1, LOCALE_SYSTEM_DEFAULT, &id)))
        return std::nullopt;
    return id;
}

Value HostObject::invoke(int32_t member, uint16_t flags, std::span<Value> arguments)
{
    size_t count = arguments.size();
    std::vector<Variant> variants(count);
    std::vector<Variant> targets(count);
    for (size_t index = 0; index < count; ++index) {
        Value& argument = arguments[index];
        Variant& slot = variants[count - 1 - index];
        if (argument.isReference()) {
            // A script variable: the member gets a reference to a variant holding its value.
            targets[index] = toVariant(argument.deref());
            slot = Variant::reference(&targets[index]);
        } else if (argument.isMissing()) {
            slot = Variant::missing();
        } else {
            slot = toVariant(argument);
        }
    }
    DispParams parameters;
    parameters.arguments = variants.data();
    parameters.argumentCount = uint32_t(count);
    DispId putId = DISPID_PROPERTYPUT;
    bool put = (flags & (InvokePut | InvokePutReference)) != 0;
    if (put) {
        parameters.namedArguments = &putId;
        parameters.namedArgumentCount = 1;
    }
    Variant result;
    ExcepInfo exception;
    uint32_t argumentError = 0;
    HRESULT status = m_dispatch->Invoke(member, Guid {}, LOCALE_SYSTEM_DEFAULT, flags, &parameters, put ? nullptr : &result,
        &exception, &argumentError);
    if (failed(status))
        throw errorFromCall(status, exception, u"");
    for (size_t index = 0; index < count; ++index) {
        if (arguments[index].isReference())
            arguments[index].deref() = fromVariant(targets[index]);
    }
    return fromVariant(result);
}

} // namespace plat::script
