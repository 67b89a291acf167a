#include "platform/script/ValueOps.h"

#include "platform/script/ByteText.h"
#include "platform/script/DateTime.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/ScriptText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plat::script {

Value primitive(const Value& value)
{
    const Value& source = value.deref();
    if (source.type() != VarType::Object)
        return source;
    ScriptObject* object = source.objectPointer();
    if (!object)
        throw ScriptError(ObjectVariableNotSet);
    Value result = object->invoke(defaultMemberId, InvokeGet | InvokeMethod, {});
    if (result.isObject())
        throw ScriptError(ObjectDoesNotSupportMember);
    return result.deref();
}

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode rounds half to even
}

Value currencyValue(double number)
{
    // 2^63 ten-thousandths: the first number past the range (the double nearest the largest
    // Currency rounds to it).
    if (!(std::fabs(number * 10000.0) < 9223372036854775808.0))
        throw ScriptError(Overflow);
    return Value::currency(number);
}

double currencyToDouble(int64_t units) { return double(units) / 10000.0; }

namespace {

// The exact ten-thousandths of a plain decimal text ("-$1,234.56789" rounds half to even);
// nothing for texts of other forms (exponents, hexadecimal) or past the range.
std::optional<int64_t> exactCurrencyText(std::u16string_view input)
{
    auto text = trimSpaces(input);
    size_t index = 0;
    bool negative = false;
    if (index < text.size() && (text[index] == u'+' || text[index] == u'-'))
        negative = text[index++] == u'-';
    if (index < text.size() && text[index] == u'$')
        ++index;
    unsigned __int128 units = 0;
    auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    size_t digits = 0;
    for (; index < text.size() && (isDigit(index) || text[index] == u','); ++index) {
        if (text[index] == u',')
            continue;
        units = units * 10 + unsigned(text[index] - u'0');
        if (units > (unsigned __int128)(uint64_t(1) << 63))
            return std::nullopt;
        ++digits;
    }
    int fractionDigits = 0;
    int rounding = 0; // the dropped digits: 0 none, 1 below half, 2 half, 3 above half
    if (index < text.size() && text[index] == u'.') {
        for (++index; isDigit(index); ++index, ++digits) {
            unsigned digit = unsigned(text[index] - u'0');
            if (fractionDigits < 4) {
                units = units * 10 + digit;
                ++fractionDigits;
            } else if (fractionDigits == 4) {
                rounding = digit > 5 ? 3 : (digit == 5 ? 2 : (digit ? 1 : 0));
                ++fractionDigits;
            } else if (digit && rounding != 3) {
                rounding = rounding == 2 ? 3 : 1;
            }
        }
    }
    if (digits == 0 || index != text.size())
        return std::nullopt;
    for (; fractionDigits < 4; ++fractionDigits)
        units *= 10;
    if (rounding == 3 || (rounding == 2 && (units & 1)))
        ++units;
    if (units > (unsigned __int128)(uint64_t(1) << 63) - (negative ? 0 : 1))
        return std::nullopt;
    return negative ? int64_t(-units) : int64_t(units);
}

} // namespace

int64_t toCurrencyUnits(const Value& input)
{
    const Value& value = input.deref();
    switch (value.type()) {
    case VarType::Currency:
        return value.currencyBits();
    case VarType::Empty:
        return 0;
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Boolean:
        return int64_t(value.integerBits()) * 10000;
    case VarType::String:
        if (auto units = exactCurrencyText(value.text())) {
            if (parseNumber(value.text()))
                return *units;
        }
        return currencyValue(toDouble(value)).currencyBits();
    case VarType::Object:
        return toCurrencyUnits(primitive(value));
    default:
        return currencyValue(toDouble(value)).currencyBits();
    }
}

std::u16string currencyText(int64_t units)
{
    uint64_t magnitude = units < 0 ? uint64_t(0) - uint64_t(units) : uint64_t(units);
    std::string text = std::to_string(magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (fraction) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%04u", unsigned(fraction));
        std::string part = digits;
        part.erase(part.find_last_not_of('0') + 1);
        text += part;
    }
    if (units < 0)
        text.insert(text.begin(), '-');
    return toUtf16(text);
}

