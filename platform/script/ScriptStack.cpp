#include "platform/script/ScriptStack.h"

#include "platform/script/ScriptError.h"

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>
#include <cstdlib>
#include <exception>

#if defined(__SANITIZE_ADDRESS__)
#define VN_SCRIPT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VN_SCRIPT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VN_SCRIPT_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VN_SCRIPT_TSAN 1
#endif
#endif

#ifdef VN_SCRIPT_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef VN_SCRIPT_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace plat::script {

namespace {

// Sanitizers make frames larger: the limit and the reserve grow with them, so that about as
// many levels fit (fewer under AddressSanitizer, whose frames grow most).
#if defined(VN_SCRIPT_ASAN) || defined(VN_SCRIPT_TSAN)
constexpr size_t frameFactor = 2;
#else
constexpr size_t frameFactor = 1;
#endif

// AddressSanitizer clears the marks of the stack in use on every throw, from the thrower up to
// the top of its stack: small segments (and little use of the thread's own stack) keep the
// unwinding of a deep recursion linear. ThreadSanitizer keeps a record of the calls of each
// thread (a segment is a fiber of its own there) and ends the program when it takes a record
// of more than 65,535 calls (at each allocation), which a few megabytes of small frames hold:
// a megabyte (at least 16 bytes a frame) stays below, and each allocation's record is short.
#if defined(VN_SCRIPT_ASAN) || defined(VN_SCRIPT_TSAN)
constexpr size_t segmentBytes = size_t(1) * 1024 * 1024;
#else
constexpr size_t segmentBytes = size_t(16) * 1024 * 1024;
#endif
constexpr size_t guardBytes = 64 * 1024; // inaccessible, below each segment
constexpr size_t reserveBytes = 256 * 1024 * frameFactor;

struct Segment {
    char* mapping = nullptr; // guard, then the usable stack
    size_t size = 0;
};

// A thread's region and one segment kept for the next deep call (a recursion that goes to and
// fro across a segment's start does not map and unmap each time).
struct ThreadStacks {
    StackRegion region;
    bool initialised = false;
    Segment spare;

    ~ThreadStacks()
    {
        if (spare.mapping)
            munmap(spare.mapping, spare.size);
        spare = {}; // a syntax tree freed later in the thread's exit maps a new one
    }
};

thread_local ThreadStacks t_stacks;

void initialise(ThreadStacks& stacks)
{
    const char* here = VN_SCRIPT_STACK_POSITION();
    const char* low = nullptr;
    const char* top = here;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* address = nullptr;
        size_t size = 0;
        if (pthread_attr_getstack(&attributes, &address, &size) == 0 && address) {
            // The guard page(s) at the low end are not usable.
            size_t guard = 0;
            pthread_attr_getguardsize(&attributes, &guard);
            low = static_cast<const char*>(address) + guard;
            top = static_cast<const char*>(address) + size;
        }
        pthread_attr_destroy(&attributes);
    }
    if (!low || low >= here || top < here) {
        // Unknown bounds: the next deep call moves to a segment.
        low = here;
        top = here;
    }
#if defined(VN_SCRIPT_ASAN) || defined(VN_SCRIPT_TSAN)
    if (size_t(here - low) > segmentBytes)
        low = here - segmentBytes;
#endif
    stacks.region = { low, top, 0, low + reserveBytes };
    stacks.initialised = true;
}

ThreadStacks& threadStacks()
{
    ThreadStacks& stacks = t_stacks;
    if (!stacks.initialised)
        initialise(stacks);
    return stacks;
}

Segment takeSegment(ThreadStacks& stacks)
{
    Segment segment = stacks.spare;
    stacks.spare = {};
    if (!segment.mapping) {
        void* mapping = mmap(nullptr, segmentBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
            -1, 0);
        if (mapping == MAP_FAILED)
            throw ScriptError(OutOfStackSpace);
        mprotect(mapping, guardBytes, PROT_NONE);
        segment = { static_cast<char*>(mapping), segmentBytes };
    }
#ifdef VN_SCRIPT_ASAN
    // Frames left by an earlier use (the entry's own) may still be marked.
    __asan_unpoison_memory_region(segment.mapping + guardBytes, segment.size - guardBytes);
#endif
    return segment;
}

