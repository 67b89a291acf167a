// teskpack SOURCE OUTPUT: makes the Tesk project document OUTPUT from the readable project
// source SOURCE (UTF-8). A faulty source is reported as FILE:LINE: message (every mistake the
// checks find, one a line), with exit status 2; a line whose character became '?' is named as
// FILE:LINE: warning: ..., and the document is made. --help (-h) prints the usage (Usage.cpp).
#include "tools/teskpack/TeskDocumentWriter.h"
#include "tools/teskpack/ProjectSource.h"
#include "tools/teskpack/Usage.h"

#include "platform/sys/PathMapping.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(vn::teskpack::usage, stdout);
        return 0;
    }
    if (argc != 3) {
        std::fputs(vn::teskpack::usage, stderr);
        return 2;
    }
    const std::string output = argv[2];
    std::remove(output.c_str()); // a failed run leaves no stale document behind
    try {
        std::vector<std::string> warnings;
        vn::TeskDocument document = vn::teskpack::ProjectSource::parseFile(argv[1], &warnings);
        for (const std::string& warning : warnings)
            std::fprintf(stderr, "%s\n", warning.c_str());
        if (document.storageMode != vn::TeskDocument::allInOne
            || !vn::teskpack::TeskDocumentWriter::writeFiles(document, plat::platformPathFromHost(output))) {
            std::remove(output.c_str());
            std::fprintf(stderr, "teskpack: cannot write %s\n", output.c_str());
            return 1;
        }
    } catch (const vn::teskpack::ProjectSourceError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::remove(output.c_str());
        std::fprintf(stderr, "teskpack: %s\n", error.what());
        return 1;
    }
    return 0;
}
