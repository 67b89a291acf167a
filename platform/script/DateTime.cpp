#include "platform/script/DateTime.h"

#include "platform/script/ScriptError.h"
#include "platform/script/ScriptText.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>
#include <ctime>
#include <vector>

namespace plat::script {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2;
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day)
{
    days += 719468;
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    int64_t dayOfEra = days - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t monthPart = (5 * dayOfYear + 2) / 153;
    day = int32_t(dayOfYear - (153 * monthPart + 2) / 5 + 1);
    month = int32_t(monthPart < 10 ? monthPart + 3 : monthPart - 9);
    year = int32_t(yearOfEra + era * 400 + (month <= 2));
}

constexpr int64_t epochOffset = 25569; // 1970-01-01 counted from 1899-12-30

} // namespace

double dateFromParts(int64_t year, int64_t month, int64_t day)
{
    int64_t monthIndex = month - 1;
    year += monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    monthIndex = ((monthIndex % 12) + 12) % 12;
    return double(daysFromCivil(year, monthIndex + 1, 1) + epochOffset + day - 1);
}

double timeFromParts(int64_t hour, int64_t minute, int64_t second)
{
    return double(hour * 3600 + minute * 60 + second) / 86400.0;
}

double combineDateTime(double datePart, double timePart)
{
    // Negative dates keep a positive time fraction: -1.25 is 29 December 1899, 6:00.
    if (datePart < 0)
        return datePart - timePart;
    return datePart + timePart;
}

double dateMoment(double date)
{
    double day = std::trunc(date);
    return day + std::fabs(date - day);
}

double dateOfMoment(double moment)
{
    double day = std::floor(moment);
    return combineDateTime(day, moment - day);
}

DateParts dateParts(double date)
{
    if (!isValidDate(date))
        throw ScriptError(Overflow);
    DateParts parts;
    double whole = std::trunc(date);
    double fraction = std::fabs(date - whole);
    int64_t seconds = int64_t(std::llround(fraction * 86400.0));
    int64_t days = int64_t(whole);
    if (seconds >= 86400) { // the time counts forward from the day, also before day 0
        seconds -= 86400;
        days += 1;
    }
    civilFromDays(days - epochOffset, parts.year, parts.month, parts.day);
    parts.hour = int32_t(seconds / 3600);
    parts.minute = int32_t(seconds / 60 % 60);
    parts.second = int32_t(seconds % 60);
    int64_t weekday = ((days - epochOffset) % 7 + 7 + 4) % 7; // 1970-01-01 was a Thursday
    parts.weekday = int32_t(weekday + 1);
    return parts;
}

std::u16string_view monthName(int32_t month)
{
    static constexpr std::u16string_view names[] = { u"January", u"February", u"March", u"April", u"May", u"June",
        u"July", u"August", u"September", u"October", u"November", u"December" };
    return month >= 1 && month <= 12 ? names[month - 1] : std::u16string_view();
}

std::u16string_view weekdayName(int32_t weekday)
{
    static constexpr std::u16string_view names[] = { u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday",
        u"Friday", u"Saturday" };
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : std::u16string_view();
}

std::u16string formatDate(double date, DateFormat format)
{
    DateParts parts = dateParts(date);
    auto shortDate = [&] {
        return toUtf16(std::to_string(parts.month) + "/" + std::to_string(parts.day) + "/" + std::to_string(parts.year));
    };
    auto longTime = [&] {
        int hour12 = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour12, parts.minute, parts.second, parts.hour < 12 ? "AM" : "PM");
        return toUtf16(buffer);
    };
    switch (format) {
    case DateFormat::LongDate:
        return std::u16string(weekdayName(parts.weekday)) + u", " + std::u16string(monthName(parts.month)) + u" "
            + toUtf16(std::to_string(parts.day) + ", " + std::to_string(parts.year));
    case DateFormat::ShortDate:
        return shortDate();
    case DateFormat::LongTime:
        return longTime();
    case DateFormat::ShortTime: {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", parts.hour, parts.minute);
        return toUtf16(buffer);
    }
    case DateFormat::General:
        break;
    }
    // The date part unless it is day zero, the time part unless it is midnight: day zero at
    // midnight is "12:00:00 AM".
    const bool dayZero = std::trunc(date) == 0;
    const bool hasTime = parts.hour || parts.minute || parts.second || dayZero;
    std::u16string text;
    if (!dayZero)
        text = shortDate();
    if (hasTime) {
        if (!text.empty())
            text += u' ';
        text += longTime();
    }
    return text;
}

bool isValidDate(double date) { return std::isfinite(date) && date >= -657434 && date < 2958466; }

namespace {

// Splits "12/31/2020 10:30 PM" into runs of digits and the words in it.
struct DateTokens {
    std::vector<int64_t> numbers;
    std::vector<char16_t> separators; // the separator after each number
    std::vector<std::u16string> words;
};

// A calendar date, two-digit years read as 1930-2029; out of range is no date.
std::optional<double> checkedDate(int64_t year, int64_t month, int64_t day)
{
    if (year < 30)
        year += 2000;
    else if (year < 100)
        year += 1900;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year > 9999)
        return std::nullopt;
    double date = dateFromParts(year, month, day);
    if (dateParts(date).month != month) // 31 February and the like
        return std::nullopt;
    return date;
}

