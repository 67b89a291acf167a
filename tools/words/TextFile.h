// Reading the texts people write for the tools (project sources, vnnet scripts), from a file or,
// for "-", from the standard input: the bytes whole, within a size limit, or why they cannot be
// had. A text holds no control characters but tabs, line and page breaks, so a packed document,
// a picture or any other binary file is told apart before a byte of it reaches a message. A
// leading UTF-8 byte-order mark, which some editors write, is no part of the text. A pipe, a
// FIFO or a terminal is read as its writer sends, for as long as the writer takes (a FIFO
// nobody writes yet is waited for), until the program is ending (platform/sys/EndingWaits.h:
// its exit time, a quit signal): the read ends then.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vn::tools {

struct TextFile {
    enum class Fault {
        none,
        folder,      // the path names a folder
        cannotOpen,  // `reason` says why (the system's words)
        cannotRead,  // the same
        closedInput, // "-" with the standard input closed: nothing to read, not an empty text
        tooLarge,    // more bytes than the limit
        binary,      // bytes that no text holds
        ended,       // the program is ending (its exit time, a quit signal) while the read waited
    };
    Fault fault = Fault::none;
    std::string reason;
    bool packedDocument = false; // binary, and a compound file: a packed Tesk document
    bool utf16 = false;          // binary, and a text in UTF-16
    std::string bytes;           // the text, without its byte-order mark
};

TextFile readTextFile(const std::string& path, size_t maximumSize);

// Whether the bytes hold a control character other than a tab, a line or a page break.
bool holdsBinaryData(std::string_view bytes);
// Whether the bytes start as a compound file, the container of a packed Tesk document.
bool isCompoundFile(std::string_view bytes);
// Whether the bytes are a text in UTF-16: a byte-order mark of UTF-16, or (as some editors write
// none) their first characters are text characters whose every other byte is 0.
bool isUtf16Text(std::string_view bytes);
// The bytes after a leading UTF-8 byte-order mark (all of them when there is none).
std::string_view withoutByteOrderMark(std::string_view bytes);

} // namespace vn::tools
