// Conversions (CStr, CInt ...), type tests (IsNumeric, TypeName ...), arrays (Array, UBound,
// LBound), number texts (FormatNumber, FormatCurrency, FormatPercent) and the boxes (MsgBox,
// InputBox).
#include "platform/script/Builtins.h"
#include "platform/script/DateTime.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat::script {

namespace {

Value requireNotNull(const Value& value)
{
    Value result = primitive(value);
    if (result.isNull())
        throw ScriptError(InvalidUseOfNull);
    return result;
}

Value cstrFunction(Interpreter&, std::span<Value> a) { return Value::string(toText(requireNotNull(a[0]))); }
Value cintFunction(Interpreter&, std::span<Value> a) { return Value::integer(toInteger(requireNotNull(a[0]))); }
Value clngFunction(Interpreter&, std::span<Value> a) { return Value::longInteger(toLong(requireNotNull(a[0]))); }
Value cdblFunction(Interpreter&, std::span<Value> a) { return Value::real(toDouble(requireNotNull(a[0]))); }
Value csngFunction(Interpreter&, std::span<Value> a) { return Value::single(toSingle(requireNotNull(a[0]))); }
Value cboolFunction(Interpreter&, std::span<Value> a) { return Value::boolean(toBoolean(requireNotNull(a[0]))); }
Value cbyteFunction(Interpreter&, std::span<Value> a)
{
    Value value = requireNotNull(a[0]);
    // True is all bits set: 255 as a Byte.
    if (value.type() == VarType::Boolean)
        return Value::byte(value.booleanBits() ? 255 : 0);
    return Value::byte(toByte(value));
}

Value ccurFunction(Interpreter&, std::span<Value> a)
{
    return Value::currencyUnits(toCurrencyUnits(requireNotNull(a[0])));
}

Value cdateFunction(Interpreter&, std::span<Value> a)
{
    double date = toDateNumber(requireNotNull(a[0]));
    if (!isValidDate(date))
        throw ScriptError(Overflow);
    return Value::date(date);
}

Value isNumericFunction(Interpreter&, std::span<Value> a)
{
    Value value = a[0];
    if (value.isObject()) {
        // An object counts by its default value; Nothing and objects without one are no numbers.
        if (value.isNothing())
            return Value::boolean(false);
        try {
            value = primitive(value);
        } catch (const ScriptError&) {
            return Value::boolean(false);
        }
    }
    switch (value.type()) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Byte:
    case VarType::Boolean:
        return Value::boolean(true);
    case VarType::String:
        return Value::boolean(parseNumber(value.text()).has_value());
    default:
        return Value::boolean(false);
    }
}

Value isEmptyFunction(Interpreter&, std::span<Value> a) { return Value::boolean(a[0].isEmpty()); }
Value isNullFunction(Interpreter&, std::span<Value> a) { return Value::boolean(a[0].isNull()); }
Value isObjectFunction(Interpreter&, std::span<Value> a) { return Value::boolean(a[0].isObject()); }
Value isArrayFunction(Interpreter&, std::span<Value> a) { return Value::boolean(a[0].isArray()); }

Value isDateFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].type() == VarType::Date)
        return Value::boolean(true);
    if (a[0].isString())
        return Value::boolean(parseDate(a[0].text()).has_value());
    return Value::boolean(false);
}

Value varTypeFunction(Interpreter&, std::span<Value> a)
{
    const Value& value = a[0];
    if (value.isArray())
        return Value::integer(int16_t(8192 + 12));
    if (value.isObject() && value.objectPointer()) {
        // An object with a default value reports that value's type.
        try {
            return Value::integer(int16_t(primitive(value).type()));
        } catch (const ScriptError&) {
            return Value::integer(int16_t(VarType::Object));
        }
    }
    return Value::integer(int16_t(value.type()));
}

Value typeNameFunction(Interpreter&, std::span<Value> a)
{
    const Value& value = a[0];
    switch (value.type()) {
    case VarType::Empty:
        return Value::string(u"Empty");
    case VarType::Null:
        return Value::string(u"Null");
    case VarType::Integer:
        return Value::string(u"Integer");
    case VarType::Long:
        return Value::string(u"Long");
    case VarType::Single:
        return Value::string(u"Single");
    case VarType::Double:
        return Value::string(u"Double");
    case VarType::Currency:
        return Value::string(u"Currency");
    case VarType::Date:
        return Value::string(u"Date");
    case VarType::String:
        return Value::string(u"String");
    case VarType::Boolean:
        return Value::string(u"Boolean");
    case VarType::Byte:
        return Value::string(u"Byte");
    case VarType::Error:
        return Value::string(u"Error");
    case VarType::Array:
        return Value::string(u"Variant()");
    case VarType::Object:
        if (!value.objectPointer())
            return Value::string(u"Nothing");
        return Value::string(value.objectPointer()->typeName());
    default:
        return Value::string(u"Unknown");
    }
}

