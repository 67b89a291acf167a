// Reads Tesk project documents: an OLE compound file whose "Contents" stream holds the header
// and, in all-in-one mode, every page; in side-file mode the main page and the pages lie in
// plain files next to the document (base name + ".mas", base name + ".000", ".001", ...).
//
// Every count, length and state size is taken as a claim about the data that follows: records
// are read one by one and state bytes as they arrive, so a damaged document ends in a
// TeskDocumentError, never in a large allocation.
#pragma once

#include "player/TeskDocument.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {
class Archive;
}

namespace vn {

// The fields each version brings (the version is compared as stored, a double).
namespace teskVersion {
inline bool hasHeader(double version) { return version > 0.90; }        // header value, record
inline bool hasDocumentName(double version) { return version > 0.91; }  // 2 numbers, 3 texts
inline bool hasMainPage(double version) { return version > 0.92; }
inline bool hasDocumentHandlers(double version) { return version > 0.93; }
inline bool hasWindowSize(double version) { return version > 0.94; }    // 1 number, width, height
inline bool hasTrailingBlock(double version) { return version > 0.95; } // 12 bytes
} // namespace teskVersion

class TeskDocumentError : public std::runtime_error {
public:
    enum class Kind {
        wrongFileName,  // side-file mode with a path that has no extension to cut
        missingSideFile,
        badData,        // short read, negative count or size, damaged text
    };
    TeskDocumentError(Kind kind, const std::string& message)
        : std::runtime_error(message)
        , m_kind(kind)
    {
    }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class TeskDocumentReader {
public:
    enum class OpenResult {
        cannotOpen, // the compound file or its "Contents" stream cannot be opened
        empty,      // "Contents" holds no byte: no document content
        loaded,
    };

    // Opens the compound file at `path` (platform form) and reads it; throws TeskDocumentError.
    static OpenResult readFile(const std::string& path, TeskDocument& document);
    // Reads the "Contents" archive; `path` locates the side files. Throws TeskDocumentError.
    static void read(plat::Archive& archive, const std::string& path, TeskDocument& document);

    // The side files' base: the path before its last '.'; none when the path has no '.' or
    // its only '.' is the first character.
    static std::optional<std::string> sideFileBase(std::string_view path);
    static std::string mainPageFile(std::string_view base);
    static std::string pageFile(std::string_view base, uint32_t index);

    static TeskPageRecord readPageBody(plat::Archive& archive);
    static std::vector<TeskHandler> readHandlers(plat::Archive& archive);
};

} // namespace vn
