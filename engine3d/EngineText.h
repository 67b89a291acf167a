// Small helpers of the 3D engine on zero-terminated texts, paths (backslash-separated), numbers
// and angles, its random numbers (the engine generator: the platform's per-thread rand), the
// text forms of 16-bit pairs, and the measure texts of lengths, angles and scale ratios.
// Callers own the buffers (an owned copy of a text is an OwnedText, OwnedText.h). The shared display access of the engine
// is acquireDirectDraw / releaseDirectDraw of ui/DDrawWrapper.h.
#pragma once

#include "core/Str.h"

#include <cstdint>

namespace vn::e3d {

// Characters and texts (ASCII).
bool isAsciiLetter(char c);
bool isAsciiAlnum(char c);
bool containsChar(char c, const char* text);
void toUpperInPlace(char* text);
char* concat(const char* a, const char* b, char* out);
// text becomes prefix + text (the result stays below 80 characters); answers length + 1.
int prependText(const char* prefix, char* text);
// Cuts the run of trailing digits and answers their value; -1 (text unchanged) when none.
long stripTrailingNumber(char* text);
uint16_t formatInt(long n, char* out);
// Fixed-point text with 0 to 8 decimals ("3.14", "0.050", "-0.00").
void formatFixed(float x, int16_t decimals, char* out);
// Cuts at the last '.'.
void stripExtension(char* text);

// Paths.
// out = path up to and with its last separator (backslash or slash); answers that separator in
// out, out's start (out empty) without one, null for an empty path.
char* pathDirectory(const char* path, char* out);
// out = the part after the last separator (the whole path without one), at most 255 characters.
void pathFileName(const char* path, char* out);

// Numbers and angles.
float randomSigned();   // one draw r: (r - 16383.5) x (0.5 / 16383.5), in [-0.5, 0.5]
float randomUnit();     // one draw x 3.0518509e-5, in [0, 1]
float wrapAngle(float x);   // into [0, 2 pi)
void wrapAngleInPlace(float* x);
// Degrees within 0.001 x 45 of a multiple of 45 snap to the nearest whole degree.
float snapNear45(float degrees);
float log2OrFloor(float x);   // -1e20 for x <= 0
double clampedAsin(float x);
int roundUpToMultiple(int a, int b);

// Pairs of 16-bit integers: "%d,%d"; reading splits at the first comma (missing parts 0).
void formatShortPair(char* buffer, const int16_t pair[2]);
void parseShortPair(int16_t pair[2], const char* text);

// "%g" of a value as the engine writes numbers (at least three exponent digits).
Str gText(double value);

// Measure texts (lengths in millimetres, angles in radians).
// Centimetres: x / 10 with 2 decimals and " cm"; else " mm" below 1,000, " m" below
// 1,000,000, " km" beyond (0 decimals from 1e10 on).
void formatLength(float millimetres, char* out, short decimals, bool centimetres);
// Degrees with the decimals, a blank and the degree sign (byte 176).
void formatAngle(float radians, char* out, short decimals);
bool parseAngle(const char* text, float* radians);
// "r:1" (4 decimals below 1,000, 2 below 100,000, else 0) or "1:" and the reciprocal.
void formatScale(float ratio, char* out);
// "1:N" gives 1 / |N| (N = 0 leaves the ratio); any other text its number.
void parseScale(const char* text, float* ratio);

} // namespace vn::e3d