Value arrayFunction(Interpreter& interpreter, std::span<Value> a)
{
    interpreter.checkArrayElements(a.size());
    auto array = std::make_shared<ArrayData>();
    array->lowerBounds.push_back(0);
    array->counts.push_back(int32_t(a.size()));
    for (const auto& element : a)
        array->elements.push_back(element.copyForAssignment());
    return Value::array(std::move(array));
}

Value boundOf(std::span<Value> a, bool upper)
{
    ArrayData* array = a[0].arrayPointer();
    if (!array)
        throw ScriptError(TypeMismatch);
    int32_t dimension = given(a, 1) ? toLong(a[1]) : 1;
    if (array->counts.empty()) // Dim a(): a dynamic array not yet sized
        throw ScriptError(SubscriptOutOfRange);
    if (dimension < 1 || size_t(dimension) > array->counts.size())
        throw ScriptError(SubscriptOutOfRange);
    size_t index = size_t(dimension - 1);
    return Value::longInteger(upper ? array->upperBound(index) : array->lowerBounds[index]);
}

Value uboundFunction(Interpreter&, std::span<Value> a) { return boundOf(a, true); }
Value lboundFunction(Interpreter&, std::span<Value> a) { return boundOf(a, false); }

Value msgBoxFunction(Interpreter& interpreter, std::span<Value> a)
{
    std::u16string text = a[0].isNull() ? std::u16string(u"Null") : toText(a[0]);
    int32_t buttons = given(a, 1) ? toLong(a[1]) : 0;
    std::u16string title = given(a, 2) ? toText(a[2]) : std::u16string(u"VBScript");
    int32_t answer = interpreter.host() ? interpreter.host()->showMessage(text, buttons, title) : 1;
    return Value::integer(int16_t(answer));
}

Value inputBoxFunction(Interpreter& interpreter, std::span<Value> a)
{
    std::u16string prompt = toText(a[0]);
    std::u16string title = given(a, 1) ? toText(a[1]) : std::u16string(u"VBScript");
    std::u16string defaultText = given(a, 2) ? toText(a[2]) : std::u16string();
    std::optional<std::u16string> answer;
    if (interpreter.host())
        answer = interpreter.host()->askInput(prompt, title, defaultText);
    return Value::string(answer.value_or(std::u16string()));
}

// FormatNumber, FormatCurrency and FormatPercent: the number with `digits` decimals (-1: two),
// a leading zero before the point unless `leadingZero` is 0, digits grouped by thousands unless
// `grouping` is 0, and a negative number in parentheses when `parentheses` is -1 (or, for
// currency, left to the default -2: the usual way of writing a negative amount).
enum class NumberStyle { Plain, Currency, Percent };

// `value` (not negative) with `digits` decimals, rounded half away from zero on its shortest
// decimal form (15 significant digits): 2.5 gives 3 and 1.005 gives 1.01, as page authors see it.
std::string roundedDecimal(double value, int32_t digits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string mantissa = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    int32_t pointAt = std::atoi(std::strchr(buffer, 'e') + 1) + 1; // digits before the point
    if (value == 0)
        pointAt = 1;
    int32_t kept = pointAt + digits;
    if (kept < 0) {
        mantissa = "0";
        pointAt = 1;
    } else if (kept < int32_t(mantissa.size())) {
        bool up = mantissa[size_t(kept)] >= '5';
        mantissa.resize(size_t(kept));
        for (int32_t index = kept - 1; up && index >= 0; --index) {
            up = mantissa[size_t(index)] == '9';
            mantissa[size_t(index)] = up ? '0' : char(mantissa[size_t(index)] + 1);
        }
        if (up) {
            mantissa.insert(mantissa.begin(), '1');
            ++pointAt;
        }
    }
    std::string whole = pointAt <= 0 ? "0" : mantissa.substr(0, size_t(std::min<int32_t>(pointAt, int32_t(mantissa.size()))));
    if (pointAt > int32_t(mantissa.size()))
        whole.append(size_t(pointAt) - mantissa.size(), '0');
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    std::string fraction = pointAt < 0 ? std::string(size_t(-pointAt), '0') : std::string();
    if (pointAt < int32_t(mantissa.size()))
        fraction += mantissa.substr(size_t(std::max<int32_t>(pointAt, 0)));
    fraction.resize(size_t(digits), '0');
    return digits > 0 ? whole + "." + fraction : whole;
}

