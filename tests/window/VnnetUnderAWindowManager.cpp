#include "VnnetUnderAWindowManager.h"

namespace window_test {

void VnnetUnderAWindowManager::SetUp()
{
    VnnetOnAPipe::SetUp();
    if (IsSkipped())
        return;
    m_manager = std::make_unique<WindowManager>(*m_x);
    ASSERT_TRUE(m_manager->isRunning()) << "no window manager (openbox) could manage the test's screen";
    if (const std::string script = page(); !script.empty()) {
        ASSERT_NO_FATAL_FAILURE(start(script));
    }
}

void VnnetUnderAWindowManager::TearDown()
{
    if (m_page && m_program)
        closeAndExpectTheEnd();
    m_program.reset();
    m_manager.reset();
    VnnetOnAPipe::TearDown();
}

} // namespace window_test
