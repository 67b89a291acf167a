#include "tools/teskpack/SourceFile.h"

#include "tools/words/TextFile.h"

namespace vn::teskpack {

namespace {

// Source files beyond this size are refused rather than read.
constexpr size_t maximumSourceSize = 64u << 20;

} // namespace

std::optional<std::string> sourceFileText(const std::string& path, std::string& problem)
{
    // A source is a file: "-" is one of that name, not the standard input.
    tools::TextFile file = tools::readTextFile(path == "-" ? "./-" : path, maximumSourceSize);
    switch (file.fault) {
    case tools::TextFile::Fault::none: return std::move(file.bytes);
    case tools::TextFile::Fault::folder: problem = "cannot read " + path + ": it is a folder"; break;
    case tools::TextFile::Fault::cannotOpen:
    case tools::TextFile::Fault::cannotRead: problem = "cannot read " + path + ": " + file.reason; break;
    case tools::TextFile::Fault::closedInput: problem = "cannot read the standard input: it is closed"; break;
    case tools::TextFile::Fault::ended: problem = "cannot read " + path + ": the program is ending"; break;
    case tools::TextFile::Fault::tooLarge: problem = path + " is not a project source: larger than 64 MB"; break;
    case tools::TextFile::Fault::binary:
        problem = path
            + (file.packedDocument ? " is a packed Tesk document, not a project source (teskpack SOURCE OUTPUT)"
               : file.utf16        ? " is a text in UTF-16: save it as UTF-8, the encoding of a project source"
                                   : " is not a project source: it holds binary data");
        break;
    }
    return std::nullopt;
}

} // namespace vn::teskpack
