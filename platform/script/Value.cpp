#include "platform/script/Value.h"

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptObject.h"

namespace plat::script {

Value Value::null()
{
    Value value;
    value.m_type = VarType::Null;
    return value;
}

Value Value::integer(int16_t number)
{
    Value value;
    value.m_type = VarType::Integer;
    value.m_bits.integer = number;
    return value;
}

Value Value::longInteger(int32_t number)
{
    Value value;
    value.m_type = VarType::Long;
    value.m_bits.integer = number;
    return value;
}

Value Value::single(float number)
{
    Value value;
    value.m_type = VarType::Single;
    value.m_bits.single = number;
    return value;
}

Value Value::real(double number)
{
    Value value;
    value.m_type = VarType::Double;
    value.m_bits.real = number;
    return value;
}

Value Value::boolean(bool flag)
{
    Value value;
    value.m_type = VarType::Boolean;
    value.m_bits.integer = flag ? -1 : 0;
    return value;
}

Value Value::byte(uint8_t number)
{
    Value value;
    value.m_type = VarType::Byte;
    value.m_bits.integer = number;
    return value;
}

Value Value::date(double days)
{
    Value value;
    value.m_type = VarType::Date;
    value.m_bits.real = days;
    return value;
}

Value Value::currency(double number)
{
    Value value;
    value.m_type = VarType::Currency;
    value.m_bits.real = number;
    return value;
}

Value Value::errorCode(int32_t code)
{
    Value value;
    value.m_type = VarType::Error;
    value.m_bits.integer = code;
    return value;
}

Value Value::string(std::u16string text)
{
    Value value;
    value.m_type = VarType::String;
    value.m_heap = std::make_shared<std::u16string>(std::move(text));
    return value;
}

Value Value::object(std::shared_ptr<ScriptObject> object)
{
    Value value;
    value.m_type = VarType::Object;
    value.m_heap = std::move(object);
    return value;
}

Value Value::array(std::shared_ptr<ArrayData> array)
{
    Value value;
    value.m_type = VarType::Array;
    value.m_heap = std::move(array);
    return value;
}

Value Value::reference(Value* target)
{
    Value value;
    value.m_type = VarType::Reference;
    value.m_bits.target = target;
    return value;
}

Value Value::fromInteger(int64_t number)
{
    if (number >= INT16_MIN && number <= INT16_MAX)
        return integer(static_cast<int16_t>(number));
    if (number >= INT32_MIN && number <= INT32_MAX)
        return longInteger(static_cast<int32_t>(number));
    return real(static_cast<double>(number));
}

bool Value::isNumber() const
{
    switch (m_type) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date:
    case VarType::Byte:
        return true;
    default:
        return false;
    }
}

std::u16string_view Value::text() const
{
    if (m_type != VarType::String)
        return {};
    return *static_cast<const std::u16string*>(m_heap.get());
}

ScriptObject* Value::objectPointer() const
{
    return m_type == VarType::Object ? static_cast<ScriptObject*>(m_heap.get()) : nullptr;
}

std::shared_ptr<ScriptObject> Value::sharedObject() const
{
    if (m_type != VarType::Object)
        return nullptr;
    return std::static_pointer_cast<ScriptObject>(m_heap);
}

ArrayData* Value::arrayPointer() const
{
    return m_type == VarType::Array ? static_cast<ArrayData*>(m_heap.get()) : nullptr;
}

std::shared_ptr<ArrayData> Value::sharedArray() const
{
    if (m_type != VarType::Array)
        return nullptr;
    return std::static_pointer_cast<ArrayData>(m_heap);
}

Value Value::copyForAssignment(int depth) const
{
    const Value& source = deref();
    if (source.m_type != VarType::Array)
        return source;
    if (depth >= maximumArrayNesting)
        throw ScriptError(OutOfStackSpace);
    auto copy = std::make_shared<ArrayData>(*source.arrayPointer());
    copy->fixed = false;
    copy->locks = 0;
    for (auto& element : copy->elements) {
        if (element.m_type == VarType::Array)
            element = element.copyForAssignment(depth + 1);
    }
    return array(std::move(copy));
}

Value* ArrayData::element(std::span<const int32_t> indices)
{
    if (indices.size() != counts.size())
        return nullptr;
    size_t flat = 0;
    size_t stride = 1;
    for (size_t dimension = 0; dimension < indices.size(); ++dimension) {
        int64_t offset = int64_t(indices[dimension]) - lowerBounds[dimension];
        if (offset < 0 || offset >= counts[dimension])
            return nullptr;
        flat += size_t(offset) * stride;
        stride *= size_t(counts[dimension]);
    }
    return &elements[flat];
}

} // namespace plat::script
