// Date and time functions.
#include "platform/script/Builtins.h"
#include "platform/script/DateTime.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace plat::script {

namespace {

Value checkedDate(double date)
{
    if (!isValidDate(date))
        throw ScriptError(InvalidProcedureCall);
    return Value::date(date);
}

DateParts partsOf(const Value& value) { return dateParts(toDateNumber(primitive(value))); }

Value nowFunction(Interpreter&, std::span<Value>) { return Value::date(currentDate()); }
Value dateFunction(Interpreter&, std::span<Value>) { return Value::date(std::trunc(currentDate())); }

Value timeFunction(Interpreter&, std::span<Value>)
{
    double now = currentDate();
    return Value::date(now - std::trunc(now));
}

Value timerFunction(Interpreter&, std::span<Value>) { return Value::single(float(secondsSinceMidnight())); }

template <int32_t DateParts::*Field>
Value partFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::integer(int16_t(partsOf(a[0]).*Field));
}

Value weekdayFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    int32_t first = given(a, 1) ? toLong(a[1]) : 1;
    if (first == 0)
        first = 1;
    if (first < 1 || first > 7)
        throw ScriptError(InvalidProcedureCall);
    int32_t weekday = partsOf(a[0]).weekday;
    return Value::integer(int16_t((weekday - first + 7) % 7 + 1));
}

Value dateSerialFunction(Interpreter&, std::span<Value> a)
{
    int64_t year = toLong(a[0]);
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    return checkedDate(dateFromParts(year, toLong(a[1]), toLong(a[2])));
}

Value timeSerialFunction(Interpreter&, std::span<Value> a)
{
    // Whole days carried over, also backwards past midnight, move the day.
    return checkedDate(dateOfMoment(timeFromParts(toLong(a[0]), toLong(a[1]), toLong(a[2]))));
}

Value dateValueFunction(Interpreter&, std::span<Value> a)
{
    return Value::date(std::trunc(toDateNumber(primitive(a[0]))));
}

Value timeValueFunction(Interpreter&, std::span<Value> a)
{
    double date = toDateNumber(primitive(a[0]));
    return Value::date(std::fabs(date - std::trunc(date)));
}

enum class Interval { Year, Quarter, Month, Day, Week, Hour, Minute, Second };

Interval intervalOf(const Value& value, bool* weekdayUnit = nullptr)
{
    std::u16string name = foldCase(toText(value));
    if (weekdayUnit)
        *weekdayUnit = name == u"w";
    if (name == u"yyyy")
        return Interval::Year;
    if (name == u"q")
        return Interval::Quarter;
    if (name == u"m")
        return Interval::Month;
    if (name == u"y" || name == u"d" || name == u"w")
        return Interval::Day;
    if (name == u"ww")
        return Interval::Week;
    if (name == u"h")
        return Interval::Hour;
    if (name == u"n")
        return Interval::Minute;
    if (name == u"s")
        return Interval::Second;
    throw ScriptError(InvalidProcedureCall);
}

Value dateAddFunction(Interpreter&, std::span<Value> a)
{
    Interval interval = intervalOf(a[0]);
    if (a[1].isNull() || a[2].isNull())
        return Value::null();
    // A number that is not whole is rounded to the nearest whole one (half to even).
    double count = roundHalfEven(toDouble(a[1]));
    // More than ten million of any interval leaves the calendar the language knows.
    if (!(std::fabs(count) <= 1e7 * 86400.0))
        throw ScriptError(InvalidProcedureCall);
    if (interval <= Interval::Month && std::fabs(count) > 1e7)
        throw ScriptError(InvalidProcedureCall);
    double date = toDateNumber(primitive(a[2]));
    DateParts parts = dateParts(date);
    double time = timeFromParts(parts.hour, parts.minute, parts.second);
    // Days, hours ... move the date's moment, so that a time goes back past midnight into the
    // day before, also before day 0.
    auto moved = [&](double days) { return checkedDate(dateOfMoment(dateMoment(date) + days)); };
    switch (interval) {
    case Interval::Year:
    case Interval::Quarter:
    case Interval::Month: {
        int64_t months = int64_t(count) * (interval == Interval::Year ? 12 : (interval == Interval::Quarter ? 3 : 1));
        int64_t month = parts.month + months;
        double first = dateFromParts(parts.year, month, 1);
        DateParts target = dateParts(first);
        // The day is kept, or the month's last day when it is shorter.
        int32_t last = dateParts(dateFromParts(target.year, target.month + 1, 0)).day;
        double day = dateFromParts(target.year, target.month, std::min(parts.day, last));
        return checkedDate(combineDateTime(day, time));
    }
    case Interval::Day:
        return moved(count);
    case Interval::Week:
        return moved(count * 7);
    case Interval::Hour:
        return moved(count / 24.0);
    case Interval::Minute:
        return moved(count / 1440.0);
    case Interval::Second:
        return moved(count / 86400.0);
    }
    return {};
}

