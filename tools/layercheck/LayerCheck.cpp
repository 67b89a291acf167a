#include "tools/layercheck/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace layers {

namespace fs = std::filesystem;

namespace {

// Folders above the order: they may include anything, and nothing may include them.
const std::vector<std::string> s_topFolders = {"tests", "bench", "fuzz", "examples"};

bool isUnder(std::string_view path, std::string_view folder)
{
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/';
}

bool isSource(const fs::path& path)
{
    static const std::vector<std::string> extensions = {".h", ".hpp", ".inl", ".c", ".cc", ".cpp"};
    return std::find(extensions.begin(), extensions.end(), path.extension().string()) != extensions.end();
}

std::string folderName(int rank)
{
    const auto& order = folderOrder();
    return rank >= 0 && size_t(rank) < order.size() ? order[size_t(rank)] : s_topFolders.front();
}

// The file an include names, as a path relative to the root: beside the including file, else
// as written from the root (the one include folder of the tree); empty when neither exists.
std::string resolve(const fs::path& root, const std::string& file, const std::string& include)
{
    std::error_code error;
    fs::path beside = fs::path(file).parent_path() / include;
    if (fs::is_regular_file(root / beside, error))
        return beside.lexically_normal().generic_string();
    if (fs::is_regular_file(root / include, error))
        return fs::path(include).lexically_normal().generic_string();
    return {};
}

void checkFile(const fs::path& root, const std::string& file, int rank, std::vector<Violation>& out)
{
    std::ifstream in(root / file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string include = includedPath(line);
        if (include.empty())
            continue;
        std::string target = resolve(root, file, include);
        if (target.empty()) {
            // An include folder the build adds elsewhere would hide a dependency from the check.
            out.push_back({file, number, include, "no file beside it or under the root (" + include + ")"});
            continue;
        }
        int targetRank = rankOf(target);
        if (targetRank > rank)
            out.push_back({file, number, include,
                           folderName(rank) + " may not include " + folderName(targetRank) + " (" + include + ")"});
    }
}

} // namespace

const std::vector<std::string>& folderOrder()
{
    static const std::vector<std::string> order = {
        "platform/sys", "platform/draw", "platform/gui", "platform/gui/controls", "platform/display",
        "platform/com", "platform/script", "mainobject", "core", "tokens", "ui", "ide", "control",
        "components", "engine3d", "engine3d/render", "components/scene3d", "player", "host", "tools"};
    return order;
}

int rankOf(std::string_view relativePath)
{
    const auto& order = folderOrder();
    int rank = -1;
    size_t longest = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (isUnder(relativePath, order[i]) && order[i].size() > longest) {
            rank = int(i);
            longest = order[i].size();
        }
    if (rank < 0)
        for (const auto& top : s_topFolders)
            if (isUnder(relativePath, top))
                return int(order.size());
    return rank;
}

std::string includedPath(std::string_view line)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos || line[i] != '#')
        return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string_view::npos || line.substr(i, 7) != "include")
        return {};
    size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string_view::npos || line[open] != '"')
        return {};
    size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(line.substr(open + 1, close - open - 1));
}

std::vector<Violation> checkTree(const fs::path& root)
{
    // The top folders of the order (platform, mainobject, core ...), each walked once.
    std::vector<std::string> tops;
    for (const auto& folder : folderOrder())
        if (std::string top = folder.substr(0, folder.find('/')); std::find(tops.begin(), tops.end(), top) == tops.end())
            tops.push_back(top);
    std::vector<std::string> files;
    for (const auto& top : tops) {
        std::error_code error;
        if (!fs::is_directory(root / top, error))
            continue;
        for (fs::recursive_directory_iterator it(root / top, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file(error) && isSource(it->path()))
                files.push_back(fs::relative(it->path(), root, error).generic_string());
    }
    std::sort(files.begin(), files.end());
    std::vector<Violation> out;
    for (const auto& file : files)
        if (int rank = rankOf(file); rank >= 0)
            checkFile(root, file, rank, out);
    return out;
}

} // namespace layers
