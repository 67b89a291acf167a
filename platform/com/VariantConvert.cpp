// Type coercion between automation values, as the platform's variant conversion does it:
// numbers round half to even when made integral, out-of-range values overflow instead of
// wrapping, texts are read in the "C" locale (spaces around, sign, thousands commas, decimal
// point, exponent, &H hexadecimal and &O octal), booleans are -1 and 0, and an object is
// converted through its default (DISPID_VALUE) property.
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/sys/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plat {

namespace {

// A number read from any source: either exact (integer or currency) or a double.
struct Number {
    enum class Kind { Integer, Real, Currency } kind = Kind::Integer;
    int64_t integer = 0; // Integer: the value; Currency: scaled by 10000
    double real = 0;

    double asReal() const
    {
        switch (kind) {
        case Kind::Integer:
            return double(integer);
        case Kind::Currency:
            return double(integer) / double(currencyScale);
        case Kind::Real:
            break;
        }
        return real;
    }
};

std::u16string trimmed(std::u16string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; };
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return std::u16string(text.substr(begin, end - begin));
}

// Reads a number from text; false when the text is not one. `hexBits` tells a caller how many
// bits an &H/&O literal had, so 16-bit "&HFFFF" reads as -1 as the language's literal does.
bool parseNumber(std::u16string_view input, Number& number)
{
    std::u16string text = trimmed(input);
    if (text.empty())
        return false;
    if (text.size() >= 2 && text[0] == u'&' && (text[1] == u'H' || text[1] == u'h' || text[1] == u'O' || text[1] == u'o')) {
        bool hex = text[1] == u'H' || text[1] == u'h';
        uint64_t value = 0;
        size_t digits = 0;
        for (size_t i = 2; i < text.size(); ++i) {
            char16_t c = text[i];
            const int digit = hexDigitValue(c);
            if (digit < 0 || (!hex && digit > 7))
                return false;
            value = value * (hex ? 16 : 8) + uint64_t(digit);
            if (++digits > (hex ? 8u : 11u) || value > 0xFFFFFFFFull)
                return false;
        }
        if (digits == 0)
            return false;
        number.kind = Number::Kind::Integer;
        if (value <= 0xFFFF)
            number.integer = int16_t(uint16_t(value));
        else
            number.integer = int32_t(uint32_t(value));
        return true;
    }
    // Decimal: sign, digits (commas allowed between them), optional fraction, optional exponent.
    std::string plain;
    size_t i = 0;
    if (text[i] == u'+' || text[i] == u'-')
        plain.push_back(char(text[i++]));
    size_t mantissaDigits = 0;
    while (i < text.size() && ((text[i] >= u'0' && text[i] <= u'9') || (text[i] == u',' && mantissaDigits > 0))) {
        if (text[i] != u',') {
            plain.push_back(char(text[i]));
            ++mantissaDigits;
        }
        ++i;
    }
    bool integral = true;
    if (i < text.size() && text[i] == u'.') {
        integral = false;
        plain.push_back('.');
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            plain.push_back(char(text[i++]));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        integral = false;
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            plain.push_back(char(text[i++]));
        size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            plain.push_back(char(text[i++]));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    if (integral && mantissaDigits <= 18) {
        number.kind = Number::Kind::Integer;
        number.integer = std::strtoll(plain.c_str(), nullptr, 10);
        return true;
    }
    number.kind = Number::Kind::Real;
    number.real = std::strtod(plain.c_str(), nullptr);
    return true;
}

HRESULT toInteger(const Number& number, int64_t minimum, int64_t maximum, int64_t& result)
{
    if (number.kind == Number::Kind::Integer) {
        result = number.integer;
    } else {
        double value = number.asReal();
        if (number.kind == Number::Kind::Currency) {
            // Exact half-even rounding of the scaled value.
            int64_t whole = number.integer / currencyScale;
            int64_t rest = number.integer % currencyScale;
            if (rest * 2 > currencyScale || (rest * 2 == currencyScale && (whole & 1)))
                ++whole;
            else if (rest * 2 < -currencyScale || (rest * 2 == -currencyScale && (whole & 1)))
                --whole;
            result = whole;
        } else {
            if (!std::isfinite(value))
                return DISP_E_OVERFLOW;
            double rounded = std::nearbyint(value);
            if (rounded < double(minimum) - 0.5 || rounded > double(maximum) + 0.5)
                return DISP_E_OVERFLOW;
            result = int64_t(rounded);
        }
    }
    if (result < minimum || result > maximum)
        return DISP_E_OVERFLOW;
    return S_OK;
}

std::u16string ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::string formatReal(double value, int digits)
{
    if (value == 0)
        return "0";
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-1.#INF" : "1.#INF";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    return buffer;
}

std::string formatCurrency(int64_t scaled)
{
    bool negative = scaled < 0;
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    std::string text = std::to_string(magnitude / uint64_t(currencyScale));
    uint64_t fraction = magnitude % uint64_t(currencyScale);
    if (fraction) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04u", unsigned(fraction));
        std::string digits = buffer;
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

// Days since 1899-12-30 to a civil date (proleptic Gregorian).
void civilFromDays(int64_t days, int& year, unsigned& month, unsigned& day)
{
    int64_t z = days - 25569 + 719468; // shift the epoch to 0000-03-01 (25569 = 1970-01-01)
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned dayOfEra = unsigned(z - era * 146097);
    unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t y = int64_t(yearOfEra) + era * 400;
    unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = int(y + (month <= 2));
}

int64_t daysFromCivil(int year, unsigned month, unsigned day)
{
    int64_t y = int64_t(year) - (month <= 2);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    unsigned yearOfEra = unsigned(y - era * 400);
    unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + int64_t(dayOfEra) - 719468 + 25569; // days since 1899-12-30
}

// Reads "M/D/YYYY", "YYYY-MM-DD" and a time "H:MM[:SS] [AM|PM]", either or both, in the
// US order the platform's default locale uses; two-digit years 0-29 are 2000-2029, 30-99 are
// 1930-1999. False when the text is no such date.
bool parseDate(std::u16string_view input, double& result)
{
    std::u16string text = trimmed(input);
    size_t i = 0;
    auto number = [&](int& value, size_t& digits) {
        value = 0;
        digits = 0;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && digits < 9) {
            value = value * 10 + (text[i++] - u'0');
            ++digits;
        }
        return digits > 0;
    };
    auto skipSpaces = [&] {
        while (i < text.size() && text[i] == u' ')
            ++i;
    };
    bool haveDate = false;
    bool haveTime = false;
    double days = 0;
    double seconds = 0;
    size_t start = i;
    int first, second, third;
    size_t firstDigits, digits;
    if (number(first, firstDigits) && i < text.size() && (text[i] == u'/' || text[i] == u'-')) {
        char16_t separator = text[i++];
        if (!number(second, digits) || i >= text.size() || text[i] != separator)
            return false;
        ++i;
        if (!number(third, digits))
            return false;
        int year, month, day;
        if (firstDigits == 4) {
            year = first;
            month = second;
            day = third;
        } else {
            month = first;
            day = second;
            year = third;
            if (digits <= 2)
                year += year < 30 ? 2000 : 1900;
        }
        if (month < 1 || month > 12 || day < 1 || year < 100 || year > 9999)
            return false;
        static const int lengths[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        if (day > lengths[month - 1] || (month == 2 && day == 29 && !leap))
            return false;
        days = double(daysFromCivil(year, unsigned(month), unsigned(day)));
        haveDate = true;
        skipSpaces();
    } else {
        i = start;
    }
    if (i < text.size()) {
        int hour, minute, secondValue = 0;
        if (!number(hour, digits) || i >= text.size() || text[i] != u':')
            return false;
        ++i;
        if (!number(minute, digits))
            return false;
        if (i < text.size() && text[i] == u':') {
            ++i;
            if (!number(secondValue, digits))
                return false;
        }
        skipSpaces();
        if (i + 2 <= text.size() && (text[i + 1] == u'M' || text[i + 1] == u'm')) {
            bool pm = text[i] == u'P' || text[i] == u'p';
            bool am = text[i] == u'A' || text[i] == u'a';
            if ((!pm && !am) || hour < 1 || hour > 12)
                return false;
            hour = hour % 12 + (pm ? 12 : 0);
            i += 2;
        }
        if (i != text.size() || hour > 23 || minute > 59 || secondValue > 59)
            return false;
        seconds = hour * 3600.0 + minute * 60.0 + secondValue;
        haveTime = true;
    }
    if (!haveDate && !haveTime)
        return false;
    // Before the epoch the time still counts forward from midnight: the fraction's sign
    // follows the day's.
    double fraction = seconds / 86400.0;
    result = days < 0 ? days - fraction : days + fraction;
    return true;
}

std::string formatDate(double value)
{
    if (!std::isfinite(value))
        return "";
    double wholeDays = std::trunc(value);
    double fraction = std::fabs(value - wholeDays);
    int64_t seconds = int64_t(std::llround(fraction * 86400.0));
    if (seconds >= 86400)
        seconds = 86399;
    std::string text;
    if (wholeDays != 0) {
        int year;
        unsigned month, day;
        civilFromDays(int64_t(wholeDays), year, month, day);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%u/%u/%d", month, day, year);
        text = buffer;
    }
    if (seconds != 0 || wholeDays == 0) {
        int hour = int(seconds / 3600);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, int(seconds / 60 % 60),
            int(seconds % 60), hour < 12 ? "AM" : "PM");
        if (!text.empty())
            text += " ";
        text += buffer;
    }
    return text;
}

bool isNumericType(VarType type)
{
    switch (type) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BOOL:
    case VT_UI1:
        return true;
    default:
        return false;
    }
}

bool isKnownType(VarType type)
{
    if (type & VT_ARRAY)
        return (type & ~VT_ARRAY) == VT_VARIANT;
    return type == VT_EMPTY || type == VT_NULL || type == VT_BSTR || type == VT_DISPATCH || type == VT_UNKNOWN
        || type == VT_ERROR || isNumericType(type);
}

Number numberOf(const Variant& value)
{
    Number number;
    switch (value.type()) {
    case VT_I2:
        number.integer = value.i2();
        break;
    case VT_I4:
        number.integer = value.i4();
        break;
    case VT_UI1:
        number.integer = value.ui1();
        break;
    case VT_BOOL:
        number.integer = value.boolValue() ? -1 : 0;
        break;
    case VT_R4:
        number.kind = Number::Kind::Real;
        number.real = value.r4();
        break;
    case VT_R8:
        number.kind = Number::Kind::Real;
        number.real = value.r8();
        break;
    case VT_DATE:
        number.kind = Number::Kind::Real;
        number.real = value.dateValue();
        break;
    case VT_CY:
        number.kind = Number::Kind::Currency;
        number.integer = value.cy();
        break;
    default:
        break;
    }
    return number;
}

HRESULT numberToType(const Number& number, VarType type, Variant& result)
{
    int64_t integer = 0;
    HRESULT status = S_OK;
    switch (type) {
    case VT_I2:
        status = toInteger(number, INT16_MIN, INT16_MAX, integer);
        if (succeeded(status))
            result = Variant(int16_t(integer));
        return status;
    case VT_I4:
        status = toInteger(number, INT32_MIN, INT32_MAX, integer);
        if (succeeded(status))
            result = Variant(int32_t(integer));
        return status;
    case VT_UI1:
        status = toInteger(number, 0, 255, integer);
        if (succeeded(status))
            result = Variant(uint8_t(integer));
        return status;
    case VT_BOOL:
        result = Variant(number.kind == Number::Kind::Real ? number.real != 0 : number.integer != 0);
        return S_OK;
    case VT_R4: {
        double value = number.asReal();
        if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX))
            return DISP_E_OVERFLOW;
        result = Variant(float(value));
        return S_OK;
    }
    case VT_R8:
        result = Variant(number.asReal());
        return S_OK;
    case VT_DATE: {
        double value = number.asReal();
        // The platform's date range: years 100 to 9999.
        if (!std::isfinite(value) || value < -657434.0 || value >= 2958466.0)
            return DISP_E_OVERFLOW;
        result = Variant::date(value);
        return S_OK;
    }
    case VT_CY: {
        if (number.kind == Number::Kind::Currency) {
            result = Variant::currency(number.integer);
            return S_OK;
        }
        if (number.kind == Number::Kind::Integer) {
            if (number.integer > INT64_MAX / currencyScale || number.integer < INT64_MIN / currencyScale)
                return DISP_E_OVERFLOW;
            result = Variant::currency(number.integer * currencyScale);
            return S_OK;
        }
        double scaled = std::nearbyint(number.real * double(currencyScale));
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18)
            return DISP_E_OVERFLOW;
        result = Variant::currency(int64_t(scaled));
        return S_OK;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

HRESULT convertValue(Variant& result, const Variant& source, VarType type, uint16_t flags, int depth)
{
    VarType from = source.type();
    if (from == type) {
        result = source;
        return S_OK;
    }
    if (type == VT_EMPTY) {
        result = Variant();
        return S_OK;
    }
    if (type & VT_ARRAY || from & VT_ARRAY)
        return DISP_E_TYPEMISMATCH;

    if (from == VT_DISPATCH || from == VT_UNKNOWN) {
        if (type == VT_UNKNOWN || type == VT_DISPATCH) {
            if (!source.unknown()) {
                result = type == VT_DISPATCH ? Variant(static_cast<IDispatch*>(nullptr)) : Variant(static_cast<IUnknown*>(nullptr));
                return S_OK;
            }
            if (type == VT_UNKNOWN) {
                InterfacePtr<IUnknown> unknown = InterfacePtr<IUnknown>::query(source.unknown());
                result = Variant(unknown.get());
                return S_OK;
            }
            InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::query(source.unknown());
            if (!dispatch)
                return DISP_E_TYPEMISMATCH;
            result = Variant(dispatch.get());
            return S_OK;
        }
        // Any other type: the object's default value, unless told not to.
        if ((flags & VARIANT_NOVALUEPROP) || depth > 8)
            return DISP_E_TYPEMISMATCH;
        InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::query(source.unknown());
        if (!dispatch)
            return DISP_E_TYPEMISMATCH;
        DispParams none;
        Variant value;
        HRESULT status = dispatch->Invoke(DISPID_VALUE, Guid {}, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
        if (failed(status))
            return DISP_E_TYPEMISMATCH;
        return convertValue(result, value.dereferenced(), type, flags, depth + 1);
    }

    if (type == VT_NULL) {
        if (from != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        result = Variant::null();
        return S_OK;
    }
    if (from == VT_NULL)
        return DISP_E_TYPEMISMATCH;
    if (type == VT_DISPATCH || type == VT_UNKNOWN) {
        if (from != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        result = type == VT_DISPATCH ? Variant(static_cast<IDispatch*>(nullptr)) : Variant(static_cast<IUnknown*>(nullptr));
        return S_OK;
    }
    if (type == VT_ERROR) {
        if (from == VT_I4 || from == VT_I2) {
            result = Variant::error(from == VT_I4 ? source.i4() : source.i2());
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    if (from == VT_ERROR)
        return DISP_E_TYPEMISMATCH;

    if (type == VT_BSTR) {
        std::string text;
        switch (from) {
        case VT_EMPTY:
            break;
        case VT_I2:
            text = std::to_string(source.i2());
            break;
        case VT_I4:
            text = std::to_string(source.i4());
            break;
        case VT_UI1:
            text = std::to_string(source.ui1());
            break;
        case VT_BOOL:
            if (flags & VARIANT_ALPHABOOL)
                text = source.boolValue() ? "True" : "False";
            else
                text = source.boolValue() ? "-1" : "0";
            break;
        case VT_R4:
            text = formatReal(source.r4(), 7);
            break;
        case VT_R8:
            text = formatReal(source.r8(), 15);
            break;
        case VT_CY:
            text = formatCurrency(source.cy());
            break;
        case VT_DATE:
            text = formatDate(source.dateValue());
            break;
        default:
            return DISP_E_TYPEMISMATCH;
        }
        result = Variant(std::u16string_view(ascii(text)));
        return S_OK;
    }

    if (!isNumericType(type))
        return DISP_E_BADVARTYPE;
    if (from == VT_EMPTY)
        return numberToType(Number {}, type, result);
    if (from == VT_BSTR) {
        if (type == VT_DATE) {
            double date;
            if (parseDate(source.text(), date)) {
                result = Variant::date(date);
                return S_OK;
            }
        }
        if (type == VT_BOOL) {
            std::u16string text = trimmed(source.text());
            if (equalsIgnoringCase(text, u"True")) {
                result = Variant(true);
                return S_OK;
            }
            if (equalsIgnoringCase(text, u"False")) {
                result = Variant(false);
                return S_OK;
            }
        }
        Number number;
        if (!parseNumber(source.text(), number))
            return DISP_E_TYPEMISMATCH;
        return numberToType(number, type, result);
    }
    if (isNumericType(from))
        return numberToType(numberOf(source), type, result);
    return DISP_E_TYPEMISMATCH;
}

} // namespace

HRESULT Variant::convert(Variant& destination, const Variant& source, VarType type, uint16_t flags)
{
    if (!isKnownType(type))
        return DISP_E_BADVARTYPE;
    const Variant& value = source.dereferenced();
    if (value.isReference())
        return DISP_E_TYPEMISMATCH;
    Variant result;
    HRESULT status = convertValue(result, value, type, flags, 0);
    if (succeeded(status))
        destination = std::move(result);
    return status;
}

} // namespace plat