double numberOfText(std::u16string_view text)
{
    auto number = parseNumber(text);
    if (!number)
        throw ScriptError(isNumberOutOfRange(text) ? Overflow : TypeMismatch);
    return *number;
}

double toDouble(const Value& input)
{
    const Value& value = input.deref();
    switch (value.type()) {
    case VarType::Empty:
        return 0;
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Boolean:
        return value.integerBits();
    case VarType::Single:
        return value.singleBits();
    case VarType::Double:
    case VarType::Date:
        return value.doubleBits();
    case VarType::Currency:
        return currencyToDouble(value.currencyBits());
    case VarType::String:
        return numberOfText(value.text());
    case VarType::Null:
        throw ScriptError(InvalidUseOfNull);
    case VarType::Object:
        return toDouble(primitive(value));
    default:
        throw ScriptError(TypeMismatch);
    }
}

float toSingle(const Value& value)
{
    double number = toDouble(value);
    if (std::isfinite(number) && std::fabs(number) > 3.402823466e38)
        throw ScriptError(Overflow);
    return static_cast<float>(number);
}

int32_t toLong(const Value& input)
{
    const Value& value = input.deref();
    switch (value.type()) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
    case VarType::Boolean:
        return value.integerBits();
    case VarType::Empty:
        return 0;
    default:
        break;
    }
    double rounded = roundHalfEven(toDouble(value));
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        throw ScriptError(Overflow);
    return static_cast<int32_t>(rounded);
}

int16_t toInteger(const Value& value)
{
    int32_t number = toLong(value);
    if (number < INT16_MIN || number > INT16_MAX)
        throw ScriptError(Overflow);
    return static_cast<int16_t>(number);
}

uint8_t toByte(const Value& value)
{
    int32_t number = toLong(value);
    if (number < 0 || number > 255)
        throw ScriptError(Overflow);
    return static_cast<uint8_t>(number);
}

std::optional<bool> booleanText(std::u16string_view input)
{
    // "True" and "False", and the forms "#TRUE#" and "#FALSE#" that Boolean values are stored as.
    auto text = trimSpaces(input);
    if (equalsFolded(text, u"true") || equalsFolded(text, u"#true#"))
        return true;
    if (equalsFolded(text, u"false") || equalsFolded(text, u"#false#"))
        return false;
    return std::nullopt;
}

bool toBoolean(const Value& input)
{
    const Value& value = input.deref();
    switch (value.type()) {
    case VarType::Boolean:
        return value.booleanBits();
    case VarType::String: {
        auto text = trimSpaces(value.text());
        if (auto flag = booleanText(text))
            return *flag;
        return numberOfText(text) != 0;
    }
    default:
        return toDouble(value) != 0;
    }
}

bool isTrue(const Value& input)
{
    const Value& value = input.deref();
    if (value.isNull())
        return false;
    return toBoolean(value);
}

std::u16string toText(const Value& input)
{
    const Value& value = input.deref();
    switch (value.type()) {
    case VarType::Empty:
        return {};
    case VarType::String:
        return std::u16string(value.text());
    case VarType::Boolean:
        return value.booleanBits() ? u"True" : u"False";
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
        return toUtf16(std::to_string(value.integerBits()));
    case VarType::Single:
        return formatDouble(value.singleBits(), 7);
    case VarType::Double:
        return formatDouble(value.doubleBits(), 15);
    case VarType::Currency:
        return currencyText(value.currencyBits());
    case VarType::Date:
        return formatDate(value.doubleBits());
    case VarType::Null:
        throw ScriptError(InvalidUseOfNull);
    case VarType::Object:
        return toText(primitive(value));
    default:
        throw ScriptError(TypeMismatch);
    }
}

Value asText(const Value& input)
{
    const Value& value = input.deref();
    return value.isString() ? value : Value::string(toText(value));
}