Value dateDiffFunction(Interpreter&, std::span<Value> a)
{
    bool weekdayUnit = false;
    Interval interval = intervalOf(a[0], &weekdayUnit);
    DateParts from = partsOf(a[1]);
    DateParts to = partsOf(a[2]);
    // The first day of the week: 1 (Sunday, the default and the system's, 0) to 7 (Saturday).
    std::optional<int32_t> firstDay;
    if (given(a, 3) && !a[3].isNull()) {
        int32_t day = toLong(a[3]);
        if (day < 0 || day > 7)
            throw ScriptError(InvalidProcedureCall);
        firstDay = day == 0 ? 1 : day;
    }
    if (given(a, 4) && !a[4].isNull()) {
        int32_t firstWeek = toLong(a[4]);
        if (firstWeek < 0 || firstWeek > 3)
            throw ScriptError(InvalidProcedureCall);
    }
    // Both dates as whole seconds on one line, and their days.
    auto seconds = [](const DateParts& parts) {
        return dateFromParts(parts.year, parts.month, parts.day) * 86400.0 + parts.hour * 3600.0 + parts.minute * 60.0
            + parts.second;
    };
    const double secondsFrom = seconds(from);
    const double secondsTo = seconds(to);
    const double dayFrom = std::floor(secondsFrom / 86400.0);
    const double dayTo = std::floor(secondsTo / 86400.0);
    // Days of the week `day` from one date to the other, the later counted, the earlier not.
    auto daysCrossed = [&](int32_t day) {
        double startFrom = dayFrom - double((from.weekday - day + 7) % 7);
        double startTo = dayTo - double((to.weekday - day + 7) % 7);
        return (startTo - startFrom) / 7;
    };
    double result = 0;
    switch (interval) {
    case Interval::Year:
        result = to.year - from.year;
        break;
    case Interval::Quarter:
        result = (to.year * 4 + (to.month - 1) / 3) - (from.year * 4 + (from.month - 1) / 3);
        break;
    case Interval::Month:
        result = (to.year * 12 + to.month) - (from.year * 12 + from.month);
        break;
    case Interval::Day:
        result = dayTo - dayFrom;
        // "w": whole weeks, the days of the first date's week day crossed; with a first day of
        // the week given, the days of that one.
        if (weekdayUnit)
            result = firstDay ? daysCrossed(*firstDay) : std::trunc(result / 7);
        break;
    case Interval::Week:
        // "ww": the first days of the week crossed (Sundays by default).
        result = daysCrossed(firstDay.value_or(1));
        break;
    case Interval::Hour:
        result = std::floor(secondsTo / 3600.0) - std::floor(secondsFrom / 3600.0);
        break;
    case Interval::Minute:
        result = std::floor(secondsTo / 60.0) - std::floor(secondsFrom / 60.0);
        break;
    case Interval::Second:
        result = secondsTo - secondsFrom;
        break;
    }
    if (std::fabs(result) <= 2147483647.0)
        return Value::longInteger(int32_t(result));
    return Value::real(result);
}

// The first day of week 1 of a year for DatePart: the week (from `firstDay`, 1 = Sunday)
// that holds 1 January, or the week after it when that one has fewer than four days of the
// year (`firstWeek` 2, vbFirstFourDays) or is not whole (3, vbFirstFullWeek).
double firstWeekStart(int32_t year, int32_t firstDay, int32_t firstWeek)
{
    double january1 = dateFromParts(year, 1, 1);
    int32_t before = (dateParts(january1).weekday - firstDay + 7) % 7; // days of that week in the year before
    double start = january1 - before;
    if ((firstWeek == 2 && 7 - before < 4) || (firstWeek == 3 && before != 0))
        start += 7;
    return start;
}

