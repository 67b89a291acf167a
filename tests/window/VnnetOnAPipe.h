// vnnet on a script in a window of the test's X server, its standard output a pipe that the
// test reads line by line while the window stays open.
#pragma once

#include "WindowTestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

class VnnetOnAPipe : public OnXServer {
protected:
    ~VnnetOnAPipe() override;

    // Starts vnnet on the script and waits for its window (by that name) to take the keyboard.
    void start(const std::string& script, const std::string& windowName = "vnnet");

    // Reads the pipe until the lines read so far end with `lines` (those before them aside);
    // false when they do not come within the time.
    bool waitForLines(const std::vector<std::string>& lines, Clock::duration within = patience);

    // Reads the pipe until `line` is among the lines read after the one this wait found last,
    // however many came in one read; false when it does not come within the time. Lines found
    // by waits one after another came in that order.
    bool waitForLineAfterTheLast(const std::string& line, Clock::duration within = patience);

    // One read of what the pipe holds, waiting at most that long; false at its end or when
    // nothing came.
    bool readSome(int milliseconds);

    // The root point at the middle of a place of the page.
    plat::Point middleOf(const plat::Rect& place) const;

    // Closes the window; vnnet ends with status 0 and the pipe with it.
    void closeAndExpectTheEnd();

    ProgramSetting m_setting;
    std::unique_ptr<WindowedProgram> m_program;
    std::optional<ShownWindow> m_page;
    int m_pipe = -1;
    std::vector<std::string> m_lines;
    size_t m_afterFound = 0;   // the index after the line waitForLineAfterTheLast found last
    std::string m_partial;
};

} // namespace window_test
