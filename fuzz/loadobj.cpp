// Reads arbitrary bytes as a text object file, then writes and dumps what it made.
#include "core/Atom.h"
#include "core/Links.h"
#include "core/ObjectFile.h"
#include "core/Type.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace vn;

class FuzzNode : public virtual Obj {
    VN_OBJ(FuzzNode)
    VN_ATOM(bool, flag, false);
    VN_ATOM(int32_t, count, 0);
    VN_ATOM(float, ratio, 0.0f);
    VN_ATOM(double, precise, 0.0);
    VN_ATOM(Str, text, "");
    VN_ATOM(Col24, color, Col24());
    VN_ATOM(DRange, range, DRange{0, 1});
    VN_ATOM(Vect3, position, Vect3{});
    VN_ATOM(Dims, size, Dims{});
    VN_LINK(FuzzNode, next);
    VN_WEAK_LINK(FuzzNode, back);
    VN_LINKS(Obj, items);
    VN_WEAK_LINKS(FuzzNode, seen);
};

class FuzzLeaf : public virtual Obj {
    VN_OBJ(FuzzLeaf)
    VN_ATOM(Str, name, "");
    VN_LINK(FuzzNode, owner);
    bool followReferences() const override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_quietLog = (setenv("VN_FATAL_LOG", "/dev/null", 0), true);
    (void)s_quietLog;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Ref<Obj> main = loadObj(in);
    if (main) {
        std::ostringstream out;
        saveObj(main, out);
        std::vector<Str> lines = dumpObjectLines(main);
        if (lines.empty() || !lines.back().isEmpty())
            __builtin_trap();   // every dump of an object ends with the empty line of its last block
    }
    return 0;
}