Value datePartFunction(Interpreter&, std::span<Value> a)
{
    enum class Part { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };
    static constexpr std::pair<std::u16string_view, Part> names[] = { { u"yyyy", Part::Year }, { u"q", Part::Quarter },
        { u"m", Part::Month }, { u"y", Part::DayOfYear }, { u"d", Part::Day }, { u"w", Part::Weekday },
        { u"ww", Part::Week }, { u"h", Part::Hour }, { u"n", Part::Minute }, { u"s", Part::Second } };
    std::u16string name = foldCase(toText(a[0]));
    const auto* found = std::find_if(std::begin(names), std::end(names), [&](const auto& entry) { return entry.first == name; });
    if (found == std::end(names))
        throw ScriptError(InvalidProcedureCall, u"DatePart");
    int32_t firstDay = given(a, 2) ? toLong(a[2]) : 1;
    int32_t firstWeek = given(a, 3) ? toLong(a[3]) : 1;
    if (firstDay < 0 || firstDay > 7 || firstWeek < 0 || firstWeek > 3)
        throw ScriptError(InvalidProcedureCall, u"DatePart");
    // 0 stands for the system's choice: Sunday, and the week of 1 January.
    firstDay = firstDay == 0 ? 1 : firstDay;
    firstWeek = firstWeek == 0 ? 1 : firstWeek;
    if (a[1].isNull())
        return Value::null();
    DateParts parts = partsOf(a[1]);
    int32_t result = 0;
    switch (found->second) {
    case Part::Year:
        result = parts.year;
        break;
    case Part::Quarter:
        result = (parts.month - 1) / 3 + 1;
        break;
    case Part::Month:
        result = parts.month;
        break;
    case Part::DayOfYear:
        result = int32_t(dateFromParts(parts.year, parts.month, parts.day) - dateFromParts(parts.year, 1, 1)) + 1;
        break;
    case Part::Day:
        result = parts.day;
        break;
    case Part::Weekday:
        result = (parts.weekday - firstDay + 7) % 7 + 1;
        break;
    case Part::Week: {
        // A day before week 1 belongs to the last week of the year before. With weeks of four
        // days or more (ISO weeks from Monday), a late-December day may lie in week 1 of the
        // next year; a week counted from 1 January stays in the year of its day.
        double day = dateFromParts(parts.year, parts.month, parts.day);
        double start = firstWeekStart(parts.year, firstDay, firstWeek);
        if (day < start)
            start = firstWeekStart(parts.year - 1, firstDay, firstWeek);
        else if (firstWeek == 2 && parts.month == 12 && parts.year < 9999
            && day >= firstWeekStart(parts.year + 1, firstDay, firstWeek))
            start = firstWeekStart(parts.year + 1, firstDay, firstWeek);
        result = int32_t(std::floor((day - start) / 7)) + 1;
        break;
    }
    case Part::Hour:
        result = parts.hour;
        break;
    case Part::Minute:
        result = parts.minute;
        break;
    case Part::Second:
        result = parts.second;
        break;
    }
    return Value::integer(int16_t(result));
}

Value monthNameFunction(Interpreter&, std::span<Value> a)
{
    int32_t month = toLong(a[0]);
    if (month < 1 || month > 12)
        throw ScriptError(InvalidProcedureCall);
    std::u16string name(monthName(month));
    if (given(a, 1) && toBoolean(a[1]))
        name = name.substr(0, 3);
    return Value::string(std::move(name));
}

Value weekdayNameFunction(Interpreter&, std::span<Value> a)
{
    int32_t day = toLong(a[0]);
    int32_t first = given(a, 2) ? toLong(a[2]) : 1;
    if (first == 0)
        first = 1;
    if (day < 1 || day > 7 || first < 1 || first > 7)
        throw ScriptError(InvalidProcedureCall);
    std::u16string name(weekdayName((day - 1 + first - 1) % 7 + 1));
    if (given(a, 1) && toBoolean(a[1]))
        name = name.substr(0, 3);
    return Value::string(std::move(name));
}

Value formatDateTimeFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        throw ScriptError(TypeMismatch);
    double date = toDateNumber(primitive(a[0]));
    int32_t format = given(a, 1) ? toLong(a[1]) : 0;
    if (format < 0 || format > 4)
        throw ScriptError(InvalidProcedureCall);
    if (!isValidDate(date))
        throw ScriptError(Overflow);
    return Value::string(formatDate(date, static_cast<DateFormat>(format)));
}

constexpr Builtin s_builtins[] = {
    { u"now", 0, 0, nowFunction },
    { u"date", 0, 0, dateFunction },
    { u"time", 0, 0, timeFunction },
    { u"timer", 0, 0, timerFunction },
    { u"year", 1, 1, partFunction<&DateParts::year> },
    { u"month", 1, 1, partFunction<&DateParts::month> },
    { u"day", 1, 1, partFunction<&DateParts::day> },
    { u"hour", 1, 1, partFunction<&DateParts::hour> },
    { u"minute", 1, 1, partFunction<&DateParts::minute> },
    { u"second", 1, 1, partFunction<&DateParts::second> },
    { u"weekday", 1, 2, weekdayFunction },
    { u"dateserial", 3, 3, dateSerialFunction },
    { u"timeserial", 3, 3, timeSerialFunction },
    { u"datevalue", 1, 1, dateValueFunction },
    { u"timevalue", 1, 1, timeValueFunction },
    { u"dateadd", 3, 3, dateAddFunction },
    { u"datediff", 3, 5, dateDiffFunction },
    { u"datepart", 2, 4, datePartFunction },
    { u"monthname", 1, 2, monthNameFunction },
    { u"weekdayname", 1, 3, weekdayNameFunction },
    { u"formatdatetime", 1, 2, formatDateTimeFunction },
};

} // namespace

std::span<const Builtin> dateBuiltins() { return s_builtins; }

} // namespace plat::script
