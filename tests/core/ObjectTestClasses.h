// Small engine classes the object-model tests build graphs from, and a capture of the
// fatal-message log.
#pragma once

#include "core/Atom.h"
#include "core/FatalLog.h"
#include "core/Links.h"
#include "core/Type.h"
#include "tests/support/FatalLogCapture.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vntest {

using namespace vn;

class TestNode : public virtual Obj {
    VN_OBJ(TestNode)
    VN_ATOM(Str, label, "");
    VN_LINK(TestNode, next);
    VN_LINKS(TestNode, children);
    VN_WEAK_LINK(TestNode, parent);

    void beforeDestroy() override
    {
        // Threads may destroy nodes at the same time: each destruction runs outside any lock.
        std::lock_guard<std::mutex> lock(s_destroyedLock);
        s_destroyed.push_back(label.get());
    }
    static inline std::vector<Str> s_destroyed;   // labels, in order of destruction
    static inline std::mutex s_destroyedLock;
};

class TestOther : public virtual Obj {
    VN_OBJ(TestOther)
    VN_WEAK_LINKS(TestNode, watched);
};

class TestAbstract : public virtual Obj {
    VN_OBJ(TestAbstract)
    virtual void mustOverride() = 0;
};

// One attribute of every atomic kind, and a link.
class TestAllKinds : public virtual Obj {
    VN_OBJ(TestAllKinds)
    VN_ATOM(bool, flag, false);
    VN_ATOM(int32_t, count, 0);
    VN_ATOM(float, ratio, 0.0f);
    VN_ATOM(double, precise, 0.0);
    VN_ATOM(Str, text, "");
    VN_ATOM(Col24, color, Col24());
    VN_ATOM(DRange, range, DRange{0, 1});
    VN_ATOM(Vect3, position, Vect3{});
    VN_ATOM(Dims, size, Dims{});
    VN_LINK(TestNode, node);
};

// Writes its atomic attributes but neither writes nor follows its references.
class TestNoFollow : public virtual Obj {
    VN_OBJ(TestNoFollow)
    VN_ATOM(int32_t, value, 7);
    VN_LINK(TestNode, owner);
    bool followReferences() const override { return false; }
};

// The presentation record of a plugged processor, as far as its text goes.
class TestPlugObjPD : public virtual Obj {
    VN_OBJ(TestPlugObjPD)
    VN_ATOM(Str, id, "");
    VN_ATOM(bool, minimized, false);
    VN_ATOM(Dims, normalSize, Dims{});
    VN_ATOM(Dims, minimizedSize, Dims{});
    VN_ATOM(bool, nestedEdit, false);
    VN_ATOM(Str, ownerName, "");
};

inline Ref<TestNode> node(const char* label)
{
    Ref<TestNode> made = makeObj<TestNode>();
    made->label = label;
    return made;
}

inline int liveNodes() { return TestNode::LocalType::instance()->instanceCount(); }

using vn::testing::FatalLogCapture;

} // namespace vntest
