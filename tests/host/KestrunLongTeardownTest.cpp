// kestrun with the real player, headless: the end of a program whose page is large (40,000
// adders) cuts the page's teardown short once it has lasted a grace, and the project's close
// still runs, as it does after a small page's whole teardown: a document-level object whose
// Class_Terminate never ends is interrupted with its line, once. Ended by SIGTERM once the page
// was entered, the program ends in time, status 0, its picture written.
#if defined(HOST_SERVER_LIBRARIES)

#include "KestrunPageRun.h"

#include "platform/gui/QuitRequest.h"

using namespace host_test;
using vn::test::readFile;

namespace {

// What the interrupted close says.
const std::string kCloseLine =
    "script interrupted at line 4 of handler TeskDocument_OnLoadDocument, run by the close of the project";

std::string stuckCloseDocument(int64_t controls)
{
    std::string source = "document \"Stuck at the close\"\nwindow 640 480\nhandler OnLoadDocument()\n  End Sub\n"
                         "  Class Stuck\n  Private Sub Class_Terminate()\n  Do\n  Loop\n  End Sub\n  End Class\n"
                         "  Dim gS : Set gS = New Stuck\n  Sub TeskDocument_X()\nend handler\nmain \"Main\"\nend main\n";
    std::string page = vn::test::gridPage("Adders", "IntAdd", controls, true, false);
    page.insert(page.rfind("end page"), "  handler OnEnteringPage()\n    MsgBox \"entered\"\n  end handler\n");
    return source + page;
}

struct TeardownCase {
    const char* name;
    int64_t controls;
};

void PrintTo(const TeardownCase& test, std::ostream* out) { *out << test.name; }

class KestrunLongTeardown : public KestrunPageRun, public ::testing::WithParamInterface<TeardownCase> {
protected:
    std::string pageSource() const override { return stuckCloseDocument(GetParam().controls); }
};

TEST_P(KestrunLongTeardown, TheProjectsCloseRunsAndTheProgramEndsInTime)
{
    const pid_t child = start(0);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(waitForLine("| entered", std::chrono::seconds(120) * VN_BUILD_SLOWNESS))
        << "the page was never entered; " << readFile(errors()).substr(0, 2000);
    const Clock::time_point signalled = Clock::now();
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    // The close's script is interrupted a grace after it began.
    expectEndWithin(child, signalled, kEndBound + plat::endingGrace, "SIGTERM");
    const std::string told = readFile(errors());
    EXPECT_NE(told.find(kCloseLine), std::string::npos) << told.substr(0, 2000);
    size_t lines = 0;
    for (size_t at = told.find("script interrupted"); at != std::string::npos; at = told.find("script interrupted", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << told.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Pages, KestrunLongTeardown,
    ::testing::Values(TeardownCase{"Small", 10}, TeardownCase{"Large", VN_BUILD_SLOWNESS == 1 ? 40000 : 10000}),
    [](const ::testing::TestParamInfo<TeardownCase>& info) { return std::string(info.param.name); });

} // namespace

#endif
