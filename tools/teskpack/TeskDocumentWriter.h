// Writes Tesk project documents: the layout the player reads, for every version
// (the fields a version does not have are left out) and both storage modes. The document's
// texts are UTF-8 (as project sources are); each is stored as an 8-bit text when the code page
// holds every character of it, else as a UTF-16 text. Control states are written as they are.
#pragma once

#include "player/TeskDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class Archive;
}

namespace vn::teskpack {

class TeskDocumentWriter {
public:
    // The "Contents" stream: the header and, in all-in-one mode, the pages and handlers.
    static std::vector<uint8_t> contents(const TeskDocument& document);
    // The side files' bytes: main page file (".mas") and page file i (".000" ...).
    static std::vector<uint8_t> mainPageFile(const TeskDocument& document);
    static std::vector<uint8_t> pageFile(const TeskDocument& document, size_t index);
    // A compound file with one "Contents" stream holding `contents`.
    static std::vector<uint8_t> compoundFile(const std::vector<uint8_t>& contents);

    // Writes the document at `path` (platform form), with its side files in side-file mode.
    static bool writeFiles(const TeskDocument& document, const std::string& path);
    static bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    static void writeHandlers(plat::Archive& archive, const std::vector<TeskHandler>& handlers);
    static void writePageBody(plat::Archive& archive, const TeskPageRecord& page);
};

} // namespace vn::teskpack
