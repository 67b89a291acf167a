#include "core/FlowTypes.h"

namespace vn {

namespace {

// Held by a root that is never released, so the two objects live as long as the process.
FlowType* keepForever(const char* name)
{
    auto* holder = new Ref<FlowType>(makeObj<FlowType>(Str(name)));
    return holder->get();
}

} // namespace

FlowType* FlowTypes::dataFlow()
{
    static FlowType* const s_data = keepForever("Data");
    return s_data;
}

FlowType* FlowTypes::eventFlow()
{
    static FlowType* const s_event = keepForever("Event");
    return s_event;
}

Ref<FlowType> FlowTypes::getDataFlow() { return Ref<FlowType>(dataFlow()); }
Ref<FlowType> FlowTypes::getEventFlow() { return Ref<FlowType>(eventFlow()); }

} // namespace vn
