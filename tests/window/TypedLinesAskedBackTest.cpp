// Lines typed as a fast burst into a multi-line editor whose every change reaches a handler that
// asks each line back, one request a line, into a handler that counts them and takes 5 ms over
// each (the tests' project "linesback"): once the typing is over, the count is the editor's whole
// 27 lines, got in order, and the window's title says so without a further edit.
#include "KestrunOnAProject.h"

#include <cstdlib>

namespace window_test {
namespace {

// The editor's place in the page.
constexpr plat::Rect kEditor{20, 20, 380, 280};

class TypedLines : public KestrunOnAProject {
protected:
    void SetUp() override
    {
        KestrunOnAProject::SetUp();
        if (!IsSkipped() && std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is missing";
    }
    // xdotool types the lines into the window that has the keyboard, a key a millisecond, Return
    // between them (a line feed that xdotool types is no Return), with no pause beyond its own
    // start.
    bool typeBurst(const std::vector<std::string>& lines) const
    {
        std::string command = "export DISPLAY='" + m_x->displayName() + "'";
        for (size_t i = 0; i < lines.size(); ++i)
            command += std::string(i ? " && xdotool key Return" : "") + " && xdotool type --delay 1 '" + lines[i] + "'";
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(TypedLines, ABurstOfTwentySevenLinesIsAskedBackWholeAndInOrder)
{
    // The title tells the counts from the page's first link on.
    ASSERT_NO_FATAL_FAILURE(
        start("linesback", [](const ShownWindow& w) { return w.name == "Player Window" || w.name.rfind("lines ", 0) == 0; }));
    m_x->click(onPage({(kEditor.left + kEditor.right) / 2, kEditor.top + 10}));

    constexpr int lines = 27;
    std::vector<std::string> typed;
    for (int line = 1; line <= lines; ++line)
        typed.push_back(std::to_string(line));
    ASSERT_TRUE(typeBurst(typed));

    const std::string whole = "lines " + std::to_string(lines) + " of " + std::to_string(lines) + " last " +
                              std::to_string(lines) + " out of place 0";
    std::string title;
    const bool counted = waitFor([&] {
        for (const ShownWindow& shown : m_x->shownWindows())
            if (shown.id == m_page->id)
                title = shown.name;
        return title == whole;
    });
    EXPECT_TRUE(counted) << "the title stayed at \"" << title << "\"";
}

} // namespace
} // namespace window_test
