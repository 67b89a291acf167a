#include "core/DeepDelivery.h"

#include "core/Emissions.h"
#include "core/FatalLog.h"
#include "core/IProcessor.h"
#include "core/InputPort.h"
#include "core/Type.h"
#include "core/WorkScreen.h"

#include <pthread.h>

#include <algorithm>
#include <string>

namespace vn::deepDelivery {

__thread uintptr_t t_floor = 0;
__thread uintptr_t t_span = 0;
__thread bool t_told = false;
__thread uint64_t t_interruptsAtStart = 0;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uintptr_t frameFactor = 2;   // a sanitizer's frames are larger
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr uintptr_t frameFactor = 2;
#else
constexpr uintptr_t frameFactor = 1;
#endif
#else
constexpr uintptr_t frameFactor = 1;
#endif

// Room for what a handler does at the end of a long chain: its own work, a message box's loop.
constexpr uintptr_t handlerReserve = uintptr_t(256) * 1024 * frameFactor;

// The room a handler may need below the input that takes a token, on a stack of that size.
uintptr_t reserveFor(uintptr_t stackBytes) { return std::min(handlerReserve, stackBytes / 4); }

// The usable part of the calling thread's stack: [low, top); false when unknown.
bool threadStack(uintptr_t& low, uintptr_t& top)
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return false;
    void* address = nullptr;
    size_t size = 0;
    size_t guard = 0;
    const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0 && address && size;
    pthread_attr_getguardsize(&attributes, &guard);
    pthread_attr_destroy(&attributes);
    if (!known || guard >= size)
        return false;
    low = reinterpret_cast<uintptr_t>(address) + guard;
    top = reinterpret_cast<uintptr_t>(address) + size;
    return true;
}

// The thread's stack, measured at its first refusal test: the lowest usable address (0 when the
// bounds are unknown, 1 before they were measured).
__thread uintptr_t t_low = 1;

void measure(uintptr_t frame)
{
    uintptr_t low = 0;
    uintptr_t top = 0;
    if (!threadStack(low, top) || frame < low || frame >= top) {
        t_low = 0;   // every delivery of this thread comes here, and none is refused
        return;
    }
    t_low = low;
    t_floor = low + reserveFor(top - low);
    t_span = top - t_floor;
}

std::string where(InputPort& input)
{
    std::string text;
    IProcessor* processor = input.owner();
    if (processor) {
        if (Ref<IProView> view = processor->getView())
            text = view->logName();
        const char* type = processor->getType() ? processor->getType()->name() : "";
        text = text.empty() ? std::string(type) : text + " (" + type + ")";
    }
    if (text.empty())
        text = "a processor";
    return text + ", input " + input.getName().c_str();
}

} // namespace

bool refuses(InputPort& input, uintptr_t frame)
{
    // Only a delivery of an emission stops: a token handed to an input outside any (a new
    // connection's current token) is not part of an interrupted run.
    if (plat::scriptInterrupts() != t_interruptsAtStart && emissions::active()) {
        if (!t_told) {
            t_told = true;
            fatalLog(("delivery stopped at " + where(input) + ": the program is ending").c_str());
        }
        return true;
    }
    if (t_low == 1)
        measure(frame);
    // Refused only below the room and on the thread's own stack: a frame outside it runs on
    // another one (a script's stack segment), whose room is not known here.
    if (!t_low || frame >= t_floor || frame < t_low)
        return false;
    if (!t_told) {
        t_told = true;
        fatalLog(("stack overflow: a delivery nested too deep stopped at " + where(input)).c_str());
    }
    return true;
}

} // namespace vn::deepDelivery
