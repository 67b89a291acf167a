#include "platform/sys/Shell.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/PathMapping.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace plat {

namespace {

std::mutex s_recorderMutex;
bool s_recording = false;
bool s_runWhileRecording = true;
std::vector<ShellCall> s_calls;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// "scheme:rest" with a scheme of two letters or more (one letter is a drive).
bool looksLikeUrl(std::string_view name)
{
    size_t colon = name.find(':');
    if (colon == std::string_view::npos || colon < 2)
        return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = name[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

std::string absolutePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    char* here = ::getcwd(nullptr, 0);
    std::string base = here ? here : "/";
    std::free(here);
    return base + (base.size() > 1 ? "/" : "") + path;
}

bool isExecutableFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The executable `name` in the folders of PATH, or empty.
std::string findInPath(std::string_view name)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string_view::npos)
            end = folders.size();
        std::string folder(folders.substr(start, end - start));
        if (!folder.empty()) {
            std::string candidate = folder + "/" + std::string(name);
            if (isExecutableFile(candidate))
                return absolutePath(candidate);
        }
        start = end + 1;
    }
    return {};
}

ShellResult resultOfError(int error)
{
    switch (error) {
    case ENOENT: return ShellResult::fileNotFound;
    case ENOTDIR: return ShellResult::pathNotFound;
    case EACCES:
    case EPERM: return ShellResult::accessDenied;
    case ENOEXEC: return ShellResult::badFormat;
    default: return ShellResult::outOfResources;
    }
}

// What to start for a request: the argument list, or the failure.
ShellResult plan(std::string_view verb, std::string_view file, std::string_view parameters,
    std::string_view directory, std::vector<std::string>& arguments, std::string& workingFolder)
{
    if (!verb.empty() && !equalsIgnoringCase(verb, "open"))
        return ShellResult::noAssociation;
    if (file.empty())
        return ShellResult::fileNotFound;
    // The program starts in the given folder, else in the platform's current directory (which
    // a program may have set apart from the process's working folder).
    workingFolder = directory.empty() ? currentDirectory() : mapPath(directory);
    struct stat folderState;
    if (!directory.empty()
        && (workingFolder.empty() || ::stat(workingFolder.c_str(), &folderState) != 0 || !S_ISDIR(folderState.st_mode)))
        return ShellResult::pathNotFound;

    std::string target;
    if (looksLikeUrl(file)) {
        target = utf8FromAnsi(file);
    } else {
        // Mapped paths are absolute, so none starts with '-' for a program to take as an option.
        std::string path = mapPath(file);
        if (path.empty())
            return ShellResult::pathNotFound;
        struct stat st;
        bool bareName = file.find_first_of("\\/:") == std::string_view::npos;
        if (bareName && ::stat(path.c_str(), &st) != 0) {
            // A bare name that is not in the current folder: a program on the search path.
            path = findInPath(utf8FromAnsi(file));
            if (path.empty())
                return ShellResult::fileNotFound;
        }
        if (::stat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                std::string parent = path.substr(0, path.rfind('/') + 1);
                struct stat folder;
                return ::stat(parent.c_str(), &folder) == 0 ? ShellResult::fileNotFound : ShellResult::pathNotFound;
            }
            return resultOfError(errno);
        }
        if (S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) {
            arguments.push_back(path);
            for (const auto& argument : splitShellParameters(parameters))
                arguments.push_back(utf8FromAnsi(argument));
            return ShellResult::started;
        }
        if (::access(path.c_str(), R_OK) != 0)
            return ShellResult::accessDenied;
        target = path;
    }
    // A document, a folder or a URL: the desktop opener decides (parameters are not passed).
    std::string opener = findInPath("xdg-open");
    if (opener.empty())
        return ShellResult::noAssociation;
    arguments = {opener, target};
    return ShellResult::started;
}

// Starts the program in its own session, with no standard input, and leaves a thread to
// collect its exit status.
ShellResult launch(const std::vector<std::string>& arguments, const std::string& workingFolder, int32_t& processId)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    sigset_t noSignals, allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    pid_t pid = 0;
    int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return resultOfError(error);

    processId = static_cast<int32_t>(pid);
    try {
        std::thread([pid] {
            int status;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the finished program stays a zombie until this process ends.
    }
    return ShellResult::started;
}

}  // namespace

std::vector<std::string> splitShellParameters(std::string_view parameters)
{
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false, quoted = false;
    for (size_t i = 0; i < parameters.size();) {
        char c = parameters[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument)
                arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            size_t count = 0;
            while (i < parameters.size() && parameters[i] == '\\') {
                ++count;
                ++i;
            }
            if (i < parameters.size() && parameters[i] == '"') {
                // 2n backslashes and a quote: n backslashes, the quote delimits;
                // 2n+1: n backslashes and a literal quote.
                current.append(count / 2, '\\');
                if (count % 2) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(count, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < parameters.size() && parameters[i + 1] == '"') {
                current += '"';  // "" inside quotes is one literal quote
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inArgument)
        arguments.push_back(std::move(current));
    return arguments;
}

ShellResult shellExecute(std::string_view verb, std::string_view file, std::string_view parameters,
    std::string_view directory, int32_t showCommand)
{
    ShellCall call;
    call.verb = std::string(verb);
    call.file = std::string(file);
    call.parameters = std::string(parameters);
    call.directory = std::string(directory);
    call.showCommand = showCommand;

    std::string workingFolder;
    call.result = plan(verb, file, parameters, directory, call.arguments, workingFolder);
    bool recording, run = true;
    {
        std::lock_guard lock(s_recorderMutex);
        recording = s_recording;
        if (recording)
            run = s_runWhileRecording;
    }
    if (succeeded(call.result) && run)
        call.result = launch(call.arguments, workingFolder, call.processId);
    if (recording) {
        std::lock_guard lock(s_recorderMutex);
        s_calls.push_back(call);
    }
    return call.result;
}

void ShellRecorder::start(bool runPrograms)
{
    std::lock_guard lock(s_recorderMutex);
    s_recording = true;
    s_runWhileRecording = runPrograms;
    s_calls.clear();
}

void ShellRecorder::stop()
{
    std::lock_guard lock(s_recorderMutex);
    s_recording = false;
    s_calls.clear();
}

std::vector<ShellCall> ShellRecorder::calls()
{
    std::lock_guard lock(s_recorderMutex);
    return s_calls;
}

}  // namespace plat