void giveBack(ThreadStacks& stacks, Segment segment)
{
    if (!stacks.spare.mapping)
        stacks.spare = segment;
    else
        munmap(segment.mapping, segment.size);
}

struct Switch {
    const std::function<void()>* body = nullptr;
    std::exception_ptr error;
    ucontext_t caller;
    ucontext_t callee;
#ifdef VN_SCRIPT_ASAN
    void* fakeStack = nullptr;
    const void* callerBottom = nullptr;
    size_t callerSize = 0;
#endif
#ifdef VN_SCRIPT_TSAN
    void* callerFiber = nullptr;
    void* calleeFiber = nullptr;
#endif
};

// The segment's first frame: runs the body, keeps what it throws and goes back for good.
void segmentEntry(unsigned lowBits, unsigned highBits)
{
    auto* state = reinterpret_cast<Switch*>((uintptr_t(highBits) << 32) | uintptr_t(lowBits));
#ifdef VN_SCRIPT_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &state->callerBottom, &state->callerSize);
#endif
    try {
        (*state->body)();
    } catch (...) {
        state->error = std::current_exception();
    }
#ifdef VN_SCRIPT_ASAN
    __sanitizer_start_switch_fiber(nullptr, state->callerBottom, state->callerSize);
#endif
#ifdef VN_SCRIPT_TSAN
    __tsan_switch_to_fiber(state->callerFiber, 0);
#endif
    swapcontext(&state->callee, &state->caller);
    std::abort(); // a finished segment is never resumed
}

} // namespace

StackRegion& currentStackRegion() { return threadStacks().region; }

size_t stackReserve() { return reserveBytes; }

size_t defaultScriptStackBytes() { return size_t(32) * 1024 * 1024 * frameFactor; }

namespace {

// Starts the body on the segment and comes back when it is done. A function of its own: the
// context calls return twice as far as the compiler knows.
__attribute__((noinline)) void switchToSegment(Switch& state, char* usable, size_t usableSize)
{
    getcontext(&state.callee);
    state.callee.uc_stack.ss_sp = usable;
    state.callee.uc_stack.ss_size = usableSize;
    state.callee.uc_link = nullptr;
    auto address = reinterpret_cast<uintptr_t>(&state);
    makecontext(&state.callee, reinterpret_cast<void (*)()>(segmentEntry), 2, unsigned(address & 0xFFFFFFFFu),
        unsigned(address >> 32));
#ifdef VN_SCRIPT_TSAN
    state.callerFiber = __tsan_get_current_fiber();
    state.calleeFiber = __tsan_create_fiber(0);
    __tsan_switch_to_fiber(state.calleeFiber, 0);
#endif
#ifdef VN_SCRIPT_ASAN
    __sanitizer_start_switch_fiber(&state.fakeStack, usable, usableSize);
#endif
    swapcontext(&state.caller, &state.callee);
#ifdef VN_SCRIPT_ASAN
    __sanitizer_finish_switch_fiber(state.fakeStack, nullptr, nullptr);
#endif
#ifdef VN_SCRIPT_TSAN
    __tsan_destroy_fiber(state.calleeFiber);
#endif
}

} // namespace

void runOnNewStackSegment(const std::function<void()>& body)
{
    ThreadStacks& stacks = threadStacks();
    Segment segment = takeSegment(stacks);
    const StackRegion saved = stacks.region;
    char* usable = segment.mapping + guardBytes;
    size_t usableSize = segment.size - guardBytes;
    stacks.region = { usable, usable + usableSize, stackDepth(saved, VN_SCRIPT_STACK_POSITION()), usable + reserveBytes };
    Switch state;
    state.body = &body;
    switchToSegment(state, usable, usableSize);
    stacks.region = saved;
    giveBack(stacks, segment);
    if (state.error)
        std::rethrow_exception(state.error);
}

} // namespace plat::script
