// Reporting a failure never fails: while every allocation of the thread fails (a program short
// of memory), a line for the fatal log is written all the same, through a direct call, a
// swallowed failure and a handler of the failure, also with the copy on standard error on, and
// nothing escapes (on a worker thread that would terminate the program). Each case runs in a
// process of its own, whose end the test reads.
#include "platform/sys/ErrorBoundary.h"
#include "platform/sys/FatalLog.h"

#include "support/ChildProcess.h"
#include "support/FailingAllocations.h"
#include "support/FatalLogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <new>

namespace plat {
namespace {

struct ReportCase {
    const char* name;
    std::function<void()> report; // run while the thread's allocations fail
    const char* line;
};

const ReportCase s_reports[] = {
    {"a direct line", [] { fatalLog("the disk said no"); }, "the disk said no"},
    {"a swallowed failure", [] { swallowFailure([] { throw std::bad_alloc(); }); }, "std::bad_alloc"},
    {"a failure's own text", [] {
         try {
             throw std::bad_alloc();
         } catch (const std::exception& failure) {
             fatalLog(failure.what());
         }
     }, "std::bad_alloc"},
};

TEST(FatalLogWithoutMemory, TheLineIsWrittenAndNothingTerminates)
{
    for (bool copy : {false, true}) {
        for (const ReportCase& test : s_reports) {
            SCOPED_TRACE(std::string(test.name) + (copy ? ", copied to standard error" : ""));
            vn::testing::FatalLogCapture log;
            // The log's place is known before memory runs short, as it is once a program
            // has started.
            fatalLog("started");
            vn::testing::ChildSetting setting;
            setting.errorsPath = vn::testing::scratchFolder() + "/errors.txt";
            const int status = vn::testing::runInChild(setting, [&] {
                copyFatalLogToStandardError(copy);
                vn::testing::failAllocationsOnThisThread();
                test.report(); // a failure let out ends the child with childThrew
                vn::testing::allowAllocations();
                return 0;
            });
            EXPECT_EQ(status, 0) << "the report failed (-1: the program was terminated)";
            EXPECT_EQ(log.lines(), (std::vector<std::string>{"started", test.line}));
            std::string errors;
            if (copy)
                errors = std::string("[fatal log] ") + test.line + "\n";
            std::ifstream in(setting.errorsPath, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), errors);
        }
    }
}

} // namespace
} // namespace plat
