#include "platform/com/DispatchTable.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace plat;

namespace {

// "TYPE:value" for comparing conversion results in one assertion.
std::string describe(const Variant& value)
{
    switch (value.type()) {
    case VT_EMPTY:
        return "EMPTY";
    case VT_NULL:
        return "NULL";
    case VT_I2:
        return "I2:" + std::to_string(value.i2());
    case VT_I4:
        return "I4:" + std::to_string(value.i4());
    case VT_UI1:
        return "UI1:" + std::to_string(value.ui1());
    case VT_R4:
        return "R4:" + std::to_string(value.r4());
    case VT_R8:
        return "R8:" + std::to_string(value.r8());
    case VT_CY:
        return "CY:" + std::to_string(value.cy());
    case VT_DATE:
        return "DATE:" + std::to_string(value.dateValue());
    case VT_BOOL:
        return "BOOL:" + std::to_string(value.boolValue());
    case VT_BSTR:
        return "BSTR:" + bstrToUtf8(value.bstr());
    case VT_ERROR:
        return "ERROR:" + std::to_string(value.errorCode());
    default:
        return "TYPE" + std::to_string(value.type());
    }
}

struct ConversionCase {
    const char* name;
    Variant source;
    VarType type;
    uint16_t flags;
    HRESULT status;
    std::string expected; // describe() of the result; unused when the conversion fails
};

} // namespace

