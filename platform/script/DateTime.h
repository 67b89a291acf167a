// Dates of the language: a number of days since 30 December 1899, the time of day as the
// fraction. Calendar arithmetic, the general date format ("M/D/YYYY h:mm:ss AM") and the
// date texts CDate and IsDate read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::script {

struct DateParts {
    int32_t year = 1899;
    int32_t month = 12;
    int32_t day = 30;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t weekday = 7; // 1 = Sunday ... 7 = Saturday
};

// Days from a calendar date; months and days out of range carry over (DateSerial's rule).
double dateFromParts(int64_t year, int64_t month, int64_t day);
// The fraction of a day; hours, minutes and seconds out of range carry over.
double timeFromParts(int64_t hour, int64_t minute, int64_t second);
// Combines a date part and a time part the way the number form stores negative dates.
double combineDateTime(double datePart, double timePart);
// A date as a point on one line, on which date arithmetic works: its day plus the time of day.
// A stored negative date's fraction counts forward from its day (-1.25 is 29 December 1899,
// 6:00), so its moment is -0.75. dateOfMoment is the way back: the day the moment falls in and
// the time since its midnight, stored as combineDateTime stores them.
double dateMoment(double date);
double dateOfMoment(double moment);
// The calendar parts of a date; a number outside the dates the language knows is an Overflow error.
DateParts dateParts(double date);
// The date's text in one of FormatDateTime's forms; General is what CStr gives.
enum class DateFormat { General = 0, LongDate = 1, ShortDate = 2, LongTime = 3, ShortTime = 4 };
std::u16string formatDate(double date, DateFormat format = DateFormat::General);
// English names: month 1 = January, weekday 1 = Sunday.
std::u16string_view monthName(int32_t month);
std::u16string_view weekdayName(int32_t weekday);
// A date text as IsDate reads it (US English): month/day[/year] apart by '/', '-' or ',', a
// year first, month names and weekday names, a time with ':' or '.' between its numbers and
// AM/PM; a number alone ("3", "45000", "1,000") is no date, while "12.25" is a time. CDate reads
// these texts so too, and a whole number's text besides as its day (toDateNumber).
std::optional<double> parseDate(std::u16string_view text);
// The local date and time now.
double currentDate();
// Seconds since midnight, local time.
double secondsSinceMidnight();
// Dates the language accepts: years 100 to 9999.
bool isValidDate(double date);

} // namespace plat::script
