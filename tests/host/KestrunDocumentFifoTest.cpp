// kestrun with the real player, headless, on a project document that is a FIFO nobody writes
// (`mkfifo page.tsk; kestrun page.tsk`): the program waits for no writer. It says at once that a
// document must be a regular file and ends with status 1, whether an exit time was set or not,
// long before either the exit time or a signal could have been what ended it.
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

#include <sys/stat.h>

using namespace host_test;
using vn::test::readFile;

namespace {

class KestrunDocumentFifo : public KestrunPageRun {};

TEST_F(KestrunDocumentFifo, ANobodysFifoIsRefusedAtOnce)
{
    const std::string fifo = folder() + "/page.tsk";
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No exit time, and one far beyond the bound: neither is what ends it.
    for (const int exitAfter : {0, 600000}) {
        SCOPED_TRACE("exit time " + std::to_string(exitAfter) + " ms");
        const Clock::time_point started = Clock::now();
        const pid_t child = start(exitAfter);
        ASSERT_GT(child, 0);
        EXPECT_EQ(waitForEnd(child, kEndBound + kHangGuard), 1) << readFile(errors());
        const auto took = Clock::now() - started;
        EXPECT_LT(took, kEndBound) << "ended " << seconds(took) << " after its start";
        EXPECT_NE(readFile(errors()).find("kestrun: cannot open page.tsk: a project document must be a regular file, not a pipe or a device\n"),
                  std::string::npos)
            << readFile(errors());
    }
}

} // namespace

#endif
