// The limits on a delivery: the stack, and the program's end.
//
// The stack's limit. Tokens travel depth-first on one call stack: each hop of a
// chain (output, input, handler, output ...) takes a few hundred bytes of it, so a chain of some
// tens of thousands of processors would run past the end of the thread's stack. An input that
// a token reaches with less room left than a handler may need refuses it: the token is dropped
// there, the fatal log says where (one line for the outermost emission, however many inputs it
// reaches down there), and the delivery goes back up as if that input had handled it, so that
// the rest of the network goes on as ever. Only the thread's own stack is measured: on another
// one (a script's stack segment) a delivery is not limited here.
//
// The program's end. A delivery is a run as a script is (platform/gui/QuitRequest.h): once the
// program is asked to end while it runs (a quit signal, a window's close) or it lasts past the
// exit time, the tokens it has yet to hand on stay where they are, each input it still reaches
// refusing its token, and it goes back up at once: a tick down a chain of tens of thousands of
// processors no longer holds the program's end for its whole length. The fatal log says where
// it stopped, once for the outermost emission.
#pragma once

#include "platform/gui/QuitRequest.h"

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

// The count of run interrupts when the thread's outermost emission began (emissions::Scope).
extern __thread uint64_t t_interruptsAtStart __attribute__((tls_model("initial-exec")));

// True when the caller's frame lies outside the room deliveries may use (or the thread's
// stack was not measured yet), or when the runs were interrupted since the outermost emission
// began: then `refuses` decides. One comparison each.
[[gnu::always_inline]] inline bool mayRefuse()
{
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return here - t_floor >= t_span || plat::scriptInterrupts() != t_interruptsAtStart;
}

// Answers whether the input must refuse a token reaching it at `frame` (a frame address of the
// receiving call) and says why in the fatal log: the delivery was interrupted, or it runs below
// the room of the thread's stack (measured at the first call).
bool refuses(InputPort& input, uintptr_t frame);

} // namespace deepDelivery
} // namespace vn
