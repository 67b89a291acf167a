#include "core/ValueText.h"

#include "core/DecimalParser.h"
#include "platform/sys/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vn {

namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpace(const char* p)
{
    while (isSpace(*p))
        ++p;
    return p;
}

// The longest run of number characters starting at p.
const char* endOfNumberRun(const char* p)
{
    while (*p && Str::isNumberChar(*p))
        ++p;
    return p;
}

const char* endOfOtherRun(const char* p)
{
    while (*p && !Str::isNumberChar(*p))
        ++p;
    return p;
}

// atof-like reading of a run of number characters (no white space inside such a run).
double runValue(const char* begin, const char* end)
{
    const Str run(begin, static_cast<int>(end - begin));
    return decimalTextToDouble(run.c_str());
}

// floor(v + 0.5) clamped to [low, high]; NaN gives low.
int roundClamped(double v, int low, int high)
{
    const double rounded = std::floor(v + 0.5);
    if (!(rounded > low))
        return low;
    if (rounded > high)
        return high;
    return static_cast<int>(rounded);
}

Str decimalText(long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Str(buffer, static_cast<int>(result.ptr - buffer));
}

} // namespace

Str boolToText(bool value) { return value ? Str("True") : Str("False"); }

bool textToBool(const Str& text) { return text.at(1) == 'T' || text.at(1) == 't'; }

Str intToText(const int& value) { return decimalText(value); }

Str intToHexText(const int& value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint32_t>(value), 16);
    return Str(buffer, static_cast<int>(result.ptr - buffer));
}

int32_t textToLong(const Str& text)
{
    const char* p = skipSpace(text.c_str());
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    uint32_t value = 0;   // wraps modulo 2^32, as the C library's atol did with 32-bit long
    for (; isDigit(*p); ++p)
        value = value * 10u + static_cast<uint32_t>(*p - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

int32_t hexTextToInt(const Str& text)
{
    const char* p = skipSpace(text.c_str());
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && plat::hexDigitValue(static_cast<unsigned char>(p[2])) >= 0)
        p += 2;
    uint32_t value = 0;
    for (int digit = plat::hexDigitValue(static_cast<unsigned char>(*p)); digit >= 0; digit = plat::hexDigitValue(static_cast<unsigned char>(*++p)))
        value = (value << 4) | static_cast<uint32_t>(digit);
    if (negative)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

Str formatReal(double value, int significantDigits)
{
    const std::string text = plat::formatGeneral(value, significantDigits);
    return Str(text.data(), static_cast<int>(text.size()));
}

Str realToText(const double& value) { return formatReal(value, 6); }

Str floatToText(const float& value) { return formatReal(static_cast<double>(value), 6); }

double textToReal(const Str& text) { return decimalTextToDouble(text.c_str(), ExponentLetters::EOrD); }

Str vect3ToText(const float xyz[3])
{
    return floatToText(xyz[0]) + Str(",") + floatToText(xyz[1]) + Str(",") + floatToText(xyz[2]);
}

void textToVect4(const Str& text, float xyzw[4])
{
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        const char* end = endOfNumberRun(p);
        xyzw[i] = static_cast<float>(runValue(p, end));
        p = endOfOtherRun(end);
    }
    xyzw[3] = 0;
}

Str rangeToText(const DRange& range)
{
    return Str("[ ") + realToText(range.min) + Str(" ; ") + realToText(range.max) + Str(" ]");
}

DRange textToRange(const Str& text)
{
    const char* first = endOfOtherRun(text.c_str());
    const char* firstEnd = endOfNumberRun(first);
    const char* second = endOfOtherRun(firstEnd);
    const char* secondEnd = endOfNumberRun(second);
    const double a = runValue(first, firstEnd);
    const double b = second == secondEnd ? a : runValue(second, secondEnd);
    return a <= b ? DRange{a, b} : DRange{b, a};
}

Str dimsToText(Dims dims) { return decimalText(dims.width) + Str(" x ") + decimalText(dims.height); }

Dims textToDims(const Str& text)
{
    const char* widthBegin = text.c_str();
    const char* widthEnd = endOfNumberRun(widthBegin);
    const char* heightBegin = endOfOtherRun(widthEnd);
    const char* heightEnd = endOfNumberRun(heightBegin);
    const float width = static_cast<float>(runValue(widthBegin, widthEnd));
    const float height = heightBegin == heightEnd ? width : static_cast<float>(runValue(heightBegin, heightEnd));
    return Dims{static_cast<int16_t>(roundClamped(width, 0, 10000)),
                static_cast<int16_t>(roundClamped(height, 0, 10000))};
}

Str col24ToText(const Col24& color)
{
    return decimalText(color.red) + Str(",") + decimalText(color.green) + Str(",") + decimalText(color.blue);
}

Col24 textToCol24(const Str& text)
{
    uint8_t bytes[3];
    const char* p = text.c_str();
    for (uint8_t& byte : bytes) {
        const char* end = endOfNumberRun(p);
        double value = 0;
        parseDecimalPrefix(Str(p, static_cast<int>(end - p)).c_str(), value);
        byte = static_cast<uint8_t>(roundClamped(static_cast<float>(value), 0, 255));
        p = endOfOtherRun(end);
    }
    return Col24(bytes[0], bytes[1], bytes[2]);
}

Str kbdKeyToText(int keyCode, int scanCode, bool extended)
{
    if (keyCode == -1)
        return Str("?");
    Str text;
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) {
        const char letter = static_cast<char>(keyCode);
        text = Str(&letter, 1);
    } else {
        text = Str("#") + decimalText(keyCode);
    }
    if (extended)
        text += Str(" Ext");
    if (scanCode != -1)
        text += Str(" (") + decimalText(scanCode) + Str(")");
    return text;
}

Str boolToAttrText(bool value) { return value ? Str("1") : Str("0"); }

bool attrTextToBool(const Str& text) { return textToLong(text) != 0; }

Str doubleToAttrText(double value) { return formatReal(value, 12); }

double attrTextToDouble(const Str& text) { return decimalTextToDouble(text.c_str()); }

Str rangeToAttrText(const DRange& range) { return realToText(range.min) + Str(",") + realToText(range.max); }

Str dimsToAttrText(Dims dims) { return decimalText(dims.width) + Str(",") + decimalText(dims.height); }

Dims attrTextToDims(const Str& text)
{
    Str rest(text);
    const Str width = rest.split(',');
    return Dims{static_cast<int16_t>(textToLong(width)), static_cast<int16_t>(textToLong(rest))};
}

Str vect3ToAttrText(const Vect3& vector)
{
    return floatToText(vector.x) + Str(",") + floatToText(vector.y) + Str(",") + floatToText(vector.z);
}

Vect3 attrTextToVect3(const Str& text)
{
    Str rest(text);
    const Str x = rest.split(',');
    const Str y = rest.split(',');   // the rest, extra commas included, is the third part
    return Vect3{static_cast<float>(attrTextToDouble(x)), static_cast<float>(attrTextToDouble(y)),
                 static_cast<float>(attrTextToDouble(rest))};
}

} // namespace vn
