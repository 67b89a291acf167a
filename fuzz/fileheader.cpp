// Reads a binary file header and then length-prefixed texts from arbitrary bytes.
#include "core/FileHeader.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    vn::FileHeader header;
    if (header.read(in)) {
        (void)header.hasMagic();
        (void)header.typeName().length();
    }
    // Every loop either reads at least four bytes or fails the stream, so it ends.
    while (in) {
        const vn::Str text = vn::readStr(in);
        if (text.length() > static_cast<int>(size))
            __builtin_trap();   // a text longer than the input came from nowhere
    }
    return 0;
}
