#include "core/DeepDelivery.h"

#include "core/Emissions.h"
#include "core/FatalLog.h"
#include "core/IProcessor.h"
#include "core/InputPort.h"
#include "core/Type.h"
#include "core/WorkScreen.h"

#include "platform/script/ScriptStack.h"

#include <string>

namespace vn::deepDelivery {

__thread uintptr_t t_floor = 0;
__thread uintptr_t t_span = 0;
__thread bool t_told = false;
__thread uint64_t t_interruptsAtStart = 0;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr size_t frameFactor = 2;   // a sanitizer's frames are larger
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr size_t frameFactor = 2;
#else
constexpr size_t frameFactor = 1;
#endif
#else
constexpr size_t frameFactor = 1;
#endif

// Some millions of hops: no page holds a chain that long, and the memory it would take is
// still there to be had.
constexpr size_t depthLimit = size_t(1) << 30;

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

// Once for the thread's outermost emission.
void tell(const std::string& line)
{
    if (!t_told) {
        t_told = true;
        fatalLog(line.c_str());
    }
}

void tellTooDeep(InputPort& input) { tell("stack overflow: a delivery nested too deep stopped at " + where(input)); }

// The room of the region the thread runs on now becomes the one mayRefuse compares with.
void measure(const plat::script::StackRegion& region)
{
    t_floor = reinterpret_cast<uintptr_t>(region.reserveTop);
    t_span = reinterpret_cast<uintptr_t>(region.top) > t_floor ? reinterpret_cast<uintptr_t>(region.top) - t_floor : 0;
}

} // namespace

size_t maxDepthBytes() { return depthLimit * frameFactor; }

Verdict verdict(InputPort& input, uintptr_t frame)
{
    // Only a delivery of an emission stops: a token handed to an input outside any (a new
    // connection's current token) is not part of an interrupted run.
    if (plat::scriptInterrupts() != t_interruptsAtStart && emissions::active()) {
        tell("delivery stopped at " + where(input) + ": the program is ending");
        return Verdict::refuse;
    }
    const plat::script::StackRegion& region = plat::script::currentStackRegion();
    const char* here = reinterpret_cast<const char*>(frame);
    if (here >= region.low && here < region.top && !plat::script::needsNewSegment(region, here)) {
        measure(region);
        return Verdict::deliver;
    }
    // Within the region's reserve (or outside a region whose bounds are unknown).
    if (here <= region.top && plat::script::stackDepth(region, here) > maxDepthBytes()) {
        tellTooDeep(input);
        return Verdict::refuse;
    }
    return Verdict::moveStack;
}

void receiveOnNewSegment(InputPort& input, Token* token)
{
    const uintptr_t floor = t_floor;
    const uintptr_t span = t_span;
    bool began = false;
    try {
        plat::script::runOnNewStackSegment([&] {
            began = true;
            measure(plat::script::currentStackRegion());
            input.receive(token);
        });
    } catch (...) {
        t_floor = floor;
        t_span = span;
        if (began)
            throw;
        // No segment could be mapped: the token stops here.
        tellTooDeep(input);
        return;
    }
    t_floor = floor;
    t_span = span;
}

} // namespace vn::deepDelivery