// The same for a Currency's exact ten-thousandths (its magnitude).
std::string roundedCurrencyDecimal(uint64_t units, int32_t digits)
{
    uint64_t whole = units / 10000;
    std::string fraction = std::to_string(units % 10000);
    fraction.insert(0, 4 - fraction.size(), '0');
    if (digits < 4) {
        bool up = fraction[size_t(digits)] >= '5';
        fraction.resize(size_t(digits));
        for (int32_t index = digits - 1; up && index >= 0; --index) {
            up = fraction[size_t(index)] == '9';
            fraction[size_t(index)] = up ? '0' : char(fraction[size_t(index)] + 1);
        }
        if (up)
            ++whole;
    }
    fraction.resize(size_t(digits), '0');
    std::string text = std::to_string(whole);
    return digits > 0 ? text + "." + fraction : text;
}

Value formatStyled(std::span<Value> a, NumberStyle style)
{
    if (a[0].isNull())
        throw ScriptError(TypeMismatch);
    Value value = primitive(a[0]);
    double number = toDouble(value);
    bool exactCurrency = value.type() == VarType::Currency && style != NumberStyle::Percent;
    if (style == NumberStyle::Percent)
        number *= 100;
    int32_t digits = given(a, 1) ? toLong(a[1]) : -1;
    if (digits == -1)
        digits = 2;
    if (digits < 0 || digits > 30)
        throw ScriptError(InvalidProcedureCall);
    int32_t leadingZero = given(a, 2) ? toLong(a[2]) : -2;
    int32_t parenthesesChoice = given(a, 3) ? toLong(a[3]) : -2;
    bool parentheses = parenthesesChoice == -1 || (style == NumberStyle::Currency && parenthesesChoice == -2);
    bool grouping = !given(a, 4) || toLong(a[4]) != 0;
    bool negative = number < 0;
    std::string text;
    if (exactCurrency) {
        int64_t units = value.currencyBits();
        text = roundedCurrencyDecimal(units < 0 ? uint64_t(0) - uint64_t(units) : uint64_t(units), digits);
    } else {
        text = roundedDecimal(std::fabs(number), digits);
    }
    if (text.find_first_not_of("0.") == std::string::npos)
        negative = false;
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point);
    if (grouping) {
        std::string grouped;
        for (size_t index = 0; index < whole.size(); ++index) {
            if (index > 0 && (whole.size() - index) % 3 == 0)
                grouped.push_back(',');
            grouped.push_back(whole[index]);
        }
        whole = std::move(grouped);
    }
    if (whole == "0" && leadingZero == 0 && !fraction.empty())
        whole.clear();
    text = whole + fraction;
    if (style == NumberStyle::Currency)
        text = "$" + text;
    else if (style == NumberStyle::Percent)
        text += "%";
    if (negative)
        text = parentheses ? "(" + text + ")" : "-" + text;
    return Value::string(toUtf16(text));
}

Value formatNumberFunction(Interpreter&, std::span<Value> a) { return formatStyled(a, NumberStyle::Plain); }
Value formatCurrencyFunction(Interpreter&, std::span<Value> a) { return formatStyled(a, NumberStyle::Currency); }
Value formatPercentFunction(Interpreter&, std::span<Value> a) { return formatStyled(a, NumberStyle::Percent); }

constexpr Builtin s_builtins[] = {
    { u"cstr", 1, 1, cstrFunction },
    { u"cint", 1, 1, cintFunction },
    { u"clng", 1, 1, clngFunction },
    { u"cdbl", 1, 1, cdblFunction },
    { u"csng", 1, 1, csngFunction },
    { u"cbool", 1, 1, cboolFunction },
    { u"cbyte", 1, 1, cbyteFunction },
    { u"ccur", 1, 1, ccurFunction },
    { u"cdate", 1, 1, cdateFunction },
    { u"isnumeric", 1, 1, isNumericFunction },
    { u"isempty", 1, 1, isEmptyFunction },
    { u"isnull", 1, 1, isNullFunction },
    { u"isobject", 1, 1, isObjectFunction },
    { u"isarray", 1, 1, isArrayFunction },
    { u"isdate", 1, 1, isDateFunction },
    { u"vartype", 1, 1, varTypeFunction },
    { u"typename", 1, 1, typeNameFunction },
    { u"array", 0, anyNumberOfArguments, arrayFunction },
    { u"ubound", 1, 2, uboundFunction },
    { u"lbound", 1, 2, lboundFunction },
    { u"msgbox", 1, 5, msgBoxFunction },
    { u"inputbox", 1, 7, inputBoxFunction },
    { u"formatnumber", 1, 5, formatNumberFunction },
    { u"formatcurrency", 1, 5, formatCurrencyFunction },
    { u"formatpercent", 1, 5, formatPercentFunction },
};

} // namespace

std::span<const Builtin> conversionBuiltins() { return s_builtins; }

} // namespace plat::script
