#include "engine3d/EngineText.h"

#include "core/Str.h"
#include "core/ValueText.h"
#include "platform/sys/RuntimeRandom.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vn::e3d {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kRandomScale = 0.5f / 16383.5f;

// floor of a float as the run time's 32-bit conversion does: out-of-range quotients saturate
// to the value the original produced.
int32_t floorToInt(float q)
{
    double f = std::floor(double(q));
    if (f >= 2147483648.0)
        return 2147483632;
    if (f < -2147483648.0)
        return -2147483632;
    return int32_t(f);
}

// Decimal numbers are read in the "C" form whatever the process locale.
double decimalValue(const char* text) { return textToReal(Str(text)); }

} // namespace

// ---- characters and texts ----------------------------------------------------------------

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || isAsciiLetter(c); }

bool containsChar(char c, const char* text) { return c != 0 && std::strchr(text, c) != nullptr; }

void toUpperInPlace(char* text)
{
    for (; *text; ++text)
        *text = char(std::toupper(static_cast<unsigned char>(*text)));
}

char* concat(const char* a, const char* b, char* out)
{
    std::size_t la = std::strlen(a), lb = std::strlen(b);
    std::memmove(out + la, b, lb + 1);
    std::memmove(out, a, la);
    return out;
}

int prependText(const char* prefix, char* text)
{
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%s%s", prefix, text);
    std::strcpy(text, buffer);
    return int(std::strlen(text)) + 1;
}

long stripTrailingNumber(char* text)
{
    std::size_t end = std::strlen(text);
    std::size_t start = end;
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
        --start;
    if (start == end)
        return -1;
    long value = std::atol(text + start);
    text[start] = 0;
    return value;
}

uint16_t formatInt(long n, char* out) { return uint16_t(std::sprintf(out, "%ld", n)); }

void formatFixed(float x, int16_t decimals, char* out)
{
    bool negative = x < 0;
    float scaled = std::fabs(x);
    if (decimals >= 1 && decimals <= 8)
        scaled *= float(std::pow(10.0, decimals));
    float sum = scaled + 0.5f;
    int32_t n = sum >= 2147483648.0f ? 2147483632 : int32_t(sum);
    char digits[16];
    int length = std::sprintf(digits, "%d", n);
    char* p = out;
    if (negative)
        *p++ = '-';
    if (decimals > 0) {
        if (length > decimals) {
            std::memcpy(p, digits, std::size_t(length - decimals));
            p += length - decimals;
            *p++ = '.';
            std::strcpy(p, digits + length - decimals);
        } else {
            *p++ = '0';
            *p++ = '.';
            for (int i = 0; i < decimals - length; ++i)
                *p++ = '0';
            std::strcpy(p, digits);
        }
    } else {
        std::strcpy(p, digits);
    }
}

void stripExtension(char* text)
{
    if (char* dot = std::strrchr(text, '.'))
        *dot = 0;
}

// ---- paths -------------------------------------------------------------------------------

namespace {
// Paths come both in the documents' backslash form and as host paths: either separator counts.
const char* lastSeparator(const char* path)
{
    const char* back = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    return back > slash ? back : slash;
}
} // namespace

char* pathDirectory(const char* path, char* out)
{
    if (!*path) {
        *out = 0;
        return nullptr;
    }
    const char* slash = lastSeparator(path);
    if (!slash) {
        *out = 0;
        return out;
    }
    std::size_t length = std::size_t(slash - path) + 1;
    std::memmove(out, path, length);
    out[length] = 0;
    return out + length - 1;
}

void pathFileName(const char* path, char* out)
{
    const char* slash = lastSeparator(path);
    const char* name = slash ? slash + 1 : path;
    std::size_t length = std::strlen(name);
    if (length > 255)
        length = 255;
    std::memmove(out, name, length);
    out[length] = 0;
}

// ---- numbers and angles ------------------------------------------------------------------

float randomSigned() { return (float(plat::runtimeRand()) - 16383.5f) * kRandomScale; }

float randomUnit() { return float(plat::runtimeRand()) * 3.0518509e-5f; }

float wrapAngle(float x)
{
    float q = x / kTwoPi;
    return x - float(floorToInt(q)) * kTwoPi;
}

void wrapAngleInPlace(float* x) { *x = wrapAngle(*x); }

float snapNear45(float degrees)
{
    double a = double(degrees) * 0.022222222222222223;
    double k = std::floor(a + 0.5);
    if (std::fabs(k - a) >= 0.001)
        return degrees;
    return float(std::floor(double(degrees) + 0.5));
}

float log2OrFloor(float x) { return x > 0 ? float(std::log(x) / 0.6931472f) : -1e20f; }

double clampedAsin(float x)
{
    if (x < -1)
        x = -1;
    if (x > 1)
        x = 1;
    return std::asin(double(x));
}

int roundUpToMultiple(int a, int b) { return b * ((a + b - 1) / b); }

// ---- pairs -------------------------------------------------------------------------------

void formatShortPair(char* buffer, const int16_t pair[2]) { std::sprintf(buffer, "%d,%d", pair[0], pair[1]); }

void parseShortPair(int16_t pair[2], const char* text)
{
    pair[0] = int16_t(std::atol(text));
    const char* comma = std::strchr(text, ',');
    pair[1] = comma ? int16_t(std::atol(comma + 1)) : 0;
}

Str gText(double value) { return realToText(value); }

// ---- measure texts -----------------------------------------------------------------------

void formatLength(float x, char* out, short decimals, bool centimetres)
{
    const char* unit;
    if (centimetres) {
        formatFixed(x * 0.1f, 2, out);
        unit = " cm";
    } else if (std::fabs(x) < 1000) {
        formatFixed(x, decimals, out);
        unit = " mm";
    } else if (std::fabs(x) < 1000000) {
        formatFixed(x * 0.001f, decimals, out);
        unit = " m";
    } else {
        formatFixed(x * 0.000001f, std::fabs(x) >= 1e10f ? 0 : decimals, out);
        unit = " km";
    }
    std::strcat(out, unit);
}

void formatAngle(float radians, char* out, short decimals)
{
    formatFixed(radians * 57.29578f, decimals, out);
    std::strcat(out, " \xB0");
}

bool parseAngle(const char* text, float* radians)
{
    *radians = float(decimalValue(text)) * 0.017453294f;
    return true;
}

void formatScale(float r, char* out)
{
    if (r >= 1) {
        formatFixed(r, r < 1000 ? 4 : (r < 100000 ? 2 : 0), out);
        std::strcat(out, ":1");
        return;
    }
    formatFixed(1 / r, r > 0.001f ? 4 : (r > 0.00001f ? 2 : 0), out);
    prependText("1:", out);
}

void parseScale(const char* text, float* ratio)
{
    if (text[0] == '1' && text[1] == ':') {
        float v = float(decimalValue(text + 2));
        if (v != 0)
            *ratio = 1 / std::fabs(v);
        return;
    }
    *ratio = float(decimalValue(text));
}

} // namespace vn::e3d
