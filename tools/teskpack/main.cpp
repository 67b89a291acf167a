// teskpack SOURCE OUTPUT: makes the Tesk project document OUTPUT from the readable project
// source SOURCE (UTF-8). A faulty source is reported as FILE:LINE: message, with exit status 2;
// a line whose character became '?' is named as FILE:LINE: warning: ..., and the document is made.
#include "tools/teskpack/TeskDocumentWriter.h"
#include "tools/teskpack/ProjectSource.h"

#include "platform/sys/PathMapping.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: teskpack SOURCE OUTPUT\n");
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
