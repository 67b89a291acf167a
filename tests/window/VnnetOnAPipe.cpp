#include "VnnetOnAPipe.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace window_test {

VnnetOnAPipe::~VnnetOnAPipe()
{
    m_program.reset();
    if (m_pipe >= 0)
        close(m_pipe);
}

void VnnetOnAPipe::start(const std::string& script, const std::string& windowName)
{
    ASSERT_TRUE(m_setting.isReady());
    const std::string path = m_setting.folder() + "/script.vnnet";
    std::ofstream(path, std::ios::binary) << script;
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    m_pipe = ends[0];
    // The write end, without close-on-exec, becomes vnnet's standard output; the test keeps
    // only the read end, so that the pipe ends with vnnet.
    const int writeEnd = fcntl(ends[1], F_DUPFD, 10);
    close(ends[1]);
    ASSERT_GE(writeEnd, 0);
    m_program = std::make_unique<WindowedProgram>(*m_x, m_setting, "/bin/sh",
        std::vector<std::string>{"-c", "exec \"$0\" \"$1\" >\"$2\"", VN_VNNET, path, "/dev/fd/" + std::to_string(writeEnd)});
    close(writeEnd);
    ASSERT_TRUE(m_program->isStarted());
    m_page = waitForNewWindow(*m_x, windowName);
    ASSERT_TRUE(m_page) << "vnnet never showed its window";
    ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == m_page->id; }))
        << "vnnet's window never took the keyboard: " << stackingText(*m_x);
}

bool VnnetOnAPipe::waitForLines(const std::vector<std::string>& lines, Clock::duration within)
{
    const auto end = Clock::now() + within;
    for (;;) {
        if (m_lines.size() >= lines.size() && std::equal(lines.begin(), lines.end(), m_lines.end() - lines.size()))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || !readSome(int(left)))
            return false;
    }
}

bool VnnetOnAPipe::waitForLineAfterTheLast(const std::string& line, Clock::duration within)
{
    const auto end = Clock::now() + within;
    for (;;) {
        const auto found = std::find(m_lines.begin() + std::ptrdiff_t(m_afterFound), m_lines.end(), line);
        if (found != m_lines.end()) {
            m_afterFound = size_t(found - m_lines.begin()) + 1;
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || !readSome(int(left)))
            return false;
    }
}

bool VnnetOnAPipe::readSome(int milliseconds)
{
    pollfd ready{m_pipe, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) <= 0)
        return false;
    char buffer[4096];
    const ssize_t count = read(m_pipe, buffer, sizeof buffer);
    if (count <= 0)
        return false;
    for (ssize_t i = 0; i < count; ++i) {
        if (buffer[i] == '\n') {
            m_lines.push_back(m_partial);
            m_partial.clear();
        } else {
            m_partial += buffer[i];
        }
    }
    return true;
}

plat::Point VnnetOnAPipe::middleOf(const plat::Rect& place) const
{
    return {m_page->rect.left + (place.left + place.right) / 2, m_page->rect.top + (place.top + place.bottom) / 2};
}

void VnnetOnAPipe::closeAndExpectTheEnd()
{
    m_x->closeWindow(m_page->id);
    auto end = m_program->waitForEnd(patience);
    ASSERT_TRUE(end) << "still running after its window was closed";
    ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
    EXPECT_EQ(WEXITSTATUS(end->status), 0);
    while (readSome(0)) {
    }
}

} // namespace window_test
