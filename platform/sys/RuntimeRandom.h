#pragma once
// The C run time's pseudo-random generator, as the engine's random processors expect it: the
// state becomes state * 214013 + 2531011 (modulo 2^32) at every draw, which answers bits 16 to
// 30 of the new state (0 to 32767). Each thread has its own state, 1 until it seeds.
#include <cstdint>

namespace plat {

inline constexpr int32_t runtimeRandMaximum = 32767;

void runtimeSrand(uint32_t seed);
int32_t runtimeRand();

} // namespace plat
