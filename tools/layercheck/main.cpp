// layercheck [ROOT]: lists every include of the source tree at ROOT (default: the current
// folder) that runs up the folder order or names no file, one line FILE:LINE: MESSAGE; exit
// status 1 when there is any, 2 when ROOT is no folder.
#include "tools/layercheck/LayerCheck.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    std::filesystem::path root = argc > 1 ? argv[1] : ".";
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        std::fprintf(stderr, "layercheck: no folder %s\n", root.string().c_str());
        return 2;
    }
    auto violations = layers::checkTree(root);
    for (const auto& v : violations)
        std::printf("%s:%d: %s\n", v.file.c_str(), v.line, v.message.c_str());
    return violations.empty() ? 0 : 1;
}
