// What a writer keeps when its write fails: the old file byte for byte, for a small text, a
// large one and a universe, whether the failure comes at the open of the new file, at a short
// write or on a full disk; one line in the fatal log gives the reason, and the same failure
// again for the same file is logged once, whatever succeeds between. A write that succeeds keeps
// the file's permissions and goes through a symbolic link to its target.
#include "Scene3dTestSupport.h"

#include "components/ScratchFolder.h"
#include "platform/sys/FileReplacement.h"
#include "support/ChildProcess.h"
#include "support/FatalLogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

using namespace scene3d_test;

struct WriterCase {
    const char* name;
    const char* writer;
    std::function<Ref<Token>()> token;
};

std::vector<WriterCase> writerCases()
{
    return {
        {"small text", "IntegerWriter", [] { return integer(5); }},
        {"large text", "TextWriter", [] { return text(std::string(300 * 1024, 'w').c_str()); }},
        {"universe", "TovekWriter", [] { return Ref<Token>(universeToken(RoomScene().universe).get()); }},
    };
}

struct FaultCase {
    const char* name;
    int error;                   // what the failing step answers; 0: a full disk
    plat::ReplaceStep step;
    const char* reason;          // in the log line
};

const FaultCase s_faults[] = {
    {"at the open", EACCES, plat::ReplaceStep::createTemporary, "Permission denied"},
    {"at a short write", ENOSPC, plat::ReplaceStep::writeTemporary, "No space left on device"},
    {"on a full disk", 0, plat::ReplaceStep::writeTemporary, "No space left on device"},
};

// An old file that no writer would write: what must stay.
std::string oldFile(size_t size)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes += "the old file, line " + std::to_string(bytes.size()) + "\r\n";
    return bytes;
}

class WriterFaults : public component_test::ScratchFolder {
protected:
    void TearDown() override
    {
        plat::setReplaceHookForTesting(nullptr);
        ScratchFolder::TearDown();
    }
    // A writer of that class given the token, then the name.
    void write(const WriterCase& writer, const std::string& name)
    {
        GenericNetwork network;
        Ref<Processor> made = network.add(writer.writer);
        network.inject(made, "val", writer.token());
        network.inject(made, "fileName", text(name.c_str()));
    }
};

TEST_F(WriterFaults, AFailedWriteLeavesTheOldFileByteForByteAndSaysWhy)
{
    for (const WriterCase& writer : writerCases()) {
        for (const FaultCase& fault : s_faults) {
            SCOPED_TRACE(std::string(writer.name) + ", " + fault.name);
            vn::testing::FatalLogCapture log;
            const std::string old = oldFile(fault.error ? 64 * 1024 : 16 * 1024);
            std::string folder = host("cwd").string();
            int status = 0;
            if (fault.error) {
                writeBytes(host("cwd/kept.txt"), old);
                plat::setReplaceHookForTesting([&](plat::ReplaceStep step, std::size_t& allowed) {
                    if (step != fault.step)
                        return 0;
                    allowed /= 2;
                    return fault.error;
                });
                write(writer, host("cwd/kept.txt").string());
                plat::setReplaceHookForTesting(nullptr);
            } else {
                // A small file system of the test's own, filled up once the old file is there.
                folder = host("d/small").string();
                fs::create_directories(folder);
                vn::testing::ChildSetting setting;
                setting.smallDisk = folder;
                setting.smallDiskBytes = 256 * 1024;
                status = vn::testing::runInChild(setting, [&] {
                    writeBytes(folder + "/kept.txt", old);
                    std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
                    const std::string block(4096, 'f');
                    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size()
                           && std::fflush(filler) == 0) {
                    }
                    if (filler)
                        std::fclose(filler);
                    write(writer, folder + "/kept.txt");
                    // The small file system goes with the child: what it holds is copied out.
                    writeBytes(host("cwd/kept.txt"), bytesOf(folder + "/kept.txt"));
                    return 0;
                });
                if (status == vn::testing::childCannotStart) {
                    std::printf("note: no full disk tried for %s: no file system can be mounted here\n", writer.name);
                    continue;
                }
            }
            ASSERT_EQ(status, 0);
            EXPECT_EQ(bytesOf(host("cwd/kept.txt")), old) << "the old file changed";
            EXPECT_EQ(log.lines(), std::vector<std::string>{std::string(writer.writer) + " : cannot write " + folder
                                                            + "/kept.txt: " + fault.reason});
            EXPECT_EQ(std::distance(fs::directory_iterator(host("cwd")), fs::directory_iterator()), 1)
                << "a file left beside";
            fs::remove(host("cwd/kept.txt"));
        }
    }
}

TEST_F(WriterFaults, TheSameFailureIsLoggedOnceWhateverSucceedsBetween)
{
    for (const WriterCase& writer : writerCases()) {
        SCOPED_TRACE(writer.name);
        vn::testing::FatalLogCapture log;
        GenericNetwork network;
        Ref<Processor> made = network.add(writer.writer);
        network.inject(made, "val", writer.token());
        for (const char* name : {"missing\\a.txt", "missing\\a.txt", "missing\\a.txt", "missing\\b.txt",
                                 "missing\\b.txt", "written.txt", "missing\\a.txt", "missing\\a.txt"})
            network.inject(made, "fileName", text(name));
        const std::string line = std::string(writer.writer) + " : cannot write " + host("cwd/missing/").string();
        EXPECT_EQ(log.lines(), (std::vector<std::string>{line + "a.txt: No such file or directory",
                                                         line + "b.txt: No such file or directory"}));
        EXPECT_TRUE(fs::exists(host("cwd/written.txt")));
        fs::remove(host("cwd/written.txt"));
    }
}

TEST_F(WriterFaults, AWriteKeepsThePermissionsAndGoesThroughALink)
{
    for (const WriterCase& writer : writerCases()) {
        SCOPED_TRACE(writer.name);
        writeBytes(host("d/target.txt"), "old");
        ASSERT_EQ(::chmod(host("d/target.txt").c_str(), 0640), 0);
        fs::create_symlink(host("d/target.txt"), host("cwd/link.txt"));
        write(writer, "link.txt");
        EXPECT_TRUE(fs::is_symlink(host("cwd/link.txt"))) << "the link was replaced by a file";
        EXPECT_NE(bytesOf(host("d/target.txt")), "old") << "the target was not written";
        struct stat status {};
        ASSERT_EQ(::stat(host("d/target.txt").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u);
        fs::remove(host("cwd/link.txt"));
        fs::remove(host("d/target.txt"));
    }
}

} // namespace
