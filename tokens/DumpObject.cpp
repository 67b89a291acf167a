#include "tokens/DumpObject.h"

#include "core/ObjectFile.h"

namespace vn {

Ref<TextSequence> dumpObject(const Ref<Obj>& root)
{
    Ref<TextSequence> lines = makeObj<TextSequence>();
    for (const Str& line : dumpObjectLines(root))
        lines->append(line);
    return lines;
}

} // namespace vn
