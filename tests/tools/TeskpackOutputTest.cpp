// teskpack never loses an author's files: every run that fails (a mistake, a source that is the
// output, swapped arguments, an output that is a folder or cannot be written, a source that is no
// text or is empty) leaves every file it was given byte for byte, adds none, and says why in one
// line; a run killed at any moment of a long pack leaves the old document or the new one, whole,
// and no file of its own that the next run does not remove; a full disk is one more failure.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(VN_TESKPACK_PATH)

extern char** environ;

namespace tools_test {
namespace {

namespace fs = std::filesystem;

// A good source, and another that makes another document (the one a run may replace).
std::string goodSource(int value)
{
    return "document \"Good\"\n"
           "page \"One\" start\n"
           "  plugcompo Shown 10 10 60 30\n"
           "    processor IntegerDisplay\n"
           "    input val integer " + std::to_string(value) + "\n"
           "  end plugcompo\n"
           "end page\n";
}

// A source of `pairs` pairs of objects on one page, each a script source feeding a sink whose
// handler shows the value: long enough to pack that kills land all over the run.
std::string longSource(int pairs)
{
    std::string source = "document \"Long\"\npage \"One\" start\n";
    for (int i = 0; i < pairs; ++i) {
        const std::string n = std::to_string(i);
        source += "  plugcompo Value" + n + " 10 10 40 20\n    processor IntegerScriptSrc\n    connect val -> Shown" + n
            + ".val\n  end plugcompo\n";
        source += "  plugcompo Shown" + n + " 10 40 40 20\n    processor IntegerScriptSink\n"
                  "    handler SendInteger(Val)\n      MsgBox \"value \" & Val\n    end handler\n  end plugcompo\n";
    }
    return source + "end page\n";
}

// Every file and folder below `folder` by its path relative to it: a file's bytes, "<folder>"
// for a folder, "<link>" for a symbolic link.
std::map<std::string, std::string> contentsOf(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_symlink())
            contents[name] = "<link>";
        else if (entry.is_directory())
            contents[name] = "<folder>";
        else
            contents[name] = vn::test::readFile(entry.path().string());
    }
    return contents;
}

std::string replaced(std::string text, const std::string& folder)
{
    for (size_t at; (at = text.find("{d}")) != std::string::npos;)
        text.replace(at, 3, folder);
    return text;
}

class TeskpackOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeFile(file("good.tesk"), goodSource(7)));
        ASSERT_TRUE(writeFile(file("other.tesk"), goodSource(8)));
        ASSERT_EQ(runTool(VN_TESKPACK_PATH, "'" + file("other.tesk") + "' '" + file("old.tsk") + "'").status, 0);
        fs::remove(file("other.tesk"));
        ASSERT_TRUE(writeFile(file("mistake.tesk"), "document \"Mistake\"\npage \"One\" start\n  plugcompo Shown 10 10 60 30\n"
                                                     "    processor IntegerDisplayer\n  end plugcompo\nend page\n"));
        ASSERT_TRUE(writeFile(file("empty.tesk"), ""));
        ASSERT_TRUE(writeFile(file("picture.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20)));
        ASSERT_TRUE(writeFile(file("another.tesk"), "# another project\n" + goodSource(9)));
        ASSERT_TRUE(writeFile(file("notes.txt"), "what the project is for\n"));
        // A source saved in UTF-16, with its byte-order mark.
        std::string utf16 = "\xFF\xFE";
        for (char c : goodSource(3))
            utf16 += std::string(1, c) + '\0';
        ASSERT_TRUE(writeFile(file("utf16.tesk"), utf16));
        fs::copy_file(file("old.tsk"), file("readonly.tsk"));
        fs::permissions(file("readonly.tsk"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::create_directory(file("folder"));
        fs::create_directory(file("locked"));
        fs::permissions(file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        fs::create_symlink("good.tesk", file("link.tesk"));
    }
    void TearDown() override { fs::permissions(file("locked"), fs::perms::owner_all); }

    std::string file(const std::string& name) const { return m_folder.file(name); }
    std::string folder() const { return m_folder.path().string(); }

    vn::testing::ScratchFolder m_folder{"teskpack-output"};
};

struct FailingRun {
    const char* name;
    const char* arguments; // {d} is the test's folder
    int status;
    const char* line;      // the start of the one line on standard error
    bool permissionCheck = false; // passes for root, whom no permission stops
    bool whole = false;           // `line` is the whole line
};

TEST_F(TeskpackOutput, AFailingRunLeavesEveryFileAsItWasAndSaysWhy)
{
    const FailingRun runs[] = {
        {"a mistake", "{d}/mistake.tesk {d}/old.tsk", 2, "{d}/mistake.tesk:4: unknown processor type 'IntegerDisplayer'"},
        {"the source as the output", "{d}/good.tesk {d}/good.tesk", 2, "teskpack: {d}/good.tesk is the source itself"},
        {"the source by another path", "{d}/good.tesk {d}/folder/../link.tesk", 2,
         "teskpack: {d}/folder/../link.tesk is the source itself"},
        {"swapped arguments", "{d}/old.tsk {d}/good.tesk", 2,
         "teskpack: {d}/old.tsk is a packed Tesk document, not a project source"},
        {"a folder as the output", "{d}/good.tesk {d}/folder", 2, "teskpack: {d}/folder is a folder: name the document"},
        {"a folder with a slash", "{d}/good.tesk {d}/folder/", 2, "teskpack: {d}/folder/ is a folder: name the document"},
        {"a folder to come", "{d}/good.tesk {d}/new/", 2,
         "teskpack: {d}/new/ ends with '/', but there is no such folder: name the document to make (teskpack SOURCE {d}/new)",
         false, true},
        {"no such folder", "{d}/good.tesk {d}/missing/x.tsk", 1,
         "teskpack: cannot write {d}/missing/x.tsk: there is no folder {d}/missing (No such file or directory)", false, true},
        {"no such folder twice", "{d}/good.tesk {d}/missing/deeper/x.tsk", 1,
         "teskpack: cannot write {d}/missing/deeper/x.tsk: there is no folder {d}/missing/deeper (No such file or directory)",
         false, true},
        {"a folder that is a file", "{d}/good.tesk {d}/good.tesk/x.tsk", 1,
         "teskpack: cannot write {d}/good.tesk/x.tsk: {d}/good.tesk is no folder (Not a directory)", false, true},
        {"a read-only folder", "{d}/good.tesk {d}/locked/x.tsk", 1,
         "teskpack: cannot write {d}/locked/x.tsk: the folder {d}/locked may not be written (Permission denied)", true, true},
        {"a full device", "{d}/good.tesk /dev/full", 1, "teskpack: cannot write /dev/full: No space left on device"},
        {"a binary source", "{d}/picture.png {d}/old.tsk", 2,
         "teskpack: {d}/picture.png is not a project source: it holds binary data"},
        {"an empty source", "{d}/empty.tesk {d}/old.tsk", 2, "{d}/empty.tesk:1: no document statement"},
        {"no such source", "{d}/missing.tesk {d}/old.tsk", 2, "teskpack: cannot read {d}/missing.tesk: No such file or directory"},
        {"a folder as the source", "{d}/folder {d}/old.tsk", 2, "teskpack: cannot read {d}/folder: it is a folder"},
        // Only a packed document is replaced: another file is the author's.
        {"another project source as the output", "{d}/good.tesk {d}/another.tesk", 2,
         "teskpack: {d}/another.tesk is a project source, not a packed Tesk document: teskpack replaces only a document "
         "(name another OUTPUT)",
         false, true},
        {"a picture as the output", "{d}/good.tesk {d}/picture.png", 2,
         "teskpack: {d}/picture.png is a PNG picture, not a packed Tesk document: teskpack replaces only a document (name "
         "another OUTPUT)",
         false, true},
        {"a text as the output", "{d}/good.tesk {d}/notes.txt", 2,
         "teskpack: {d}/notes.txt is a text, not a packed Tesk document: teskpack replaces only a document (name another "
         "OUTPUT)",
         false, true},
        // Made read-only, a document is kept as it is, whoever packs.
        {"a read-only document", "{d}/good.tesk {d}/readonly.tsk", 1, "teskpack: cannot write {d}/readonly.tsk: read-only",
         false, true},
        {"a source in UTF-16", "{d}/utf16.tesk {d}/old.tsk", 2,
         "teskpack: {d}/utf16.tesk is a text in UTF-16: save it as UTF-8, the encoding of a project source", false, true},
    };
    // Devices are written into, never replaced: a run is given one only while it is a device.
    auto isDevice = [](const char* path) {
        struct stat status;
        return ::stat(path, &status) == 0 && S_ISCHR(status.st_mode);
    };
    const std::map<std::string, std::string> before = contentsOf(folder());
    for (const FailingRun& run : runs) {
        SCOPED_TRACE(run.name);
        if (run.permissionCheck && ::geteuid() == 0) {
            std::printf("[ note     ] \"%s\" is not run: no permission stops root\n", run.name);
            continue;
        }
        if (std::string(run.arguments).find("/dev/full") != std::string::npos && !isDevice("/dev/full")) {
            std::printf("[ note     ] \"%s\" is not run: /dev/full is no device here\n", run.name);
            continue;
        }
        std::string arguments = replaced(run.arguments, folder());
        ToolRun ran = runTool(VN_TESKPACK_PATH, arguments);
        EXPECT_EQ(ran.status, run.status);
        EXPECT_EQ(ran.out, "");
        const std::vector<std::string> lines = linesOf(ran.errors);
        ASSERT_EQ(lines.size(), 1u) << ran.errors;
        EXPECT_EQ(lines[0].rfind(replaced(run.line, folder()), 0), 0u) << lines[0];
        if (run.whole) {
            EXPECT_EQ(lines[0], replaced(run.line, folder()));
        }
        EXPECT_TRUE(contentsOf(folder()) == before) << "a file of the folder changed, came or went";
        if (arguments.find("/dev/full") != std::string::npos) {
            EXPECT_TRUE(isDevice("/dev/full")) << "the device is left a device";
        }
    }

    // The same output, given a good source, takes the new document and nothing else changes.
    ToolRun packed = runTool(VN_TESKPACK_PATH, "'" + file("good.tesk") + "' '" + file("old.tsk") + "'");
    ASSERT_EQ(packed.status, 0) << packed.errors;
    EXPECT_EQ(packed.errors, "");
    std::map<std::string, std::string> after = contentsOf(folder());
    EXPECT_NE(after["old.tsk"], before.at("old.tsk"));
    after["old.tsk"] = before.at("old.tsk");
    EXPECT_TRUE(after == before);
    // A device that holds no document is written into, not replaced.
    if (isDevice("/dev/null")) {
        EXPECT_EQ(runTool(VN_TESKPACK_PATH, "'" + file("good.tesk") + "' /dev/null").status, 0);
        EXPECT_TRUE(isDevice("/dev/null"));
    }
}

// The permissions of the document it replaces stay the document's.
TEST_F(TeskpackOutput, TheReplacedDocumentKeepsItsPermissions)
{
    fs::permissions(file("old.tsk"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ToolRun packed = runTool(VN_TESKPACK_PATH, "'" + file("good.tesk") + "' '" + file("old.tsk") + "'");
    ASSERT_EQ(packed.status, 0) << packed.errors;
    EXPECT_EQ(fs::status(file("old.tsk")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// teskpack has no use for the registry and leaves it alone: a damaged one is not set aside, no
// lock is taken, nothing is said of it.
TEST_F(TeskpackOutput, ThePackLeavesTheRegistryAlone)
{
    const vn::testing::ScratchFolder registry("teskpack-registry");
    ASSERT_TRUE(writeFile(registry.file("registry.vnreg"), "not a registry"));
    const std::map<std::string, std::string> before = contentsOf(registry.path());
    for (const char* source : {"good.tesk", "mistake.tesk"}) {
        SCOPED_TRACE(source);
        ToolRun packed = runTool(VN_TESKPACK_PATH, "'" + file(source) + "' '" + file("new.tsk") + "'",
                                 "VN_REGISTRY='" + registry.file("registry.vnreg") + "'");
        EXPECT_EQ(packed.errors.find("registry"), std::string::npos) << packed.errors;
        EXPECT_TRUE(contentsOf(registry.path()) == before) << "the registry's folder changed";
    }
}

// The programs' passing folder ("vandrel/replacing" in their data folder) is there only while a
// replacement uses it: neither a first pack, which makes the document, nor one that replaces it
// leaves an empty one behind.
TEST_F(TeskpackOutput, APackLeavesNoEmptyPassingFolder)
{
    const vn::testing::ScratchFolder data("teskpack-data");
    for (const char* output : {"new.tsk", "old.tsk"}) {
        SCOPED_TRACE(output);
        ToolRun packed = runTool(VN_TESKPACK_PATH, "'" + file("good.tesk") + "' '" + file(output) + "'",
                                 "XDG_DATA_HOME='" + data.path().string() + "'");
        ASSERT_EQ(packed.status, 0) << packed.errors;
        EXPECT_TRUE(fs::exists(file(output)));
        EXPECT_FALSE(fs::exists(data.path() / "vandrel" / "replacing"));
    }
}

// A run of teskpack that can be killed: its process id.
pid_t startPack(const std::string& source, const std::string& output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = {VN_TESKPACK_PATH, source, output};
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t process = -1;
    if (posix_spawn(&process, VN_TESKPACK_PATH, &actions, nullptr, arguments.data(), environ) != 0)
        process = -1;
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Kills a long pack at moments spread over it, from its start to past its measured end: whatever
// the moment, the output is the old document or the new one, whole. A termination, an
// interrupt or a hang-up leaves nothing else; a kill that cannot be caught leaves at most a
// temporary of teskpack's own (when it lands between the naming of the new document and its
// rename), which the next run into the folder removes. The moments come from one measured run,
// but no verdict depends on where they land.
TEST(TeskpackKilled, AKilledPackLeavesTheOldDocumentOrTheNewOneWholeAndNothingElse)
{
    const vn::testing::ScratchFolder sources("teskpack-killed-sources");
    const vn::testing::ScratchFolder output("teskpack-killed");
    const std::string source = sources.file("long.tesk");
    const std::string document = output.file("doc.tsk");
    ASSERT_TRUE(writeFile(source, longSource(1000)));
    ASSERT_TRUE(writeFile(sources.file("old.tesk"), goodSource(1)));
    ASSERT_EQ(runTool(VN_TESKPACK_PATH, "'" + sources.file("old.tesk") + "' '" + document + "'").status, 0);
    const std::string oldDocument = vn::test::readFile(document);

    // The new document, and how long a whole pack takes here and now.
    const auto start = std::chrono::steady_clock::now();
    ToolRun whole = runTool(VN_TESKPACK_PATH, "'" + source + "' '" + sources.file("new.tsk") + "'");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(whole.status, 0) << whole.errors;
    const std::string newDocument = vn::test::readFile(sources.file("new.tsk"));
    ASSERT_NE(newDocument, oldDocument);

    const int kMoments = 10;
    int leftTemporaries = 0;
    std::map<std::string, int> outcomes; // how the kills fell, for the record
    for (int signal : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
        const int moments = signal == SIGKILL || signal == SIGTERM ? kMoments : 2;
        for (int moment = 0; moment < moments; ++moment) {
            SCOPED_TRACE("signal " + std::to_string(signal) + ", moment " + std::to_string(moment));
            ASSERT_TRUE(writeFile(document, oldDocument));
            const pid_t pack = startPack(source, document);
            ASSERT_GT(pack, 0);
            // From the start to well past the measured end (a busy machine may make a run longer).
            std::this_thread::sleep_for(took * (moment + 0.5) * 1.6 / moments);
            ::kill(pack, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(pack, &status, 0), pack);
            EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == signal) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
            const std::string now = vn::test::readFile(document);
            EXPECT_TRUE(now == oldDocument || now == newDocument) << "the output is neither document: " << now.size() << " bytes";
            ++outcomes[now == oldDocument ? "old_documents" : "new_documents"];
            for (const std::string& name : namesIn(output.path())) {
                if (name == "doc.tsk")
                    continue;
                EXPECT_EQ(signal, SIGKILL) << name << " is left";
                EXPECT_EQ(name.rfind(".doc.tsk.teskpack-", 0), 0u) << name << " is left";
                ++leftTemporaries;
            }
        }
    }
    // The next run removes what a kill left, and leaves the new document alone.
    ToolRun next = runTool(VN_TESKPACK_PATH, "'" + source + "' '" + document + "'");
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(namesIn(output.path()), std::vector<std::string>{"doc.tsk"});
    EXPECT_TRUE(vn::test::readFile(document) == newDocument);
    RecordProperty("temporaries_left_by_kills", leftTemporaries);
    for (const auto& [outcome, count] : outcomes)
        RecordProperty(outcome, count);
}

#if defined(VN_RAISE_AT_RENAME)

// Runs teskpack on the words with `moment` ("before" or "after") telling the preloaded library
// when to raise an interrupt: as the new document is renamed into place, or just after. The
// interrupt is ignored as it starts, or not. Its exit status, -1 when a signal ended it; its
// standard error into `errors`.
int packWithInterruptAtRename(const std::vector<std::string>& words, const char* moment, bool interruptIgnored,
                              const std::string& errors)
{
    std::vector<std::string> environment = {std::string("VN_RAISE_AT_RENAME=") + moment};
    std::string preload = VN_RAISE_AT_RENAME;
    std::string sanitizer = "verify_asan_link_order=0"; // the library comes before the sanitizer's
    for (char** entry = environ; *entry; ++entry) {
        const std::string setting = *entry;
        if (setting.rfind("LD_PRELOAD=", 0) == 0)
            preload += ":" + setting.substr(11);
        else if (setting.rfind("ASAN_OPTIONS=", 0) == 0)
            sanitizer = setting.substr(13) + ":" + sanitizer;
        else
            environment.push_back(setting);
    }
    environment.push_back("LD_PRELOAD=" + preload);
    environment.push_back("ASAN_OPTIONS=" + sanitizer);
    std::vector<char*> settings;
    for (std::string& setting : environment)
        settings.push_back(setting.data());
    settings.push_back(nullptr);
    std::vector<std::string> arguments = {VN_TESKPACK_PATH};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    struct sigaction before {};
    if (interruptIgnored) {
        // A child keeps the signals its parent ignores.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGINT, &ignore, &before);
    } else {
        posix_spawnattr_setsigdefault(&attributes, &interrupt);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    pid_t process = -1;
    const int spawned = posix_spawn(&process, VN_TESKPACK_PATH, &actions, &attributes, argv.data(), settings.data());
    if (interruptIgnored)
        ::sigaction(SIGINT, &before, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -2;
    int status = 0;
    if (::waitpid(process, &status, 0) != process)
        return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Once the new document is in place the pack has succeeded: an interrupt that comes just after
// the rename ends nothing (status 0). An interrupt the program was started to ignore (a
// background job's) stays ignored, also as the document is renamed. Either way the new
// document is there and nothing else.
TEST_F(TeskpackOutput, AnInterruptAtTheRenameEndsAPackThatSucceeded)
{
    ASSERT_EQ(runTool(VN_TESKPACK_PATH, "'" + file("good.tesk") + "' '" + file("folder/new.tsk") + "'").status, 0);
    const std::string newDocument = vn::test::readFile(file("folder/new.tsk"));
    fs::remove(file("folder/new.tsk"));
    const std::string oldDocument = vn::test::readFile(file("old.tsk"));
    ASSERT_NE(newDocument, oldDocument);
    struct Moment {
        const char* name;
        const char* moment;
        bool ignored;
    };
    for (const Moment& moment : {Moment{"just after the rename", "after", false},
                                 Moment{"ignored, as the document is renamed", "before", true}}) {
        SCOPED_TRACE(moment.name);
        const std::string document = file("folder/doc.tsk");
        ASSERT_TRUE(writeFile(document, oldDocument));
        const std::string errors = file("errors");
        EXPECT_EQ(packWithInterruptAtRename({file("good.tesk"), document}, moment.moment, moment.ignored, errors), 0);
        EXPECT_EQ(vn::test::readFile(errors), "");
        fs::remove(errors);
        EXPECT_TRUE(vn::test::readFile(document) == newDocument) << "the new document is in place";
        EXPECT_EQ(namesIn(file("folder")), std::vector<std::string>{"doc.tsk"});
        fs::remove(document);
    }
}

#endif

// A full disk, where a small file system can be made (as root, in a mount namespace of the
// test's own): status 1, the reason, the old document as it was and nothing else.
TEST(TeskpackFullDisk, AFullDiskLeavesTheOldDocumentAsItWas)
{
    if (::geteuid() != 0 || vn::test::runCommand("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace of the test's own here; the reason is shown through /dev/full";
    const vn::testing::ScratchFolder folder("teskpack-full");
    ASSERT_TRUE(writeFile(folder.file("old.tesk"), goodSource(1)));
    ASSERT_TRUE(writeFile(folder.file("long.tesk"), longSource(300)));
    ASSERT_EQ(runTool(VN_TESKPACK_PATH, "'" + folder.file("old.tesk") + "' '" + folder.file("old.tsk") + "'").status, 0);
    fs::create_directory(folder.file("small"));
    const std::string small = folder.file("small");
    // Room for the old document and not for the new one.
    const std::string script = "mount -t tmpfs -o size=64k tmpfs '" + small + "' && cp '" + folder.file("old.tsk") + "' '" + small
        + "/doc.tsk' && { '" + VN_TESKPACK_PATH + "' '" + folder.file("long.tesk") + "' '" + small + "/doc.tsk' 2>'"
        + folder.file("errors") + "'; echo \\$? >'" + folder.file("status") + "'; cmp -s '" + folder.file("old.tsk") + "' '"
        + small + "/doc.tsk' && echo same >'" + folder.file("same") + "'; ls -A '" + small + "' >'" + folder.file("listing")
        + "'; }";
    ASSERT_EQ(vn::test::runCommand("unshare -m sh -c \"" + script + "\""), 0);
    EXPECT_EQ(vn::test::readFile(folder.file("status")), "1\n");
    EXPECT_EQ(vn::test::readFile(folder.file("errors")), "teskpack: cannot write " + small + "/doc.tsk: No space left on device\n");
    EXPECT_EQ(vn::test::readFile(folder.file("same")), "same\n") << "the old document changed";
    EXPECT_EQ(vn::test::readFile(folder.file("listing")), "doc.tsk\n");
}

// A folder on a read-only file system (as root, in a mount namespace of the test's own; for
// others a folder of mode 555 does, above): the folder is named, nothing is made there.
TEST(TeskpackReadOnlyFolder, ADocumentThatCannotBeMadeInItsFolderNamesTheFolder)
{
    if (::geteuid() != 0 || vn::test::runCommand("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "no mount namespace of the test's own here; a folder of mode 555 shows the folder's name";
    const vn::testing::ScratchFolder folder("teskpack-readonly");
    ASSERT_TRUE(writeFile(folder.file("good.tesk"), goodSource(1)));
    fs::create_directory(folder.file("shelf"));
    const std::string shelf = folder.file("shelf");
    const std::string script = "mount -t tmpfs -o size=64k,ro tmpfs '" + shelf + "' && { '" + VN_TESKPACK_PATH + "' '"
        + folder.file("good.tesk") + "' '" + shelf + "/doc.tsk' 2>'" + folder.file("errors") + "'; echo \\$? >'"
        + folder.file("status") + "'; ls -A '" + shelf + "' >'" + folder.file("listing") + "'; }";
    ASSERT_EQ(vn::test::runCommand("unshare -m sh -c \"" + script + "\""), 0);
    EXPECT_EQ(vn::test::readFile(folder.file("status")), "1\n");
    EXPECT_EQ(vn::test::readFile(folder.file("errors")),
              "teskpack: cannot write " + shelf + "/doc.tsk: the folder " + shelf + " may not be written (Read-only file system)\n");
    EXPECT_EQ(vn::test::readFile(folder.file("listing")), "");
}

} // namespace
} // namespace tools_test

#endif