namespace {

// The day a whole number's text stands for ("45000", "-1"): only digits, with a sign.
std::optional<double> dayNumberText(std::u16string_view text)
{
    text = trimSpaces(text);
    const size_t start = !text.empty() && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    if (start == text.size() || !std::all_of(text.begin() + start, text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return parseNumber(text);
}

} // namespace

double toDateNumber(const Value& input)
{
    const Value& value = input.deref();
    if (value.isString()) {
        // A date text as IsDate reads it ("12.25" is a time), else a whole number's text as that
        // day number ("45000" is 3/15/2023), which IsDate does not take for a date.
        auto date = parseDate(value.text());
        if (!date)
            date = dayNumberText(value.text());
        if (!date)
            throw ScriptError(TypeMismatch);
        return *date;
    }
    return toDouble(value);
}

namespace {

// Numeric ranks in promotion order.
enum class Rank : uint8_t { Byte, Integer, Long, Single, Double, Date };

struct Number {
    Rank rank;
    int64_t whole = 0;
    double real = 0;
    bool currency = false;
};

Number toNumber(const Value& input)
{
    const Value& value = input.deref();
    switch (value.type()) {
    case VarType::Empty:
        return { Rank::Integer, 0, 0 };
    case VarType::Boolean:
    case VarType::Integer:
        return { Rank::Integer, value.integerBits(), 0 };
    case VarType::Byte:
        return { Rank::Byte, value.integerBits(), 0 };
    case VarType::Long:
        return { Rank::Long, value.integerBits(), 0 };
    case VarType::Single:
        return { Rank::Single, 0, value.singleBits() };
    case VarType::Double:
        return { Rank::Double, 0, value.doubleBits() };
    case VarType::Currency:
        return { Rank::Double, value.currencyBits(), currencyToDouble(value.currencyBits()), true };
    case VarType::Date:
        return { Rank::Date, 0, value.doubleBits() };
    case VarType::String:
        return { Rank::Double, 0, toDouble(value) };
    case VarType::Object:
        return toNumber(primitive(value));
    default:
        throw ScriptError(TypeMismatch);
    }
}

bool isWhole(Rank rank) { return rank <= Rank::Long; }
double realOf(const Number& number) { return isWhole(number.rank) ? double(number.whole) : number.real; }

// An integer result in the wider of the operand ranks, promoted while it does not fit.
Value wholeResult(int64_t result, Rank rank)
{
    if (rank == Rank::Byte && result >= 0 && result <= 255)
        return Value::byte(static_cast<uint8_t>(result));
    if (rank <= Rank::Integer && result >= INT16_MIN && result <= INT16_MAX)
        return Value::integer(static_cast<int16_t>(result));
    if (result >= INT32_MIN && result <= INT32_MAX)
        return Value::longInteger(static_cast<int32_t>(result));
    return Value::real(static_cast<double>(result));
}

Value realResult(double result, Rank rank)
{
    if (rank == Rank::Single) {
        if (std::isfinite(result) && std::fabs(result) <= 3.402823466e38)
            return Value::single(static_cast<float>(result));
    }
    if (!std::isfinite(result))
        throw ScriptError(Overflow);
    if (rank == Rank::Date)
        return Value::date(result);
    return Value::real(result);
}

// Currency + - * exactly on ten-thousandths; Overflow past the range.
Value currencyArithmetic(BinaryOperator operation, const Value& leftValue, const Value& rightValue, bool leftCurrency,
    bool rightCurrency)
{
    int64_t a = toCurrencyUnits(leftValue);
    int64_t b = toCurrencyUnits(rightValue);
    int64_t result = 0;
    bool overflow = false;
    if (operation == BinaryOperator::Add) {
        overflow = __builtin_add_overflow(a, b, &result);
    } else if (operation == BinaryOperator::Subtract) {
        overflow = __builtin_sub_overflow(a, b, &result);
    } else {
        // A whole number multiplies the units as they are; two Currency values give eight
        // decimals, rounded to four half to even.
        __int128 product;
        if (leftCurrency && rightCurrency) {
            __int128 full = __int128(a) * b;
            product = full / 10000;
            __int128 remainder = full % 10000;
            if (remainder < 0)
                remainder = -remainder;
            if (remainder > 5000 || (remainder == 5000 && (product & 1)))
                product += full < 0 ? -1 : 1;
        } else if (leftCurrency) {
            product = __int128(a) * (b / 10000);
        } else {
            product = __int128(a / 10000) * b;
        }
        overflow = product > INT64_MAX || product < INT64_MIN;
        result = int64_t(product);
    }
    if (overflow)
        throw ScriptError(Overflow);
    return Value::currencyUnits(result);
}

Value arithmetic(BinaryOperator operation, const Value& leftValue, const Value& rightValue)
{
    Number left = toNumber(leftValue);
    Number right = toNumber(rightValue);
    Rank rank = std::max(left.rank, right.rank);
    if (isWhole(rank)) {
        int64_t result = 0;
        switch (operation) {
        case BinaryOperator::Add:
            result = left.whole + right.whole;
            break;
        case BinaryOperator::Subtract:
            result = left.whole - right.whole;
            break;
        default:
            result = left.whole * right.whole;
            break;
        }
        return wholeResult(result, rank);
    }
    if ((left.currency || right.currency) && rank != Rank::Date) {
        // + and - with Currency give a Currency (the other operand taken as one); * gives a
        // Currency with whole numbers or Currency, a Double with a Single, Double or text.
        if (operation != BinaryOperator::Multiply)
            return currencyArithmetic(operation, leftValue, rightValue, left.currency, right.currency);
        if ((left.currency || isWhole(left.rank)) && (right.currency || isWhole(right.rank)))
            return currencyArithmetic(operation, leftValue, rightValue, left.currency, right.currency);
    }
    double a = realOf(left);
    double b = realOf(right);
    switch (operation) {
    case BinaryOperator::Add:
        return realResult(a + b, rank);
    case BinaryOperator::Subtract:
        // The distance between two dates is a number of days.
        if (left.rank == Rank::Date && right.rank == Rank::Date)
            return realResult(a - b, Rank::Double);
        return realResult(a - b, rank);
    default:
        return realResult(a * b, rank == Rank::Date ? Rank::Double : rank);
    }
}

Value divide(const Value& leftValue, const Value& rightValue)
{
    Number left = toNumber(leftValue);
    Number right = toNumber(rightValue);
    double a = realOf(left);
    double b = realOf(right);
    if (b == 0)
        throw ScriptError(a == 0 ? Overflow : DivisionByZero);
    Rank rank = (left.rank == Rank::Single || right.rank == Rank::Single) && std::max(left.rank, right.rank) == Rank::Single
        ? Rank::Single
        : Rank::Double;
    return realResult(a / b, rank);
}

Value wholeDivide(BinaryOperator operation, const Value& leftValue, const Value& rightValue)
{
    Number left = toNumber(leftValue);
    Number right = toNumber(rightValue);
    int64_t a = toLong(leftValue.deref().isObject() ? primitive(leftValue) : leftValue.deref());
    int64_t b = toLong(rightValue.deref().isObject() ? primitive(rightValue) : rightValue.deref());
    if (b == 0)
        throw ScriptError(DivisionByZero);
    Rank rank = std::max(left.rank, right.rank);
    if (rank > Rank::Long)
        rank = Rank::Long;
    int64_t result = operation == BinaryOperator::IntegerDivide ? a / b : a % b;
    return wholeResult(result, rank);
}

Value power(const Value& leftValue, const Value& rightValue)
{
    double a = toDouble(primitive(leftValue));
    double b = toDouble(primitive(rightValue));
    if (a < 0 && b != std::floor(b))
        throw ScriptError(InvalidProcedureCall);
    double result = std::pow(a, b);
    if (!std::isfinite(result)) {
        if (a == 0)
            throw ScriptError(InvalidProcedureCall);
        throw ScriptError(Overflow);
    }
    return Value::real(result);
}

// Operand of the bitwise operators: its rank and 32-bit pattern.
struct Bits {
    Rank rank;
    bool boolean;
    int32_t value;
};

Bits toBits(const Value& input)
{
    Value value = primitive(input);
    switch (value.type()) {
    case VarType::Boolean:
        return { Rank::Integer, true, value.integerBits() };
    case VarType::Empty:
        return { Rank::Integer, false, 0 };
    case VarType::Byte:
        return { Rank::Byte, false, value.integerBits() };
    case VarType::Integer:
        return { Rank::Integer, false, value.integerBits() };
    case VarType::String:
        if (auto flag = booleanText(value.text()))
            return { Rank::Integer, true, *flag ? -1 : 0 };
        return { Rank::Long, false, toLong(value) };
    default:
        return { Rank::Long, false, toLong(value) };
    }
}

Value bitsResult(int32_t result, const Bits& left, const Bits& right)
{
    if (left.boolean && right.boolean)
        return Value::boolean(result != 0);
    Rank rank = std::max(left.rank, right.rank);
    if (rank == Rank::Byte)
        return Value::byte(static_cast<uint8_t>(result));
    if (rank == Rank::Integer)
        return Value::integer(static_cast<int16_t>(result));
    return Value::longInteger(result);
}

Value logical(BinaryOperator operation, const Value& leftInput, const Value& rightInput)
{
    Value left = primitive(leftInput);
    Value right = primitive(rightInput);
    if (left.isNull() || right.isNull()) {
        const Value& other = left.isNull() ? right : left;
        if (other.isNull())
            return Value::null();
        Bits bits = toBits(other);
        switch (operation) {
        case BinaryOperator::And:
            return bits.value == 0 ? other : Value::null();
        case BinaryOperator::Or:
            return bits.value == -1 ? other : Value::null();
        case BinaryOperator::Imp:
            // False Imp anything and anything Imp True are true.
            if ((!left.isNull() && bits.value == 0) || (!right.isNull() && bits.value == -1))
                return bits.boolean ? Value::boolean(true) : Value::integer(-1);
            return Value::null();
        default:
            return Value::null();
        }
    }
    Bits a = toBits(left);
    Bits b = toBits(right);
    int32_t result = 0;
    switch (operation) {
    case BinaryOperator::And:
        result = a.value & b.value;
        break;
    case BinaryOperator::Or:
        result = a.value | b.value;
        break;
    case BinaryOperator::Xor:
        result = a.value ^ b.value;
        break;
    case BinaryOperator::Eqv:
        result = ~(a.value ^ b.value);
        break;
    default:
        result = ~a.value | b.value;
        break;
    }
    return bitsResult(result, a, b);
}

// The next hot path: Integers, Longs and Doubles with a Double among them (a sum grown past the
// Long range) are plain doubles.
bool plainReals(const Value& left, const Value& right, double& a, double& b)
{
    if (left.type() != VarType::Double && right.type() != VarType::Double)
        return false;
    auto plain = [](const Value& value, double& number) {
        switch (value.type()) {
        case VarType::Integer:
        case VarType::Long:
            number = value.integerBits();
            return true;
        case VarType::Double:
            number = value.doubleBits();
            return true;
        default:
            return false;
        }
    };
    return plain(left, a) && plain(right, b);
}

Value realSum(double result)
{
    if (!std::isfinite(result))
        throw ScriptError(Overflow);
    return Value::real(result);
}

// A text read as a value of the literal's type, as a number to compare: a Boolean from
// "True"/"False" or a number, a Date from a date text or a number, a number from a number text.
std::optional<double> textAs(std::u16string_view text, const Value& literal)
{
    switch (literal.type()) {
    case VarType::Boolean:
        if (auto flag = booleanText(text))
            return *flag ? -1.0 : 0.0;
        return parseNumber(text);
    case VarType::Date:
        if (auto date = parseDate(text))
            return *date;
        return parseNumber(text);
    default:
        if (!literal.isNumber())
            return std::nullopt;
        return parseNumber(text);
    }
}

} // namespace

int compareValues(const Value& leftInput, const Value& rightInput, bool ignoreCase, bool leftLiteral, bool rightLiteral)
{
    const Value& leftDirect = leftInput.deref();
    const Value& rightDirect = rightInput.deref();
    if ((leftDirect.type() == VarType::Integer || leftDirect.type() == VarType::Long)
        && (rightDirect.type() == VarType::Integer || rightDirect.type() == VarType::Long)) {
        int32_t a = leftDirect.integerBits();
        int32_t b = rightDirect.integerBits();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    Value left = primitive(leftInput);
    Value right = primitive(rightInput);
    if (left.isNull() || right.isNull())
        return 2;
    auto compareNumbers = [](double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); };
    bool leftText = left.isString();
    bool rightText = right.isString();
    if (leftText && rightText)
        return compareText(left.text(), right.text(), ignoreCase);
    if (leftText || rightText) {
        const Value& other = leftText ? right : left;
        const Value& text = leftText ? left : right;
        bool otherLiteral = leftText ? rightLiteral : leftLiteral;
        bool textLiteral = leftText ? leftLiteral : rightLiteral;
        auto ordered = [&](int order) { return leftText ? -order : order; }; // order of other to text
        // A text literal and a Boolean literal ("true" = True): the Boolean is the side
        // converted, to its text "True".
        const bool booleanAgainstText = textLiteral && other.type() == VarType::Boolean;
        if (otherLiteral && other.type() != VarType::Empty && !booleanAgainstText) {
            // A literal keeps its type: the text is converted to it, when it reads as one.
            if (auto converted = textAs(text.text(), other))
                return ordered(compareNumbers(toDouble(other), *converted));
        } else if (textLiteral || other.isEmpty()) {
            // A literal text (or Empty, which is "" to a text): the other side as text.
            std::u16string otherText = toText(other);
            return leftText ? compareText(text.text(), otherText, ignoreCase) : compareText(otherText, text.text(), ignoreCase);
        }
        // A number is less than any text.
        return leftText ? 1 : -1;
    }
    if (left.type() == VarType::Array || right.type() == VarType::Array || left.type() == VarType::Error
        || right.type() == VarType::Error)
        throw ScriptError(TypeMismatch);
    if ((left.type() == VarType::Long || left.type() == VarType::Integer || left.type() == VarType::Boolean)
        && (right.type() == VarType::Long || right.type() == VarType::Integer || right.type() == VarType::Boolean)) {
        int32_t a = left.integerBits();
        int32_t b = right.integerBits();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // A Single meets a Double at the Single's precision: CSng(0.001 * 0.001) = 0.000001.
    if ((left.type() == VarType::Single && right.type() == VarType::Double)
        || (left.type() == VarType::Double && right.type() == VarType::Single)) {
        double a = toDouble(left);
        double b = toDouble(right);
        if (std::fabs(a) <= 3.402823466e38 && std::fabs(b) <= 3.402823466e38)
            return compareNumbers(static_cast<float>(a), static_cast<float>(b));
        return compareNumbers(a, b);
    }
    if (left.type() == VarType::Currency && right.type() == VarType::Currency) {
        int64_t a = left.currencyBits();
        int64_t b = right.currencyBits();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    return compareNumbers(toDouble(left), toDouble(right));
}

Value binaryOperation(BinaryOperator operation, const Value& leftInput, const Value& rightInput, bool leftLiteral,
    bool rightLiteral)
{
    const Value& left = leftInput.deref();
    const Value& right = rightInput.deref();
    switch (operation) {
    case BinaryOperator::Add:
        // The hot path of counting loops: two small integers.
        if ((left.type() == VarType::Integer || left.type() == VarType::Long)
            && (right.type() == VarType::Integer || right.type() == VarType::Long)) {
            int64_t sum = int64_t(left.integerBits()) + right.integerBits();
            Rank rank = (left.type() == VarType::Long || right.type() == VarType::Long) ? Rank::Long : Rank::Integer;
            return wholeResult(sum, rank);
        }
        if (double a, b; plainReals(left, right, a, b))
            return realSum(a + b);
        if (left.isNull() || right.isNull())
            return Value::null();
        if (left.isString() && (right.isString() || right.isEmpty()))
            return Value::string(std::u16string(left.text()) + std::u16string(right.text()));
        if (right.isString() && left.isEmpty())
            return right;
        if (left.isObject() || right.isObject())
            return binaryOperation(operation, primitive(left), primitive(right));
        return arithmetic(operation, left, right);
    case BinaryOperator::Subtract:
    case BinaryOperator::Multiply:
        if (double a, b; plainReals(left, right, a, b))
            return realSum(operation == BinaryOperator::Subtract ? a - b : a * b);
        if (left.isNull() || right.isNull())
            return Value::null();
        return arithmetic(operation, left, right);
    case BinaryOperator::Divide:
        if (left.isNull() || right.isNull())
            return Value::null();
        return divide(left, right);
    case BinaryOperator::IntegerDivide:
    case BinaryOperator::Modulo:
        if (left.isNull() || right.isNull())
            return Value::null();
        return wholeDivide(operation, left, right);
    case BinaryOperator::Power:
        if (left.isNull() || right.isNull())
            return Value::null();
        return power(left, right);
    case BinaryOperator::Concatenate: {
        Value a = primitive(left);
        Value b = primitive(right);
        if (a.isNull() && b.isNull())
            return Value::null();
        if (a.hasOddByte() || b.hasOddByte())
            return concatenateBytes(a, b);
        // Texts are appended from views: one copy of each side, however long.
        std::u16string leftOwned = a.isNull() || a.isString() ? std::u16string() : toText(a);
        std::u16string rightOwned = b.isNull() || b.isString() ? std::u16string() : toText(b);
        std::u16string_view leftText = a.isString() ? a.text() : std::u16string_view(leftOwned);
        std::u16string_view rightText = b.isString() ? b.text() : std::u16string_view(rightOwned);
        std::u16string text;
        text.reserve(leftText.size() + rightText.size());
        text.append(leftText);
        text.append(rightText);
        return Value::string(std::move(text));
    }
    case BinaryOperator::Equal:
    case BinaryOperator::NotEqual:
    case BinaryOperator::Less:
    case BinaryOperator::Greater:
    case BinaryOperator::LessEqual:
    case BinaryOperator::GreaterEqual: {
        int order = compareValues(left, right, false, leftLiteral, rightLiteral);
        if (order == 2)
            return Value::null();
        switch (operation) {
        case BinaryOperator::Equal:
            return Value::boolean(order == 0);
        case BinaryOperator::NotEqual:
            return Value::boolean(order != 0);
        case BinaryOperator::Less:
            return Value::boolean(order < 0);
        case BinaryOperator::Greater:
            return Value::boolean(order > 0);
        case BinaryOperator::LessEqual:
            return Value::boolean(order <= 0);
        default:
            return Value::boolean(order >= 0);
        }
    }
    case BinaryOperator::Is: {
        if (!left.isObject() || !right.isObject())
            throw ScriptError(ObjectRequired);
        const void* a = left.objectPointer() ? left.objectPointer()->identity() : nullptr;
        const void* b = right.objectPointer() ? right.objectPointer()->identity() : nullptr;
        return Value::boolean(a == b);
    }
    default:
        return logical(operation, left, right);
    }
}

Value negate(const Value& input)
{
    Value value = primitive(input);
    switch (value.type()) {
    case VarType::Null:
        return value;
    case VarType::Empty:
        return Value::integer(0);
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Byte:
        return Value::fromInteger(-int64_t(value.integerBits()));
    case VarType::Long:
        return wholeResult(-int64_t(value.integerBits()), Rank::Long);
    case VarType::Single:
        return Value::single(-value.singleBits());
    case VarType::Date:
        return Value::date(-value.doubleBits());
    case VarType::Currency:
        if (value.currencyBits() == INT64_MIN)
            throw ScriptError(Overflow);
        return Value::currencyUnits(-value.currencyBits());
    default:
        return Value::real(-toDouble(value));
    }
}

Value logicalNot(const Value& input)
{
    Value value = primitive(input);
    if (value.isNull())
        return value;
    Bits bits = toBits(value);
    return bitsResult(~bits.value, bits, bits);
}

} // namespace plat::script
