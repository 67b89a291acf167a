// The folder order of the source tree and the check that keeps it: a file may include headers
// of its own folder and of the folders below it in the order, never of one above. The order,
// lowest first:
//   platform/sys < platform/draw < platform/gui < platform/gui/controls < platform/display <
//   platform/com < platform/script < mainobject < core < tokens < ui < ide < control <
//   components < engine3d < engine3d/render < components/scene3d < player < host < tools
// A file belongs to the deepest folder of the order that holds it (components/scene3d/ sits
// above engine3d/, the rest of components/ below it; engine3d/render/, the renderer, sits above
// the scene model of engine3d/, which never includes it). tests/, bench/, fuzz/ and examples/ stand
// above everything: they may include anything, and nothing may include them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// The folders in order, lowest first.
const std::vector<std::string>& folderOrder();

// The place in the order of a path relative to the tree's root ("core/Obj.h"); -1 for a path
// in no folder of the order. Folders above the order (tests/ ...) answer folderOrder().size().
int rankOf(std::string_view relativePath);

struct Violation {
    std::string file;    // relative to the root, '/' separators
    int line = 0;
    std::string include; // the included path as written
    std::string message; // "core may not include ide (ide/ProcessorView.h)", or "no file beside
                         // it or under the root (support/Writer.h)"
};

// The quoted include of one line ("platform/gui/Window.h" of `#include "platform/gui/Window.h"`);
// empty for any other line.
std::string includedPath(std::string_view line);

// Every include of the sources under `root` that runs up the order, by file and line, and every
// quoted include that names no file, neither beside the including file nor from the root (the
// tree has one include folder, its root, so that the check sees every dependency).
std::vector<Violation> checkTree(const std::filesystem::path& root);

} // namespace layers
