// The language's coercions and operators on Values: numeric promotion Byte -> Integer -> Long
// -> Double on overflow, Empty as 0 or "", Boolean True as -1, texts converted to numbers where
// an operator needs one, Null propagating, and the comparison rules between texts and numbers.
#pragma once

#include "platform/script/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::script {

// The value itself with references followed and an object replaced by its default property.
Value primitive(const Value& value);

double toDouble(const Value& value);
float toSingle(const Value& value);
int32_t toLong(const Value& value);
int16_t toInteger(const Value& value);
uint8_t toByte(const Value& value);
bool toBoolean(const Value& value);
// The truth a text names ("True", "#FALSE#" ...), nothing for any other text.
std::optional<bool> booleanText(std::u16string_view text);
std::u16string toText(const Value& value);
// The value as a String: a text is shared as it is, never copied (a built-in reading a long text
// costs what it reads), any other value is converted as toText does. Keep it while reading its text().
Value asText(const Value& value);
// A value as a date: a text as a date text (parseDate) or as a whole number's day ("45000").
double toDateNumber(const Value& value);
// A number's text as a Double: Type mismatch for a text that is no number, Overflow for one
// beyond the Double range.
double numberOfText(std::u16string_view text);
// A condition's truth: Null counts as false.
bool isTrue(const Value& value);
// Rounds half to even, as the language's integer conversions do.
double roundHalfEven(double value);
// A Currency value: rounded to four decimals, Overflow past its range.
Value currencyValue(double number);
double currencyToDouble(int64_t units);
// A value as Currency ten-thousandths: whole numbers and plain decimal texts exactly, other
// numbers rounded to four decimals; Overflow past the range.
int64_t toCurrencyUnits(const Value& value);
// A Currency as text with all its digits: "123456789012.3456", "-0.5".
std::u16string currencyText(int64_t units);

enum class BinaryOperator : uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    IntegerDivide,
    Modulo,
    Power,
    Concatenate,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
    Is,
};

// `leftLiteral`/`rightLiteral` mark operands written as numeric literals: a text compared with
// a literal number is compared as a number when it reads as one.
Value binaryOperation(BinaryOperator operation, const Value& left, const Value& right, bool leftLiteral = false,
    bool rightLiteral = false);
Value negate(const Value& value);
Value logicalNot(const Value& value);

// -1, 0, 1, or 2 when either side is Null. Texts compare binary or ignoring case.
int compareValues(const Value& left, const Value& right, bool ignoreCase = false, bool leftLiteral = false,
    bool rightLiteral = false);

} // namespace plat::script
