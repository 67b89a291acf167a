// Shell execution: opening a file the way the desktop would, without any command interpreter.
//
// A program (an executable file) is started directly with an argument list; a document, a
// folder or a URL is handed to the desktop opener "xdg-open" as one argument. Nothing of the
// name or the parameters is ever read by a shell, so spaces, quotes and characters such as
// ; | & $ ` reach the program as they are. The call returns as soon as the program has been
// started; a helper thread waits for it, so no finished program is left as a zombie.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// As on the platform, a value above 32 means the program was started.
enum class ShellResult : int32_t {
    outOfResources = 0,
    fileNotFound = 2,
    pathNotFound = 3,
    accessDenied = 5,
    badFormat = 11,      // an executable file that cannot be run
    noAssociation = 31,  // an unknown verb, or a document with no opener installed
    started = 33,
};

inline bool succeeded(ShellResult result)
{
    return static_cast<int32_t>(result) > 32;
}

// Opens `file` with `verb` ("open" or empty; other verbs are unknown). `parameters` are the
// program's arguments in the platform's command-line form (blanks separate them, double quotes
// group them); `directory` is the program's working folder, empty for the current one. Texts are
// in the 8-bit code page; paths may be in Windows form and are mapped to host paths. `showCommand` (1: a normal window) is recorded, nothing else: programs
// choose their own windows here.
ShellResult shellExecute(std::string_view verb, std::string_view file, std::string_view parameters,
    std::string_view directory, int32_t showCommand);

// One call as the recorder saw it.
struct ShellCall {
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
    int32_t showCommand = 0;
    ShellResult result = ShellResult::outOfResources;
    std::vector<std::string> arguments;  // what was (or would have been) started, program first
    int32_t processId = 0;               // 0 when nothing was started
};

// Lets tests see the calls. With runPrograms false nothing is started, though the answer is
// the one a real start would give up to that point.
class ShellRecorder {
public:
    static void start(bool runPrograms);
    static void stop();
    static std::vector<ShellCall> calls();
};

// Splits parameters by the platform's command-line rules.
std::vector<std::string> splitShellParameters(std::string_view parameters);

}  // namespace plat
