// teskpack SOURCE OUTPUT: makes the Tesk project document OUTPUT from the readable project
// source SOURCE (UTF-8). A faulty source is reported as FILE:LINE: message (every mistake the
// checks find, one a line), with exit status 2; a line whose character became '?' is named as
// FILE:LINE: warning: ..., and the document is made. An output that is a folder, the source
// itself or another file than a packed document (ExistingOutput.h), and a source that cannot be
// read or is no text, are refused with one line and status 2; a document that cannot be written
// (made read-only among them) is status 1, with the reason. Nothing of the author's changes
// unless the pack succeeds (OutputFile.h). --help (-h) prints the usage; -- ends the options.
// SIGINT, SIGTERM and SIGHUP end it at once with a line (EndingSignals.h), also while it waits
// for a source that a FIFO's writer is slow to send.
//
// The program itself holds no engine: it checks its arguments and reads the source, then loads
// the packing module (PackModule.h) with no registry for the engine to open.
#include "tools/teskpack/EndingSignals.h"
#include "tools/teskpack/ExistingOutput.h"
#include "tools/teskpack/OutputFile.h"
#include "tools/teskpack/PackModule.h"
#include "tools/teskpack/SourceFile.h"
#include "tools/teskpack/Usage.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// The packing module, beside the program.
vn::teskpack::PackEntry loadPackEntry(std::string& problem)
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = length > 0 ? std::string(self, size_t(length)) : std::string();
    folder = folder.substr(0, folder.rfind('/') + 1);
    // A path that cannot name a file: the engine's class lookups find nothing and touch nothing.
    ::setenv("VN_REGISTRY", "/dev/null/no registry for teskpack", 1);
    void* module = ::dlopen((folder + vn::teskpack::kPackModule).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = ::dlerror();
        problem = error ? error : "cannot load " + folder + vn::teskpack::kPackModule;
        return nullptr;
    }
    return reinterpret_cast<vn::teskpack::PackEntry>(::dlsym(module, vn::teskpack::kPackEntry));
}

} // namespace

int main(int argc, char** argv)
{
    vn::teskpack::endAtQuitSignals();
    // --help (-h) anywhere among the options; "--" ends them, so that a file may begin with '-'.
    std::vector<std::string> operands;
    bool options = true;
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && (argument == "--help" || argument == "-h")) {
            help = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "teskpack: unknown option %s (teskpack --help shows the usage; -- ends the options)\n", argv[i]);
            return 2;
        } else {
            operands.emplace_back(argument);
        }
    }
    if (help) {
        std::fputs(vn::teskpack::usage, stdout);
        return 0;
    }
    if (operands.size() > 2) {
        std::string extra;
        for (size_t i = 2; i < operands.size(); ++i)
            extra += " " + operands[i];
        const size_t count = operands.size() - 2;
        std::fprintf(stderr, "teskpack: %s too many:%s (teskpack SOURCE OUTPUT; teskpack --help shows the usage)\n",
                     count == 1 ? "one argument" : (std::to_string(count) + " arguments").c_str(), extra.c_str());
        return 2;
    }
    if (operands.size() != 2) {
        std::fputs(vn::teskpack::usage, stderr);
        return 2;
    }
    const std::string& source = operands[0];
    const std::string& output = operands[1];
    if (std::optional<std::string> refusal = vn::teskpack::outputRefusal(source, output)) {
        std::fprintf(stderr, "teskpack: %s\n", refusal->c_str());
        return 2;
    }
    std::string problem;
    std::optional<std::string> text = vn::teskpack::sourceFileText(source, problem);
    if (!text) {
        std::fprintf(stderr, "teskpack: %s\n", problem.c_str());
        return 2;
    }
    // Swapped arguments are named by the source's line above; another file is kept here.
    if (std::optional<vn::teskpack::Refusal> refusal = vn::teskpack::existingOutputRefusal(output)) {
        std::fprintf(stderr, "teskpack: %s\n", refusal->line.c_str());
        return refusal->status;
    }
    vn::teskpack::PackEntry pack = loadPackEntry(problem);
    if (!pack) {
        std::fprintf(stderr, "teskpack: %s\n", problem.c_str());
        return 1;
    }
    vn::teskpack::PackResult result;
    pack(*text, source, result);
    for (const std::string& line : result.lines)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (result.status != 0)
        return result.status;
    std::string reason;
    if (!vn::teskpack::replaceFile(output, result.document, reason)) {
        std::fprintf(stderr, "teskpack: cannot write %s: %s\n", output.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}
