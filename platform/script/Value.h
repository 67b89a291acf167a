// The interpreter's variant: every variable, argument and result is a Value. Scalars sit in
// the value itself; texts, objects and arrays are shared heap parts (a text is never changed
// after it is made; an array is copied one level deep when it is stored, and only the array a
// variable or field holds itself is ever changed, never one nested in another). A `Reference` value only
// lives in a procedure's parameter slot or an argument list and points at the caller's
// variable (by-reference passing); reading through it is `deref`.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::script {

class ScriptObject;
struct ArrayData;

// The language's type numbers, as VarType answers them.
enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
    Byte = 17,
    Array = 0x2000,
    Reference = 0x400C,
};

// The error code of a missing optional argument ("parameter not found").
inline constexpr int32_t missingArgumentCode = static_cast<int32_t>(0x80020004u);

class Value {
public:
    Value() { m_bits.integer = 0; }

    // Scalars are made inline: arithmetic makes one per operation.
    static Value null() { return Value(VarType::Null); }
    static Value integer(int16_t value) { return whole(VarType::Integer, value); }
    static Value longInteger(int32_t value) { return whole(VarType::Long, value); }
    static Value single(float value)
    {
        Value result(VarType::Single);
        result.m_bits.single = value;
        return result;
    }
    static Value real(double value) { return fraction(VarType::Double, value); }
    static Value boolean(bool value) { return whole(VarType::Boolean, value ? -1 : 0); }
    static Value byte(uint8_t value) { return whole(VarType::Byte, value); }
    static Value date(double days) { return fraction(VarType::Date, days); }
    // A Currency: a whole number of ten-thousandths (`units`), exact over its whole range.
    static Value currencyUnits(int64_t units)
    {
        Value result(VarType::Currency);
        result.m_bits.wide = units;
        return result;
    }
    // A Currency from a number already within range: rounded to four decimals, half to even.
    static Value currency(double value);
    static Value errorCode(int32_t code) { return whole(VarType::Error, code); }
    static Value missing() { return errorCode(missingArgumentCode); }
    static Value string(std::u16string text);
    static Value string(std::u16string_view text) { return string(std::u16string(text)); }
    static Value string(const char16_t* text) { return string(std::u16string(text)); }
    // A text of an odd number of bytes, as the byte functions make them (ChrB, LeftB ...):
    // `units` holds the bytes in pairs, low byte first, and its last unit the odd byte.
    static Value oddByteString(std::u16string units);
    static Value object(std::shared_ptr<ScriptObject> object);
    static Value nothing() { return object(nullptr); }
    static Value array(std::shared_ptr<ArrayData> array);
    static Value reference(Value* target)
    {
        Value result(VarType::Reference);
        result.m_bits.target = target;
        return result;
    }
    // The smallest integer type holding `value` (Integer, then Long), else a Double.
    static Value fromInteger(int64_t value);

    VarType type() const { return m_type; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isString() const { return m_type == VarType::String; }
    bool isObject() const { return m_type == VarType::Object; }
    bool isArray() const { return m_type == VarType::Array; }
    bool isReference() const { return m_type == VarType::Reference; }
    bool isMissing() const { return m_type == VarType::Error && m_bits.integer == missingArgumentCode; }
    bool isNothing() const { return m_type == VarType::Object && !m_heap; }
    // Integer, Long, Single, Double, Currency, Date, Byte (Boolean and Empty excluded).
    bool isNumber() const;

    int32_t integerBits() const { return m_bits.integer; } // Integer, Long, Byte, Boolean, Error
    double doubleBits() const { return m_bits.real; } // Double, Date
    int64_t currencyBits() const { return m_bits.wide; } // Currency: ten-thousandths
    float singleBits() const { return m_bits.single; }
    bool booleanBits() const { return m_bits.integer != 0; }
    // A text's characters (without the odd byte of a byte string).
    std::u16string_view text() const;
    // A text made by the byte functions whose byte count is odd; units() includes its last byte.
    bool hasOddByte() const { return m_type == VarType::String && m_bits.integer != 0; }
    std::u16string_view units() const;
    ScriptObject* objectPointer() const;
    std::shared_ptr<ScriptObject> sharedObject() const;
    ArrayData* arrayPointer() const;
    std::shared_ptr<ArrayData> sharedArray() const;
    Value* target() const { return m_bits.target; }

    // The value itself, or the one a reference points at.
    const Value& deref() const { return m_type == VarType::Reference ? *m_bits.target : *this; }
    Value& deref() { return m_type == VarType::Reference ? *m_bits.target : *this; }
    // Both values hold the same heap part (one text, object or array).
    bool sharesHeap(const Value& other) const { return m_heap == other.m_heap; }
    // Appends to a text that no other value holds; false (and nothing done) otherwise.
    bool appendText(std::u16string_view more);

    // A copy for storing in a variable, an element or a field: an array gets its own elements,
    // in which arrays nested in it are shared (no array is changed through the one it sits
    // in, so the copy of a nested array costs nothing until it is taken out into a variable).
    Value copyForAssignment() const;

private:
    explicit Value(VarType type)
        : m_type(type)
    {
        m_bits.integer = 0;
    }
    static Value whole(VarType type, int32_t value)
    {
        Value result(type);
        result.m_bits.integer = value;
        return result;
    }
    static Value fraction(VarType type, double value)
    {
        Value result(type);
        result.m_bits.real = value;
        return result;
    }

    VarType m_type = VarType::Empty;
    union {
        int32_t integer;
        double real;
        int64_t wide;
        float single;
        Value* target;
    } m_bits;
    std::shared_ptr<void> m_heap;
};

// An array of the language: dimensions with lower bounds (0 for script arrays) and counts,
// elements with the first index varying fastest.
struct ArrayData {
    ArrayData() = default;
    ArrayData(const ArrayData&) = default;
    ArrayData& operator=(const ArrayData&) = default;
    // Arrays held by this one alone are freed one after the other, not inside each other, so
    // that a chain of arrays in arrays of any length takes no stack.
    ~ArrayData();

    std::vector<int32_t> lowerBounds;
    std::vector<int32_t> counts;
    std::vector<Value> elements;
    bool fixed = false; // made by Dim a(n): ReDim refuses it
    int32_t locks = 0; // For Each over it or an element passed by reference

    // The element at the indices, or null when an index is out of range or the count differs.
    Value* element(std::span<const int32_t> indices);
    int32_t upperBound(size_t dimension) const { return lowerBounds[dimension] + counts[dimension] - 1; }
};

} // namespace plat::script
