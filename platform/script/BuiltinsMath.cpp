// Numeric functions: Int, Fix, Abs, Sgn, Sqr, Exp, Log, trigonometry, Rnd, Randomize, Round, RGB.
#include "platform/script/Builtins.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ValueOps.h"

#include <algorithm>
#include <cmath>

namespace plat::script {

namespace {

// How a Currency's ten-thousandths are rounded to a multiple of `step`.
enum class UnitRounding { Floor, Truncate, HalfEven };

int64_t roundUnits(int64_t units, int64_t step, UnitRounding mode)
{
    if (step <= 1)
        return units;
    int64_t quotient = units / step;
    int64_t remainder = units % step;
    switch (mode) {
    case UnitRounding::Floor:
        if (remainder < 0)
            --quotient;
        break;
    case UnitRounding::Truncate:
        break;
    case UnitRounding::HalfEven: {
        int64_t twice = remainder < 0 ? -2 * remainder : 2 * remainder;
        if (twice > step || (twice == step && (quotient & 1)))
            quotient += remainder < 0 ? -1 : 1;
        break;
    }
    }
    __int128 result = __int128(quotient) * step;
    if (result > INT64_MAX || result < INT64_MIN)
        throw ScriptError(Overflow);
    return int64_t(result);
}

// Applies a rounding to a number keeping its type (integers pass unchanged); a Currency is
// rounded on its exact ten-thousandths to multiples of `currencyStep`. Round gives a Boolean
// back (`keepBoolean`); Int and Fix make it an Integer.
template <typename Rounding>
Value roundKeepingType(const Value& input, Rounding rounding, int64_t currencyStep, UnitRounding currencyMode,
    bool keepBoolean = false)
{
    Value value = primitive(input);
    switch (value.type()) {
    case VarType::Null:
        return value;
    case VarType::Empty:
        return Value::integer(0);
    case VarType::Integer:
    case VarType::Long:
    case VarType::Byte:
        return value;
    case VarType::Boolean:
        return keepBoolean ? value : Value::integer(int16_t(value.integerBits()));
    case VarType::Single:
        return Value::single(float(rounding(double(value.singleBits()))));
    case VarType::Date:
        return Value::date(rounding(value.doubleBits()));
    case VarType::Currency:
        return Value::currencyUnits(roundUnits(value.currencyBits(), currencyStep, currencyMode));
    default:
        return Value::real(rounding(toDouble(value)));
    }
}

Value intFunction(Interpreter&, std::span<Value> a)
{
    return roundKeepingType(a[0], [](double x) { return std::floor(x); }, 10000, UnitRounding::Floor);
}

Value fixFunction(Interpreter&, std::span<Value> a)
{
    return roundKeepingType(a[0], [](double x) { return std::trunc(x); }, 10000, UnitRounding::Truncate);
}

Value absFunction(Interpreter&, std::span<Value> a)
{
    Value value = primitive(a[0]);
    switch (value.type()) {
    case VarType::Null:
        return value;
    case VarType::Empty:
        return Value::integer(0);
    case VarType::Integer:
    case VarType::Boolean:
        return Value::fromInteger(std::abs(int64_t(value.integerBits())));
    case VarType::Long: {
        int64_t magnitude = std::abs(int64_t(value.integerBits()));
        return magnitude > INT32_MAX ? Value::real(double(magnitude)) : Value::longInteger(int32_t(magnitude));
    }
    case VarType::Byte:
        return value;
    case VarType::Single:
        return Value::single(std::fabs(value.singleBits()));
    case VarType::Currency:
        if (value.currencyBits() == INT64_MIN)
            throw ScriptError(Overflow);
        return Value::currencyUnits(value.currencyBits() < 0 ? -value.currencyBits() : value.currencyBits());
    default:
        return Value::real(std::fabs(toDouble(value)));
    }
}

Value sgnFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        throw ScriptError(InvalidUseOfNull);
    double number = toDouble(a[0]);
    return Value::integer(int16_t(number > 0 ? 1 : (number < 0 ? -1 : 0)));
}

Value checked(double result)
{
    if (std::isnan(result))
        throw ScriptError(InvalidProcedureCall);
    if (std::isinf(result))
        throw ScriptError(Overflow);
    return Value::real(result);
}

Value sqrFunction(Interpreter&, std::span<Value> a)
{
    double number = toDouble(a[0]);
    if (number < 0)
        throw ScriptError(InvalidProcedureCall);
    return Value::real(std::sqrt(number));
}

Value expFunction(Interpreter&, std::span<Value> a) { return checked(std::exp(toDouble(a[0]))); }

Value logFunction(Interpreter&, std::span<Value> a)
{
    double number = toDouble(a[0]);
    if (number <= 0)
        throw ScriptError(InvalidProcedureCall);
    return Value::real(std::log(number));
}

Value sinFunction(Interpreter&, std::span<Value> a) { return checked(std::sin(toDouble(a[0]))); }
Value cosFunction(Interpreter&, std::span<Value> a) { return checked(std::cos(toDouble(a[0]))); }
Value tanFunction(Interpreter&, std::span<Value> a) { return checked(std::tan(toDouble(a[0]))); }
Value atnFunction(Interpreter&, std::span<Value> a) { return checked(std::atan(toDouble(a[0]))); }

Value rndFunction(Interpreter& interpreter, std::span<Value> a)
{
    std::optional<double> argument;
    if (given(a, 0))
        argument = toDouble(a[0]);
    return Value::single(interpreter.nextRandom(argument));
}

Value randomizeFunction(Interpreter& interpreter, std::span<Value> a)
{
    std::optional<double> seed;
    if (given(a, 0))
        seed = toDouble(a[0]);
    interpreter.randomize(seed);
    return {};
}

Value roundFunction(Interpreter&, std::span<Value> a)
{
    int32_t digits = given(a, 1) ? toLong(a[1]) : 0;
    if (digits < 0)
        throw ScriptError(InvalidProcedureCall);
    if (digits > 15)
        digits = 15;
    double scale = std::pow(10.0, digits);
    int64_t currencyStep = digits >= 4 ? 1 : int64_t(std::pow(10.0, 4 - digits) + 0.5);
    return roundKeepingType(
        a[0],
        [scale](double x) {
            double scaled = x * scale;
            // Values like 2.675 are stored a hair below; round the shortest decimal form instead.
            double nearest = std::nearbyint(scaled);
            if (std::fabs(scaled - nearest) < 1e-9 * std::max(1.0, std::fabs(scaled)))
                scaled = nearest;
            return std::nearbyint(scaled) / scale;
        },
        currencyStep, UnitRounding::HalfEven, true);
}

Value rgbFunction(Interpreter&, std::span<Value> a)
{
    // Each part above 255 counts as 255; a negative part is refused.
    int32_t colour = 0;
    for (size_t index = 0; index < 3; ++index) {
        int32_t part = toLong(a[index]);
        if (part < 0)
            throw ScriptError(InvalidProcedureCall);
        colour |= std::min(part, 255) << (8 * index);
    }
    return Value::longInteger(colour);
}

constexpr Builtin s_builtins[] = {
    { u"int", 1, 1, intFunction },
    { u"fix", 1, 1, fixFunction },
    { u"abs", 1, 1, absFunction },
    { u"sgn", 1, 1, sgnFunction },
    { u"sqr", 1, 1, sqrFunction },
    { u"exp", 1, 1, expFunction },
    { u"log", 1, 1, logFunction },
    { u"sin", 1, 1, sinFunction },
    { u"cos", 1, 1, cosFunction },
    { u"tan", 1, 1, tanFunction },
    { u"atn", 1, 1, atnFunction },
    { u"rnd", 0, 1, rndFunction },
    { u"randomize", 0, 1, randomizeFunction },
    { u"round", 1, 2, roundFunction },
    { u"rgb", 3, 3, rgbFunction },
};

} // namespace

std::span<const Builtin> mathBuiltins() { return s_builtins; }

} // namespace plat::script
