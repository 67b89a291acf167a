// Token: the base of every value that travels from an output port over connections to input
// ports. It has no state and no operation of its own; processors hold tokens through Ref<Token>
// and find the kind by run-time cast. The value kinds live in tokens/; the ports only need
// this root.
#pragma once

#include "core/Type.h"

namespace vn {

class Token : public virtual Obj {
public:
    ~Token() override = default;
    static constexpr bool listsLeafInstances = false;
};

} // namespace vn
