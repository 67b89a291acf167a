#include "ToolRun.h"

#include "platform/draw/PngWriter.h"
#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

namespace tools_test {

ToolRun runTool(const std::string& program, const std::string& arguments, const std::string& environment)
{
    static std::atomic<int> s_runs{0};
    const std::string base = vn::testing::scratchFolder() + "/run-" + std::to_string(++s_runs);
    const std::string command =
        environment + " '" + program + "' " + arguments + " >'" + base + ".out' 2>'" + base + ".err'";
    ToolRun run;
    run.status = vn::test::runCommand(command);
    run.out = vn::test::readFile(base + ".out");
    run.errors = vn::test::withoutCheckerNotes(vn::test::readFile(base + ".err"));
    std::filesystem::remove(base + ".out");
    std::filesystem::remove(base + ".err");
    return run;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    return bool(file << bytes) && bool(file.flush());
}

bool samePicture(const std::string& pngPath, const std::string& otherPngPath)
{
    plat::Surface one, other;
    if (!plat::readPng(pngPath, one) || !plat::readPng(otherPngPath, other) || one.isEmpty())
        return false;
    return one.width() == other.width() && one.height() == other.height()
        && std::equal(one.data(), one.data() + size_t(one.width()) * size_t(one.height()), other.data());
}

#if defined(VN_KESTRUN)

ProjectBench::ProjectBench()
{
    std::string pattern = vn::testing::scratchFolder() + "/project-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return;
    m_folder = pattern;
    std::filesystem::create_directories(file("drive-c"));
    std::istringstream servers(VN_SERVER_LIBRARIES);
    m_ready = true;
    for (std::string server; servers >> server;)
        m_ready = m_ready && vn::test::runCommand("VN_REGISTRY='" + file("registry.vnreg") + "' '" + VN_REGSVR + "' -s '" + server + "'") == 0;
}

ProjectBench::~ProjectBench()
{
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

ToolRun ProjectBench::pack(const std::string& name, const std::string& source) const
{
    if (!writeFile(file(name + ".tesk"), source))
        return {-1, "", "cannot write " + file(name + ".tesk")};
    return runTool(VN_TESKPACK, "'" + file(name + ".tesk") + "' '" + file(name + ".tsk") + "'");
}

ToolRun ProjectBench::play(const std::string& name) const
{
    // The exit time counts from the program's start, its libraries' loading included.
    return runTool(VN_KESTRUN, "'" + file(name + ".tsk") + "'",
                   environment(1500 * VN_BUILD_SLOWNESS) + " VN_SCREENSHOT='" + file(name + ".png") + "'");
}

ToolRun ProjectBench::playUntilClosed(const std::string& name, int exitAfter, const std::string& shellWords) const
{
    return runTool(VN_KESTRUN, "'" + file(name + ".tsk") + "'", shellWords + " " + environment(exitAfter));
}

std::string ProjectBench::environment(int exitAfter) const
{
    return "VN_DISPLAY=headless VN_EXIT_AFTER_MS=" + std::to_string(exitAfter) + " VN_REGISTRY='" + file("registry.vnreg")
        + "' VN_DRIVE_C='" + file("drive-c") + "' VN_FATAL_LOG='" + file("fatal.lst") + "'";
}

#endif

} // namespace tools_test