std::optional<double> parseTime(const std::vector<int64_t>& numbers, size_t first, bool pm, bool am)
{
    size_t count = numbers.size() - first;
    if (count < 1 || count > 3)
        return std::nullopt;
    int64_t hour = numbers[first];
    int64_t minute = count > 1 ? numbers[first + 1] : 0;
    int64_t second = count > 2 ? numbers[first + 2] : 0;
    if (am || pm) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour %= 12;
        if (pm)
            hour += 12;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return timeFromParts(hour, minute, second);
}

// Whether `word` (folded) is a name from `nameOf` or its first three letters or more.
int32_t namedIndex(std::u16string_view word, int32_t count, std::u16string_view (*nameOf)(int32_t))
{
    if (word.size() < 3)
        return 0;
    for (int32_t index = 1; index <= count; ++index) {
        std::u16string_view name = nameOf(index);
        if (word.size() <= name.size() && equalsFolded(name.substr(0, word.size()), word))
            return index;
    }
    return 0;
}

// The day and year around a month's name: "5 January 2004", "January 5, 2004", "2004 Jan 5";
// a lone number is the day of this year, or the year when it cannot be a day.
std::optional<double> namedMonthDate(const std::vector<int64_t>& dateNumbers, int64_t month)
{
    int64_t day, year;
    if (dateNumbers.size() == 1) {
        bool isYear = dateNumbers[0] > 31;
        day = isYear ? 1 : dateNumbers[0];
        year = isYear ? dateNumbers[0] : dateParts(currentDate()).year;
    } else if (dateNumbers.size() == 2) {
        bool yearFirst = dateNumbers[0] > 31;
        day = dateNumbers[yearFirst ? 1 : 0];
        year = dateNumbers[yearFirst ? 0 : 1];
    } else {
        return std::nullopt;
    }
    return checkedDate(year, month, day);
}

} // namespace

std::optional<double> parseDate(std::u16string_view input)
{
    std::u16string_view text = trimSpaces(input);
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    std::vector<int64_t> numbers;
    std::vector<char16_t> separators;
    bool am = false, pm = false;
    int32_t month = 0; // named by a word
    size_t index = 0;
    while (index < text.size()) {
        char16_t c = text[index];
        if (c >= u'0' && c <= u'9') {
            int64_t value = 0;
            size_t digits = 0;
            while (index < text.size() && text[index] >= u'0' && text[index] <= u'9') {
                value = value * 10 + (text[index] - u'0');
                ++index;
                if (++digits > 5)
                    return std::nullopt;
            }
            numbers.push_back(value);
            separators.push_back(index < text.size() ? text[index] : 0);
        } else if (c == u'/' || c == u'-' || c == u':' || c == u' ' || c == u'.' || c == u',') {
            ++index;
        } else {
            std::u16string word;
            while (index < text.size() && ((text[index] >= u'a' && text[index] <= u'z') || (text[index] >= u'A' && text[index] <= u'Z')))
                word.push_back(foldCase(text[index++]));
            if (word == u"am") {
                am = true;
            } else if (word == u"pm") {
                pm = true;
            } else if (int32_t named = namedIndex(word, 12, monthName); named && !month) {
                month = named;
            } else if (!namedIndex(word, 7, weekdayName)) { // a weekday's name says nothing more
                return std::nullopt;
            }
        }
    }
    if (numbers.empty())
        return std::nullopt;
    if (month) {
        size_t timeStart = 0;
        while (timeStart < numbers.size() && separators[timeStart] != u':')
            ++timeStart;
        auto date = namedMonthDate(std::vector<int64_t>(numbers.begin(), numbers.begin() + timeStart), month);
        if (!date)
            return std::nullopt;
        if (timeStart == numbers.size())
            return am || pm ? std::nullopt : date;
        auto time = parseTime(numbers, timeStart, pm, am);
        return time ? std::optional<double>(combineDateTime(*date, *time)) : std::nullopt;
    }
    // Time only: the first number is followed by ':' or '.' ("12.25" is 12:25 PM).
    if (separators[0] == u':' || separators[0] == u'.') {
        return parseTime(numbers, 0, pm, am);
    }
    // A date: month, day and maybe year, apart by '/', '-' or ',' ("6,1,2002"). One number
    // alone ("45000") is no date.
    if (numbers.size() < 2 || (separators[0] != u'/' && separators[0] != u'-' && separators[0] != u','))
        return std::nullopt;
    int64_t year, monthNumber, day;
    size_t used;
    if (numbers.size() >= 3 && numbers[0] > 31) { // year-month-day
        year = numbers[0];
        monthNumber = numbers[1];
        day = numbers[2];
        used = 3;
    } else {
        bool withYear = numbers.size() >= 3 && separators[1] != u':'; // month/day/year, else month/day of this year
        monthNumber = numbers[0];
        day = numbers[1];
        year = withYear ? numbers[2] : dateParts(currentDate()).year;
        used = withYear ? 3 : 2;
        if (monthNumber > 12 && day <= 12) // 13/1/2004 can only be day/month
            std::swap(monthNumber, day);
    }
    auto checked = checkedDate(year, monthNumber, day);
    if (!checked)
        return std::nullopt;
    double date = *checked;
    double time = 0;
    if (numbers.size() > used) {
        auto parsed = parseTime(numbers, used, pm, am);
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    } else if (am || pm) {
        return std::nullopt;
    }
    return combineDateTime(date, time);
}

double currentDate()
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    localtime_r(&seconds, &local);
    return combineDateTime(dateFromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
        timeFromParts(local.tm_hour, local.tm_min, local.tm_sec));
}

double secondsSinceMidnight()
{
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    localtime_r(&seconds, &local);
    auto fraction = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction / 1000.0;
}

} // namespace plat::script
