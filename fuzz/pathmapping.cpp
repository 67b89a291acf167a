// Path texts from anywhere (documents, scripts, command lines) through the path layer: the
// mapping, the wildcard matcher and the code-page conversions must take any bytes.
#include "platform/sys/CodePage.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/Wildcard.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    plat::mapPathLexically(text);
    plat::isRootPath(text);

    // The first line is a pattern, the rest a name.
    const auto newline = text.find('\n');
    const std::string pattern = text.substr(0, newline);
    const std::string name = newline == std::string::npos ? std::string() : text.substr(newline + 1);
    plat::matchesWildcardAnsi(pattern, name);

    if (plat::ansiFromUtf8(plat::utf8FromAnsi(text)) != text)
        __builtin_trap();
    plat::utf16FromUtf8(text);
    plat::ansiFromUtf8(text);
    return 0;
}
