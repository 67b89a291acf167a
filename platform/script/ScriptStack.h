// The interpreter's call stack. Script procedures recurse on the machine stack (each level is a
// few C++ frames), so a deep recursion must not depend on how much stack the thread that runs
// the script has left: when a call comes near the end of the stack it runs in, it goes on on a
// new stack segment of the interpreter's own (memory mapped, touched only as far as it is used),
// and the depth is measured over all segments. A thread's stack and its segments form one
// measure, the thread's stack depth, which limits compare whatever thread runs the script.
// Nested blocks and expressions recurse too, in the parser and when they run: they move to a
// new segment in the same way (withStackRoom), so their depth is bounded by the parser's
// limits alone, not by the thread's stack.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>

namespace plat::script {

// The stack part a thread runs on now: its own stack or a segment. Addresses grow down.
struct StackRegion {
    const char* low = nullptr; // the lowest usable address
    const char* top = nullptr; // the address depths are counted from
    size_t depthAtTop = 0; // the depth of the thread's stack at `top`
    const char* reserveTop = nullptr; // low + stackReserve(): a call below it goes on on a new segment
};

// The calling thread's current region.
StackRegion& currentStackRegion();

// The depth of the thread's stack at `position` (an address in the region).
inline size_t stackDepth(const StackRegion& region, const char* position)
{
    return region.depthAtTop + size_t(region.top - position);
}

// The calling function's frame: a real stack address, also where a sanitizer keeps locals
// elsewhere.
#define VN_SCRIPT_STACK_POSITION() static_cast<const char*>(__builtin_frame_address(0))

// Room a call keeps at the end of a region before it moves to a new segment: enough for the
// frames of one script level and the host calls it makes (a message box's loop ...).
size_t stackReserve();

// The default limit of a run's stack depth ("Out of stack space" past it): thousands of levels
// of script recursion, the same on every thread.
size_t defaultScriptStackBytes();

// Runs `body` on a new segment (the region is that segment meanwhile); what it throws is
// thrown again here.
void runOnNewStackSegment(const std::function<void()>& body);

// Whether a call whose frame is at `position` lies within the reserve of `region` (the calling
// thread's), so that it should go on on a new segment.
inline bool needsNewSegment(const StackRegion& region, const char* position) { return position < region.reserveTop; }

// Runs `body` on a new segment and answers what it answers (out of line: the hot paths only
// test needsNewSegment).
template <class Body>
[[gnu::noinline]] auto onNewStackSegment(Body&& body) -> decltype(body())
{
    using Result = decltype(body());
    if constexpr (std::is_void_v<Result>) {
        runOnNewStackSegment(body);
    } else {
        std::optional<Result> result;
        runOnNewStackSegment([&] { result.emplace(body()); });
        return std::move(*result);
    }
}

// Runs `body` here, or on a new segment when the caller's frame lies within the reserve of
// `region`, and answers what it answers.
template <class Body>
auto withStackRoom(const StackRegion& region, Body&& body) -> decltype(body())
{
    if (!needsNewSegment(region, VN_SCRIPT_STACK_POSITION())) [[likely]]
        return body();
    return onNewStackSegment(std::forward<Body>(body));
}

} // namespace plat::script
