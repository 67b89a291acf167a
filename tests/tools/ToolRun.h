// Running the build's programs from the tools' tests: a command line in a shell with settings
// of its own, its exit status and what it wrote on standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace tools_test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string errors;
};

// `program` with `arguments` as the shell reads them; `environment`: "NAME=VALUE ..." settings
// for this run alone.
ToolRun runTool(const std::string& program, const std::string& arguments, const std::string& environment = "");

// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string> linesOf(const std::string& text);

// Writes the bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::string& bytes);

// The same pictures: sizes and every pixel (two empty ones are not).
bool samePicture(const std::string& pngPath, const std::string& otherPngPath);

// A folder of the test's own with a registry into which the servers are registered, where
// projects are made from their sources by teskpack and played by kestrun, headless.
class ProjectBench {
public:
    ProjectBench();
    ~ProjectBench();
    ProjectBench(const ProjectBench&) = delete;
    ProjectBench& operator=(const ProjectBench&) = delete;

    bool isReady() const { return m_ready; }
    std::string file(const std::string& name) const { return m_folder + "/" + name; }

    // Writes the source NAME.tesk and has teskpack make NAME.tsk from it.
    ToolRun pack(const std::string& name, const std::string& source) const;
    // kestrun on NAME.tsk for a while, its picture written to NAME.png and its fatal log to
    // fatal.lst.
    ToolRun play(const std::string& name) const;
    // The same for exitAfter milliseconds at most, without a picture (the project may close its
    // window), shellWords put before the command ("ulimit -s 1024 &&").
    ToolRun playUntilClosed(const std::string& name, int exitAfter, const std::string& shellWords) const;

private:
    // The settings of a headless run that ends after that many milliseconds at most.
    std::string environment(int exitAfter) const;

    std::string m_folder;
    bool m_ready = false;
};

} // namespace tools_test