TEST(Variant, ConversionTable)
{
    const ConversionCase cases[] = {
        { "int to text", Variant(int32_t(123)), VT_BSTR, 0, S_OK, "BSTR:123" },
        { "negative short to text", Variant(int16_t(-7)), VT_BSTR, 0, S_OK, "BSTR:-7" },
        { "tenth to text", Variant(0.1), VT_BSTR, 0, S_OK, "BSTR:0.1" },
        { "large real to text", Variant(1e20), VT_BSTR, 0, S_OK, "BSTR:1E+20" },
        { "small real to text", Variant(1.5e-7), VT_BSTR, 0, S_OK, "BSTR:1.5E-07" },
        { "fifteen digits", Variant(123456789012345.0), VT_BSTR, 0, S_OK, "BSTR:123456789012345" },
        { "third", Variant(1.0 / 3.0), VT_BSTR, 0, S_OK, "BSTR:0.333333333333333" },
        { "single to text", Variant(0.1f), VT_BSTR, 0, S_OK, "BSTR:0.1" },
        { "true to text", Variant(true), VT_BSTR, 0, S_OK, "BSTR:-1" },
        { "true to word", Variant(true), VT_BSTR, VARIANT_ALPHABOOL, S_OK, "BSTR:True" },
        { "false to word", Variant(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, "BSTR:False" },
        { "currency to text", Variant::currency(12345), VT_BSTR, 0, S_OK, "BSTR:1.2345" },
        { "whole currency", Variant::currency(-30000), VT_BSTR, 0, S_OK, "BSTR:-3" },
        { "midnight", Variant::date(0), VT_BSTR, 0, S_OK, "BSTR:12:00:00 AM" },
        { "new year noon", Variant::date(36526.5), VT_BSTR, 0, S_OK, "BSTR:1/1/2000 12:00:00 PM" },
        { "spaced text to short", Variant(u" 42 "), VT_I2, 0, S_OK, "I2:42" },
        { "thousands", Variant(u"1,000"), VT_I4, 0, S_OK, "I4:1000" },
        { "hex", Variant(u"&HFF"), VT_I4, 0, S_OK, "I4:255" },
        { "16-bit hex", Variant(u"&HFFFF"), VT_I2, 0, S_OK, "I2:-1" },
        { "octal", Variant(u"&O17"), VT_I4, 0, S_OK, "I4:15" },
        { "half to even down", Variant(u"2.5"), VT_I2, 0, S_OK, "I2:2" },
        { "half to even up", Variant(u"3.5"), VT_I2, 0, S_OK, "I2:4" },
        { "exponent text", Variant(u"1e3"), VT_I4, 0, S_OK, "I4:1000" },
        { "text to real", Variant(u"-2.25"), VT_R8, 0, S_OK, "R8:-2.250000" },
        { "word text", Variant(u"abc"), VT_I4, 0, DISP_E_TYPEMISMATCH, "" },
        { "empty text", Variant(u""), VT_I4, 0, DISP_E_TYPEMISMATCH, "" },
        { "trailing junk", Variant(u"12x"), VT_I4, 0, DISP_E_TYPEMISMATCH, "" },
        { "short overflow", Variant(u"40000"), VT_I2, 0, DISP_E_OVERFLOW, "" },
        { "real to int even", Variant(2.5), VT_I4, 0, S_OK, "I4:2" },
        { "negative half", Variant(-2.5), VT_I4, 0, S_OK, "I4:-2" },
        { "rounds past range", Variant(32767.5), VT_I2, 0, DISP_E_OVERFLOW, "" },
        { "long overflow", Variant(1e10), VT_I4, 0, DISP_E_OVERFLOW, "" },
        { "nan overflow", Variant(std::nan("")), VT_I4, 0, DISP_E_OVERFLOW, "" },
        { "byte overflow", Variant(int32_t(256)), VT_UI1, 0, DISP_E_OVERFLOW, "" },
        { "negative byte", Variant(int32_t(-1)), VT_UI1, 0, DISP_E_OVERFLOW, "" },
        { "byte", Variant(int32_t(255)), VT_UI1, 0, S_OK, "UI1:255" },
        { "single overflow", Variant(1e300), VT_R4, 0, DISP_E_OVERFLOW, "" },
        { "empty to long", Variant(), VT_I4, 0, S_OK, "I4:0" },
        { "empty to text", Variant(), VT_BSTR, 0, S_OK, "BSTR:" },
        { "empty to bool", Variant(), VT_BOOL, 0, S_OK, "BOOL:0" },
        { "null to long", Variant::null(), VT_I4, 0, DISP_E_TYPEMISMATCH, "" },
        { "null to text", Variant::null(), VT_BSTR, 0, DISP_E_TYPEMISMATCH, "" },
        { "null to null", Variant::null(), VT_NULL, 0, S_OK, "NULL" },
        { "text true", Variant(u"True"), VT_BOOL, 0, S_OK, "BOOL:-1" },
        { "text false", Variant(u" false"), VT_BOOL, 0, S_OK, "BOOL:0" },
        { "text zero", Variant(u"0"), VT_BOOL, 0, S_OK, "BOOL:0" },
        { "text yes", Variant(u"yes"), VT_BOOL, 0, DISP_E_TYPEMISMATCH, "" },
        { "long to bool", Variant(int32_t(5)), VT_BOOL, 0, S_OK, "BOOL:-1" },
        { "bool to short", Variant(true), VT_I2, 0, S_OK, "I2:-1" },
        { "real to currency", Variant(1.5), VT_CY, 0, S_OK, "CY:15000" },
        { "currency half even", Variant::currency(25000), VT_I4, 0, S_OK, "I4:2" },
        { "currency half odd", Variant::currency(35000), VT_I4, 0, S_OK, "I4:4" },
        { "long to date", Variant(int32_t(2)), VT_DATE, 0, S_OK, "DATE:2.000000" },
        { "text date", Variant(u"1/1/2000"), VT_DATE, 0, S_OK, "DATE:36526.000000" },
        { "text date and time", Variant(u" 1/1/2000 6:00 PM "), VT_DATE, 0, S_OK, "DATE:36526.750000" },
        { "iso date", Variant(u"2000-01-02"), VT_DATE, 0, S_OK, "DATE:36527.000000" },
        { "time only", Variant(u"12:00:00 AM"), VT_DATE, 0, S_OK, "DATE:0.000000" },
        { "two-digit year", Variant(u"12/30/99"), VT_DATE, 0, S_OK, "DATE:36524.000000" },
        { "no such day", Variant(u"2/30/2000"), VT_DATE, 0, DISP_E_TYPEMISMATCH, "" },
        { "not a date", Variant(u"tomorrow"), VT_DATE, 0, DISP_E_TYPEMISMATCH, "" },
        { "number text to date", Variant(u"2.5"), VT_DATE, 0, S_OK, "DATE:2.500000" },
        { "error to long", Variant::error(E_FAIL), VT_I4, 0, DISP_E_TYPEMISMATCH, "" },
        { "long to error", Variant(int32_t(-5)), VT_ERROR, 0, S_OK, "ERROR:-5" },
        { "unknown type", Variant(int32_t(1)), VarType(99), 0, DISP_E_BADVARTYPE, "" },
        { "to empty", Variant(int32_t(1)), VT_EMPTY, 0, S_OK, "EMPTY" },
    };
    for (const ConversionCase& test : cases) {
        Variant result;
        HRESULT status = Variant::convert(result, test.source, test.type, test.flags);
        EXPECT_EQ(status, test.status) << test.name;
        if (succeeded(test.status)) {
            EXPECT_EQ(describe(result), test.expected) << test.name;
        } else {
            EXPECT_TRUE(result.isEmpty()) << test.name; // a failed conversion leaves the destination alone
        }
    }
}

TEST(Variant, ConversionFollowsReferences)
{
    Variant target(u"17");
    Variant reference = Variant::reference(&target);
    EXPECT_TRUE(reference.isReference());
    Variant result;
    ASSERT_EQ(Variant::convert(result, reference, VT_I2), S_OK);
    EXPECT_EQ(describe(result), "I2:17");
    // Writing through the reference reaches the target.
    reference.dereferenced() = Variant(int32_t(5));
    EXPECT_EQ(describe(target), "I4:5");
    // Converting in place replaces the reference by a value and leaves the target alone.
    ASSERT_EQ(reference.changeType(VT_BSTR), S_OK);
    EXPECT_EQ(describe(reference), "BSTR:5");
    EXPECT_EQ(describe(target), "I4:5");
}

TEST(Variant, CopiesOwnTheirValues)
{
    Variant text(u"hello");
    Variant copy = text;
    EXPECT_NE(copy.bstr(), text.bstr());
    text.clear();
    EXPECT_EQ(describe(copy), "BSTR:hello");

    SafeArray* array = SafeArray::createVector(3);
    ASSERT_NE(array, nullptr);
    array->at(1) = Variant(int32_t(9));
    Variant arrayValue = Variant::adoptArray(array);
    Variant arrayCopy = arrayValue;
    arrayCopy.array()->at(1) = Variant(int32_t(10));
    EXPECT_EQ(describe(arrayValue.array()->at(1)), "I4:9");
    EXPECT_EQ(arrayCopy.type(), VT_ARRAY | VT_VARIANT);
}

TEST(Variant, SafeArrayBoundsAndResize)
{
    SafeArray* array = SafeArray::create({ { 1, 2 }, { -1, 3 } });
    ASSERT_NE(array, nullptr);
    Variant holder = Variant::adoptArray(array);
    EXPECT_EQ(array->dimensions(), 2u);
    EXPECT_EQ(array->upperBound(0), 2);
    EXPECT_EQ(array->lowerBound(1), -1);
    EXPECT_EQ(array->upperBound(1), 1);
    int32_t inside[] = { 2, 1 };
    int32_t outside[] = { 3, 0 };
    ASSERT_NE(array->element(inside, 2), nullptr);
    EXPECT_EQ(array->element(outside, 2), nullptr);
    EXPECT_EQ(array->element(inside, 1), nullptr);
    *array->element(inside, 2) = Variant(int32_t(42));
    ASSERT_EQ(array->resizeLast(4), S_OK);
    EXPECT_EQ(describe(*array->element(inside, 2)), "I4:42"); // preserved
    EXPECT_EQ(array->elementCount(), 8u);
    EXPECT_EQ(SafeArray::create({ { 0, 0x10000 }, { 0, 0x10000 } }), nullptr); // refused, not allocated
    SafeArray* empty = SafeArray::createVector(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->upperBound(0), -1);
    delete empty;
}

namespace {

// An object whose default property answers 7.
class DefaultValueObject : public DispatchObject<> {
public:
    DefaultValueObject()
    {
        m_dispatchTable.property(u"Value", DISPID_VALUE, [](DispatchCall& call) {
            call.setResult(Variant(int32_t(7)));
            return S_OK;
        });
    }
};

} // namespace

TEST(Variant, ObjectsConvertThroughTheirDefaultValue)
{
    auto object = makeObject<DefaultValueObject>();
    Variant value(static_cast<IDispatch*>(object.get()));
    Variant result;
    ASSERT_EQ(Variant::convert(result, value, VT_BSTR), S_OK);
    EXPECT_EQ(describe(result), "BSTR:7");
    EXPECT_EQ(Variant::convert(result, value, VT_I4, VARIANT_NOVALUEPROP), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(Variant::convert(result, value, VT_UNKNOWN), S_OK);
    EXPECT_EQ(result.type(), VT_UNKNOWN);
    EXPECT_NE(result.unknown(), nullptr);
}
