#include "platform/com/Variant.h"

#include "platform/com/Dispatch.h"

namespace plat {

Variant::Variant(const Variant& other)
{
    *this = other;
}

Variant::Variant(Variant&& other) noexcept
    : m_type(other.m_type)
    , m_value(other.m_value)
{
    other.m_type = VT_EMPTY;
}

Variant& Variant::operator=(const Variant& other)
{
    if (this == &other)
        return *this;
    Variant copy;
    copy.m_type = other.m_type;
    copy.m_value = other.m_value;
    switch (other.m_type) {
    case VT_BSTR:
        copy.m_value.bstr = other.m_value.bstr ? bstrAllocate(other.m_value.bstr, bstrLength(other.m_value.bstr)) : nullptr;
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (other.m_value.unknown)
            other.m_value.unknown->AddRef();
        break;
    default:
        if ((other.m_type & VT_ARRAY) && !(other.m_type & VT_BYREF) && other.m_value.array)
            copy.m_value.array = new SafeArray(*other.m_value.array);
        break;
    }
    *this = std::move(copy);
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        clear();
        m_type = other.m_type;
        m_value = other.m_value;
        other.m_type = VT_EMPTY;
    }
    return *this;
}

Variant::Variant(int16_t value)
    : m_type(VT_I2)
{
    m_value.i2 = value;
}

Variant::Variant(int32_t value)
    : m_type(VT_I4)
{
    m_value.i4 = value;
}

Variant::Variant(float value)
    : m_type(VT_R4)
{
    m_value.r4 = value;
}

Variant::Variant(double value)
    : m_type(VT_R8)
{
    m_value.r8 = value;
}

Variant::Variant(bool value)
    : m_type(VT_BOOL)
{
    m_value.boolean = value ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(uint8_t value)
    : m_type(VT_UI1)
{
    m_value.ui1 = value;
}

Variant::Variant(std::u16string_view text)
    : m_type(VT_BSTR)
{
    m_value.bstr = bstrFromText(text);
}

Variant::Variant(const char16_t* text)
    : Variant(std::u16string_view(text ? text : u""))
{
}

Variant::Variant(IDispatch* object)
    : m_type(VT_DISPATCH)
{
    m_value.dispatch = object;
    if (object)
        object->AddRef();
}

Variant::Variant(IUnknown* object)
    : m_type(VT_UNKNOWN)
{
    m_value.unknown = object;
    if (object)
        object->AddRef();
}

Variant Variant::null()
{
    Variant result;
    result.m_type = VT_NULL;
    return result;
}

Variant Variant::fromUtf8(std::string_view text)
{
    return adoptBstr(bstrFromUtf8(text));
}

Variant Variant::currency(int64_t scaled)
{
    Variant result;
    result.m_type = VT_CY;
    result.m_value.cy = scaled;
    return result;
}

Variant Variant::date(double days)
{
    Variant result;
    result.m_type = VT_DATE;
    result.m_value.date = days;
    return result;
}

Variant Variant::error(HRESULT code)
{
    Variant result;
    result.m_type = VT_ERROR;
    result.m_value.error = code;
    return result;
}

Variant Variant::missing()
{
    return error(DISP_E_PARAMNOTFOUND);
}

Variant Variant::reference(Variant* target)
{
    Variant result;
    result.m_type = VT_BYREF | VT_VARIANT;
    result.m_value.target = target;
    return result;
}

Variant Variant::adoptBstr(BSTR text)
{
    Variant result;
    result.m_type = VT_BSTR;
    result.m_value.bstr = text;
    return result;
}

Variant Variant::adoptArray(SafeArray* array)
{
    Variant result;
    result.m_type = VT_ARRAY | VT_VARIANT;
    result.m_value.array = array;
    return result;
}

const Variant& Variant::dereferenced() const
{
    const Variant* current = this;
    // A reference chain is short in practice; the bound stops a cycle built by mistake.
    for (int depth = 0; depth < 64 && current->m_type == (VT_BYREF | VT_VARIANT) && current->m_value.target; ++depth)
        current = current->m_value.target;
    return *current;
}

Variant& Variant::dereferenced()
{
    return const_cast<Variant&>(static_cast<const Variant*>(this)->dereferenced());
}

void Variant::clear()
{
    switch (m_type) {
    case VT_BSTR:
        bstrFree(m_value.bstr);
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (m_value.unknown)
            m_value.unknown->Release();
        break;
    default:
        if ((m_type & VT_ARRAY) && !(m_type & VT_BYREF))
            delete m_value.array;
        break;
    }
    m_type = VT_EMPTY;
    m_value.cy = 0;
}

SafeArray* SafeArray::create(std::vector<Bound> bounds)
{
    size_t total = 1;
    for (const Bound& bound : bounds) {
        if (bound.count != 0 && total > maximumElements / bound.count)
            return nullptr;
        total *= bound.count;
    }
    if (bounds.empty() || total > maximumElements)
        return nullptr;
    auto* array = new SafeArray;
    array->m_bounds = std::move(bounds);
    array->m_elements.resize(total);
    return array;
}

SafeArray* SafeArray::createVector(uint32_t count)
{
    return create({ Bound { 0, count } });
}

Variant* SafeArray::element(const int32_t* indices, uint32_t count)
{
    if (count != m_bounds.size())
        return nullptr;
    size_t flat = 0;
    size_t stride = 1;
    for (uint32_t d = 0; d < count; ++d) {
        int64_t offset = int64_t(indices[d]) - m_bounds[d].lower;
        if (offset < 0 || offset >= int64_t(m_bounds[d].count))
            return nullptr;
        flat += size_t(offset) * stride;
        stride *= m_bounds[d].count;
    }
    return &m_elements[flat];
}

HRESULT SafeArray::resizeLast(uint32_t count)
{
    size_t inner = 1;
    for (size_t d = 0; d + 1 < m_bounds.size(); ++d)
        inner *= m_bounds[d].count;
    if (count != 0 && inner > maximumElements / count)
        return E_OUTOFMEMORY;
    // The last dimension varies slowest, so its elements are one contiguous tail.
    m_elements.resize(inner * count);
    m_bounds.back().count = count;
    return S_OK;
}

} // namespace plat
