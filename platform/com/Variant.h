// Automation values: a tagged union of the types scripts and dispatch calls exchange.
// `Variant` owns what it holds (texts are copied, interfaces AddRef'ed, arrays deep-copied);
// a by-reference variant (VT_BYREF | VT_VARIANT) points at a variant owned elsewhere.
// `convert` performs the platform's type coercions (see VariantConvert.cpp).
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/HResult.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

struct IUnknown;
struct IDispatch;
class SafeArray;

using VarType = uint16_t;

constexpr VarType VT_EMPTY = 0;
constexpr VarType VT_NULL = 1;
constexpr VarType VT_I2 = 2;
constexpr VarType VT_I4 = 3;
constexpr VarType VT_R4 = 4;
constexpr VarType VT_R8 = 5;
constexpr VarType VT_CY = 6;
constexpr VarType VT_DATE = 7;
constexpr VarType VT_BSTR = 8;
constexpr VarType VT_DISPATCH = 9;
constexpr VarType VT_ERROR = 10;
constexpr VarType VT_BOOL = 11;
constexpr VarType VT_VARIANT = 12;
constexpr VarType VT_UNKNOWN = 13;
constexpr VarType VT_UI1 = 17;
constexpr VarType VT_ARRAY = 0x2000;
constexpr VarType VT_BYREF = 0x4000;
constexpr VarType VT_TYPEMASK = 0x0FFF;

// Automation booleans: true is all bits set.
constexpr int16_t VARIANT_TRUE = -1;
constexpr int16_t VARIANT_FALSE = 0;

// Flags of `Variant::convert`.
constexpr uint16_t VARIANT_NOVALUEPROP = 0x01; // do not fetch an object's default value
constexpr uint16_t VARIANT_ALPHABOOL = 0x02; // booleans to text as "True"/"False", not "-1"/"0"

// Currency: a 64-bit integer scaled by 10000.
constexpr int64_t currencyScale = 10000;

class Variant {
public:
    Variant() = default;
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() { clear(); }

    // Typed constructors: int16_t -> VT_I2, int32_t -> VT_I4, float -> VT_R4, double -> VT_R8,
    // bool -> VT_BOOL, uint8_t -> VT_UI1, texts -> VT_BSTR, interfaces -> VT_DISPATCH/VT_UNKNOWN.
    Variant(int16_t value);
    Variant(int32_t value);
    Variant(float value);
    Variant(double value);
    Variant(bool value);
    Variant(uint8_t value);
    Variant(std::u16string_view text);
    Variant(const char16_t* text);
    Variant(IDispatch* object);
    Variant(IUnknown* object);
    // An 8-bit text would silently become a boolean: say fromUtf8 (or build a BSTR) instead.
    Variant(const char*) = delete;

    static Variant null();
    static Variant fromUtf8(std::string_view text);
    static Variant currency(int64_t scaled);
    static Variant date(double days);
    static Variant error(HRESULT code);
    // A missing optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND.
    static Variant missing();
    static Variant reference(Variant* target);
    // Takes over `text`.
    static Variant adoptBstr(BSTR text);
    // Takes over `array` (VT_ARRAY | VT_VARIANT).
    static Variant adoptArray(SafeArray* array);

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VT_EMPTY; }
    bool isNull() const { return m_type == VT_NULL; }
    bool isReference() const { return (m_type & VT_BYREF) != 0; }
    bool isArray() const { return (m_type & VT_ARRAY) != 0; }
    bool isMissing() const { return m_type == VT_ERROR && m_value.error == DISP_E_PARAMNOTFOUND; }

    // The variant itself, or the one a by-reference variant points at (followed to the end).
    const Variant& dereferenced() const;
    Variant& dereferenced();

    int16_t i2() const { return m_value.i2; }
    int32_t i4() const { return m_value.i4; }
    float r4() const { return m_value.r4; }
    double r8() const { return m_value.r8; }
    int64_t cy() const { return m_value.cy; }
    double dateValue() const { return m_value.date; }
    BSTR bstr() const { return m_value.bstr; }
    std::u16string_view text() const { return bstrView(m_type == VT_BSTR ? m_value.bstr : nullptr); }
    IDispatch* dispatch() const { return m_value.dispatch; }
    IUnknown* unknown() const { return m_value.unknown; }
    HRESULT errorCode() const { return m_value.error; }
    int16_t boolValue() const { return m_value.boolean; }
    uint8_t ui1() const { return m_value.ui1; }
    Variant* target() const { return m_value.target; }
    SafeArray* array() const { return m_value.array; }

    // Releases what the variant holds; it becomes VT_EMPTY.
    void clear();

    // Converts `source` (followed through references) to `type` into `destination`. Errors:
    // DISP_E_TYPEMISMATCH (no conversion, unreadable text, Null to a value), DISP_E_OVERFLOW
    // (out of range), DISP_E_BADVARTYPE (unknown type). `destination` may be `source`.
    static HRESULT convert(Variant& destination, const Variant& source, VarType type, uint16_t flags = 0);
    HRESULT changeType(VarType type, uint16_t flags = 0) { return convert(*this, *this, type, flags); }

private:
    VarType m_type = VT_EMPTY;
    union Value {
        int16_t i2;
        int32_t i4;
        float r4;
        double r8;
        int64_t cy;
        double date;
        BSTR bstr;
        IDispatch* dispatch;
        IUnknown* unknown;
        HRESULT error;
        int16_t boolean;
        uint8_t ui1;
        Variant* target;
        SafeArray* array;
    } m_value { .cy = 0 };
};

// A rectangular array of variants with per-dimension lower bounds (VT_ARRAY | VT_VARIANT).
// Elements are stored with the first index varying fastest.
class SafeArray {
public:
    struct Bound {
        int32_t lower = 0;
        uint32_t count = 0;
    };

    // Null when a count is zero-sized beyond reason: more than `maximumElements` elements.
    static SafeArray* create(std::vector<Bound> bounds);
    // A one-dimensional array of `count` elements from index 0.
    static SafeArray* createVector(uint32_t count);
    static constexpr size_t maximumElements = size_t(1) << 26;

    uint32_t dimensions() const { return uint32_t(m_bounds.size()); }
    const Bound& bound(uint32_t dimension) const { return m_bounds[dimension]; }
    int32_t lowerBound(uint32_t dimension) const { return m_bounds[dimension].lower; }
    int32_t upperBound(uint32_t dimension) const { return m_bounds[dimension].lower + int32_t(m_bounds[dimension].count) - 1; }
    size_t elementCount() const { return m_elements.size(); }

    // The element at the given indices (one per dimension); null when out of range.
    Variant* element(const int32_t* indices, uint32_t count);
    Variant& at(size_t flatIndex) { return m_elements[flatIndex]; }
    const Variant& at(size_t flatIndex) const { return m_elements[flatIndex]; }

    // Changes the last dimension's count keeping the elements that still fit (ReDim Preserve).
    HRESULT resizeLast(uint32_t count);

private:
    SafeArray() = default;
    std::vector<Bound> m_bounds;
    std::vector<Variant> m_elements;
};

} // namespace plat
