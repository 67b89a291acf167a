// The two flow kinds of ports: data (an input keeps a default, an output its last token) and
// event. Each is one shared object, compared by identity.
#pragma once

#include "core/Type.h"

namespace vn {

class FlowType : public virtual Obj {
    VN_OBJ(FlowType)
    FlowType() = default;
    explicit FlowType(const Str& name) : m_name(name) {}
    const Str& name() const { return m_name; }

private:
    Str m_name;
};

class FlowTypes {
public:
    // "Data" and "Event"; made on first call, kept for the life of the process.
    static Ref<FlowType> getDataFlow();
    static Ref<FlowType> getEventFlow();
    static FlowType* dataFlow();
    static FlowType* eventFlow();
};

} // namespace vn
