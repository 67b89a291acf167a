// What goes on behind a page script's box in kestrun: a box opened by a handler (a message box,
// a script error box) runs its own loop, whose idle passes deliver the workers' emissions as
// the main loop does, so that a clock's count is still written while the box is open; and a
// handler that a clock runs and that fails each time shows one error box at a time: the ticks
// for it wait for its return. The clock's count is read from the file its text writer replaces
// at each tick; every wait is for a condition, with the tests' generous patience.
#include "WindowTestSupport.h"

#include "support/ProgramRun.h"

#include <regex>

namespace window_test {
namespace {

class BehindABox : public OnXServerWithSetting {
protected:
    // Plays one of the tests' projects in a window, its fatal log in the test's folder.
    void play(const std::string& project)
    {
        m_program = std::make_unique<WindowedProgram>(*m_x, m_setting, VN_KESTRUN,
            std::vector<std::string>{testProjectPath(project)}, std::map<std::string, std::string>{{"VN_FATAL_LOG", fatalLog()}},
            WindowedProgram::Outputs{m_setting.folder() + "/out.txt", m_setting.folder() + "/errors.txt"});
        ASSERT_TRUE(m_program->isStarted());
    }

    // The count the clock's writer wrote last (c:\counted.txt, a text token's object file);
    // -1 before the first.
    int count() const
    {
        const std::string written = vn::test::readFile(m_setting.folder() + "/drive-c/counted.txt");
        std::smatch found;
        if (!std::regex_search(written, found, std::regex("val<([0-9]+)>")))
            return -1;
        return std::stoi(found[1].str());
    }

    // Until the count is `more` past what it was at the call; false when it stays behind.
    bool countGoesOn(int more)
    {
        const int from = count();
        return waitFor([&] { return count() >= from + more; });
    }

    std::string fatalLog() const { return m_setting.folder() + "/fatal.lst"; }

    std::optional<ShownWindow> waitForBox(const std::string& title, const std::vector<unsigned long>& taken = {})
    {
        return waitForNewWindow(*m_x, title, taken);
    }

    std::unique_ptr<WindowedProgram> m_program;
};

TEST_F(BehindABox, AClocksWriterGoesOnWhileAHandlersMessageBoxIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(play("boxclock"));
    const std::optional<ShownWindow> box = waitForBox("VBScript");
    ASSERT_TRUE(box) << "the handler's box never came: " << stackingText(*m_x);
    // Five ticks of the 0.1 s clock with the box open.
    EXPECT_TRUE(countGoesOn(5)) << "the count stayed at " << count() << " behind the box";
    EXPECT_TRUE(m_x->isShown(box->id)) << "the box went: " << stackingText(*m_x);
    m_x->click(messageBoxButton(*box));
    ASSERT_TRUE(m_x->waitUntilGone(box->id)) << "OK did not answer the box";
    EXPECT_TRUE(countGoesOn(5)) << "the count stayed at " << count() << " after the box";
}

TEST_F(BehindABox, AHandlerAClockRunsShowsOneErrorBoxHoweverOftenItFails)
{
    MapWatch watch(*m_x);
    ASSERT_NO_FATAL_FAILURE(play("errorclock"));
    const std::optional<ShownWindow> box = waitForBox("Error");
    ASSERT_TRUE(box) << "the handler's error box never came: " << stackingText(*m_x);
    // Twenty ticks of the 0.1 s clock: the timer's ticks for the failing handler since its
    // 0.2 s run wait for the handler's return, merged.
    EXPECT_TRUE(countGoesOn(20)) << "the count stayed at " << count() << " behind the error box";
    EXPECT_EQ(watch.mapped("Error"), 1) << stackingText(*m_x);
    EXPECT_TRUE(m_x->isShown(box->id)) << "the box went: " << stackingText(*m_x);
    m_x->click(messageBoxButton(*box));
    ASSERT_TRUE(m_x->waitUntilGone(box->id)) << "OK did not answer the box";
    // The handler's next run, after its return, fails again and shows its box again: one at a
    // time, not one only.
    const std::optional<ShownWindow> next = waitForBox("Error", {box->id});
    ASSERT_TRUE(next) << "no box for the failures after the first was answered: " << stackingText(*m_x);
    EXPECT_EQ(watch.mostMappedAtOnce("Error"), 1) << stackingText(*m_x);
    // It never ran while its box was open: no failure went untold.
    const std::string logged = vn::test::readFile(fatalLog());
    EXPECT_EQ(logged.find("more failures while it was open"), std::string::npos) << logged;
}

} // namespace
} // namespace window_test
