// Reads arbitrary bytes as a universe text file; when they read, prepares the universe as the
// universe reader does, writes it (plain and with scrambled vertices) and reads that text again.
#include "engine3d/Universe.h"
#include "engine3d/UniverseReader.h"
#include "engine3d/UniverseWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int readBytes(const void* data, size_t size, vn::e3d::Universe& universe)
{
    // fmemopen refuses an empty buffer: an empty file reads from an empty temporary file.
    std::FILE* file = size ? fmemopen(const_cast<void*>(data), size, "r") : std::tmpfile();
    if (!file)
        return -1;
    int lines = 0;
    int16_t diagnostic = 0;
    int result = vn::e3d::readUniverseText(file, &lines, &diagnostic, &universe, nullptr, true);
    std::fclose(file);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_quiet = [] {
        setenv("VN_FATAL_LOG", "/dev/null", 0);
        return true;
    }();
    (void)s_quiet;
    vn::e3d::Universe universe;
    if (readBytes(data, size, universe) != 0)
        return 0;
    universe.prepareAfterRead();
    for (bool scramble : {false, true}) {
        char* text = nullptr;
        size_t length = 0;
        std::FILE* out = open_memstream(&text, &length);
        vn::e3d::writeUniverseText(out, &universe, true, scramble);
        std::fclose(out);
        vn::e3d::Universe again;
        readBytes(text, length, again);
        std::free(text);
    }
    return 0;
}
