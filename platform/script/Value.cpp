#include "platform/script/Value.h"

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptObject.h"

#include <cmath>

namespace plat::script {

Value Value::string(std::u16string text)
{
    Value value;
    value.m_type = VarType::String;
    value.m_heap = std::make_shared<std::u16string>(std::move(text));
    return value;
}

Value Value::oddByteString(std::u16string units)
{
    Value value = string(std::move(units));
    value.m_bits.integer = 1;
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

Value Value::currency(double value) { return currencyUnits(static_cast<int64_t>(std::nearbyint(value * 10000.0))); }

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

std::u16string_view Value::units() const
{
    if (m_type != VarType::String)
        return {};
    return *static_cast<const std::u16string*>(m_heap.get());
}

std::u16string_view Value::text() const
{
    std::u16string_view view = units();
    if (m_bits.integer != 0 && !view.empty())
        view.remove_suffix(1);
    return view;
}

bool Value::appendText(std::u16string_view more)
{
    if (m_type != VarType::String || m_bits.integer != 0 || m_heap.use_count() != 1)
        return false;
    static_cast<std::u16string*>(m_heap.get())->append(more);
    return true;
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

Value Value::copyForAssignment() const
{
    const Value& source = deref();
    if (source.m_type != VarType::Array)
        return source;
    // The elements are copied as values: nested arrays are shared with the original, which is
    // sound because an array is only ever changed through the variable that holds it (Dim,
    // ReDim, Erase, a(i) = x), never through the array it sits in.
    auto copy = std::make_shared<ArrayData>(*source.arrayPointer());
    copy->fixed = false;
    copy->locks = 0;
    return array(std::move(copy));
}

ArrayData::~ArrayData()
{
    // The nested arrays this one alone holds are taken out and freed here in turn, each after
    // its own nested ones were taken out of it.
    std::vector<std::shared_ptr<ArrayData>> owned;
    auto takeNested = [&](ArrayData& array) {
        for (auto& element : array.elements) {
            if (!element.isArray())
                continue;
            std::shared_ptr<ArrayData> nested = element.sharedArray();
            element = Value();
            if (nested && nested.use_count() == 1)
                owned.push_back(std::move(nested));
        }
    };
    takeNested(*this);
    while (!owned.empty()) {
        std::shared_ptr<ArrayData> next = std::move(owned.back());
        owned.pop_back();
        takeNested(*next);
    }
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
