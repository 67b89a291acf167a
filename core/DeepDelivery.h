// The stack's limit on a delivery. Tokens travel depth-first on one call stack: each hop of a
// chain (output, input, handler, output ...) takes a few hundred bytes of it, so a chain of some
// tens of thousands of processors would run past the end of the thread's stack. An input that
// a token reaches with less room left than a handler may need refuses it: the token is dropped
// there, the fatal log says where (one line for the outermost emission, however many inputs it
// reaches down there), and the delivery goes back up as if that input had handled it, so that
// the rest of the network goes on as ever. Only the thread's own stack is measured: on another
// one (a script's stack segment) a delivery is not limited here.
#pragma once

#include <cstdint>

namespace vn {

class InputPort;

namespace deepDelivery {

// The calling thread's stack: the lowest frame address a delivery may use, and how far above
// it the stack's top lies (0 until the thread's first delivery measured it).
extern __thread uintptr_t t_floor __attribute__((tls_model("initial-exec")));
extern __thread uintptr_t t_span __attribute__((tls_model("initial-exec")));
// Whether the outermost emission of the thread already told of a refusal (emissions::Scope
// clears it as that emission ends).
extern __thread bool t_told __attribute__((tls_model("initial-exec")));

// True when the caller's frame lies outside the room deliveries may use (or the thread's
// stack was not measured yet): then `refuses` decides. One comparison.
[[gnu::always_inline]] inline bool outsideRoom()
{
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return here - t_floor >= t_span;
}

// Measures the thread's stack when it was not; answers whether the input must refuse a token
// reaching it at `frame` (a frame address of the receiving call) and says so in the fatal log.
bool refuses(InputPort& input, uintptr_t frame);

} // namespace deepDelivery
} // namespace vn
