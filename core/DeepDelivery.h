// The limits on a delivery: the stack, and the program's end.
//
// The stack. Tokens travel depth-first on one call stack: each hop of a chain (output, input,
// handler, output ...) takes a few hundred bytes of it, so a chain of some tens of thousands of
// processors would run past the end of the thread's stack. An input that a token reaches with
// less room left than a handler may need goes on on a new stack segment (the one a deep script
// recursion uses, platform/script/ScriptStack.h: mapped, touched only as far as it is used), in
// the same depth-first order: a delivery is limited by memory, not by the thread's stack. Past
// maxDepthBytes of stack in all (millions of hops, far beyond any page), or when no segment can
// be mapped, the token is dropped there, the fatal log says where (one line for the outermost
// emission, however many inputs it reaches down there), and the delivery goes back up as if
// that input had handled it, so that the rest of the network goes on as ever.
//
// The program's end. A delivery is a run as a script is (platform/gui/QuitRequest.h): once the
// program is asked to end while it runs (a quit signal, a window's close) or it lasts past the
// exit time, the tokens it has yet to hand on stay where they are, each input it still reaches
// refusing its token, and it goes back up at once: a tick down a chain of tens of thousands of
// processors no longer holds the program's end for its whole length. The fatal log says where
// it stopped, once for the outermost emission.
#pragma once

#include "platform/gui/QuitRequest.h"

#include <cstddef>
#include <cstdint>

namespace vn {

class InputPort;
class Token;

namespace deepDelivery {

// The stack part the calling thread delivers on now (its own stack or a segment): frames at
// t_floor and up to t_span above it have room (t_span 0 until the first delivery measured it).
extern __thread uintptr_t t_floor __attribute__((tls_model("initial-exec")));
extern __thread uintptr_t t_span __attribute__((tls_model("initial-exec")));
// Whether the outermost emission of the thread already told of a refusal (emissions::Scope
// clears it as that emission ends).
extern __thread bool t_told __attribute__((tls_model("initial-exec")));

// The count of run interrupts when the thread's outermost emission began (emissions::Scope).
extern __thread uint64_t t_interruptsAtStart __attribute__((tls_model("initial-exec")));

// How deep in all (the thread's stack and its segments) a delivery may go.
size_t maxDepthBytes();

// True when the caller's frame lies outside the room measured last (or none was measured
// yet), or when the runs were interrupted since the outermost emission began: then `verdict`
// decides. One comparison each.
[[gnu::always_inline]] inline bool mayRefuse()
{
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return here - t_floor >= t_span || plat::scriptInterrupts() != t_interruptsAtStart;
}

enum class Verdict {
    deliver,      // here, as ever
    moveStack,    // on a new stack segment (receiveOnNewSegment)
    refuse,       // not at all: the delivery was interrupted, or it is deeper than the limit
};

// What an input must do with a token reaching it at `frame` (a frame address of the receiving
// call); a refusal is told in the fatal log.
Verdict verdict(InputPort& input, uintptr_t frame);

// The input receives the token on a new stack segment; what it throws is thrown here. Without a
// segment the token is refused, as past the limit.
void receiveOnNewSegment(InputPort& input, Token* token);

} // namespace deepDelivery
} // namespace vn
