#include "KestrunOnAProject.h"

#include <csignal>

namespace window_test {

void KestrunOnAProject::TearDown()
{
    if (m_program) {
        m_program->signal(SIGTERM);
        EXPECT_TRUE(m_program->waitForEnd(patience));
    }
    m_program.reset();
    m_manager.reset();
    OnXServerWithSetting::TearDown();
}

void KestrunOnAProject::startAWindowManager()
{
    m_manager = std::make_unique<WindowManager>(*m_x);
    ASSERT_TRUE(m_manager->isRunning()) << "no window manager (openbox) could manage the test's screen";
}

void KestrunOnAProject::start(const std::string& project, const std::function<bool(const ShownWindow&)>& isPage)
{
    startOn(testProjectPath(project), isPage);
}

void KestrunOnAProject::startOn(const std::string& path, const std::function<bool(const ShownWindow&)>& isPage)
{
    ASSERT_NE(path, "") << "the project could not be packed";
    m_program = std::make_unique<WindowedProgram>(*m_x, m_setting, VN_KESTRUN, std::vector<std::string>{path},
                                                  std::map<std::string, std::string>{});
    ASSERT_TRUE(m_program->isStarted());
    m_page = isPage ? m_x->waitForWindow(isPage) : waitForNewWindow(*m_x, "Player Window");
    ASSERT_TRUE(m_page) << "the page never came: " << stackingText(*m_x);
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == m_page->id; })) << stackingText(*m_x);
}

} // namespace window_test
