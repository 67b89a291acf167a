// vnnet's widgets in a window, as a person uses them: what is typed into an editor, through the X
// server, comes out of its `val` at each key; a focus navigator driven by a key moves the
// keyboard from one editor to the next; and vnnet's standard output, a pipe, carries each line
// while the window is still open (the test reads the pipe before it closes the window).
#include "WindowTestSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace window_test {
namespace {

// vnnet on a script, its standard output a pipe that the test reads.
class VnnetOnAPipe : public OnXServer {
protected:
    ~VnnetOnAPipe() override
    {
        m_program.reset();
        if (m_pipe >= 0)
            close(m_pipe);
    }

    void start(const std::string& script)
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
        m_page = waitForNewWindow(*m_x, "vnnet");
        ASSERT_TRUE(m_page) << "vnnet never showed its window";
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == m_page->id; }))
            << "vnnet's window never took the keyboard: " << stackingText(*m_x);
    }

    // Reads the pipe until the lines read so far end with `lines` (those before them aside);
    // false when they do not come within the time.
    bool waitForLines(const std::vector<std::string>& lines, Clock::duration within = patience)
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

    // One read of what the pipe holds, waiting at most that long; false at its end or when
    // nothing came.
    bool readSome(int milliseconds)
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

    // The root point at the middle of a place of the page.
    plat::Point middleOf(const plat::Rect& place) const
    {
        return {m_page->rect.left + (place.left + place.right) / 2, m_page->rect.top + (place.top + place.bottom) / 2};
    }

    // Closes the window; vnnet ends with status 0 and the pipe with it.
    void closeAndExpectTheEnd()
    {
        m_x->closeWindow(m_page->id);
        auto end = m_program->waitForEnd(patience);
        ASSERT_TRUE(end) << "still running after its window was closed";
        ASSERT_TRUE(WIFEXITED(end->status)) << "ended by signal " << WTERMSIG(end->status);
        EXPECT_EQ(WEXITSTATUS(end->status), 0);
        while (readSome(0)) {
        }
    }

    ProgramSetting m_setting;
    std::unique_ptr<WindowedProgram> m_program;
    std::optional<ShownWindow> m_page;
    int m_pipe = -1;
    std::vector<std::string> m_lines;
    std::string m_partial;
};

struct Typed {
    const char* name;     // the editor's name in the script
    const char* type;
    std::vector<const char*> keys;    // X key symbols typed into the editor
    std::vector<std::string> lines;   // what vnnet prints meanwhile, a line per key
};

// Each editor on a row of its own, 160 x 28 at (8, 8 + 36 n).
plat::Rect editorPlace(size_t index) { return {8, 8 + 36 * int32_t(index), 168, 36 + 36 * int32_t(index)}; }

TEST_F(VnnetOnAPipe, EveryEditorEmitsWhatIsTypedIntoItAtEachKey)
{
    const std::vector<Typed> editors{
        {"b", "BooleanEdit", {"t"}, {"b.val True"}},
        {"i", "IntegerEdit", {"1", "2", "minus"}, {"i.val 1", "i.val 12", "i.val 12"}},
        {"h", "HexaEdit", {"f", "F"}, {"h.val 15", "h.val 255"}},
        {"r", "RealEdit", {"2", "period", "5"}, {"r.val 2", "r.val 2", "r.val 2.5"}},
        {"t", "TextEdit", {"h", "i", "BackSpace"}, {"t.val h", "t.val hi", "t.val h"}},
    };
    std::string script;
    for (size_t i = 0; i < editors.size(); ++i) {
        const plat::Rect place = editorPlace(i);
        script += std::string("new ") + editors[i].name + " " + editors[i].type + " at " + std::to_string(place.left) + " "
                + std::to_string(place.top) + " " + std::to_string(place.width()) + " " + std::to_string(place.height())
                + "\nwatch " + editors[i].name + ".val\n";
    }
    ASSERT_NO_FATAL_FAILURE(start(script + "link\n"));
    for (size_t i = 0; i < editors.size(); ++i) {
        SCOPED_TRACE(editors[i].type);
        // The click gives the editor the keyboard and emits nothing.
        m_x->click(middleOf(editorPlace(i)));
        for (size_t k = 0; k < editors[i].keys.size(); ++k) {
            m_x->pressKey(editors[i].keys[k]);
            // Each key's line before the next key: one line per change.
            ASSERT_TRUE(waitForLines({editors[i].lines[k]})) << "after the key " << editors[i].keys[k];
        }
    }
    ASSERT_TRUE(m_x->isShown(m_page->id));
    ASSERT_NO_FATAL_FAILURE(closeAndExpectTheEnd());
    std::vector<std::string> all;
    for (const Typed& editor : editors)
        all.insert(all.end(), editor.lines.begin(), editor.lines.end());
    EXPECT_EQ(m_lines, all) << "a line too many, or one missing";
}

// Two editors side by side and a navigator whose `next` a key (F2) fires: the script puts the
// keyboard into the first editor (`first`), the key moves it to the second, and what is typed
// goes where the keyboard is.
TEST_F(VnnetOnAPipe, ASmartNavigatorMovesTheKeyboardFromEditorToEditor)
{
    ASSERT_NO_FATAL_FAILURE(start("new a TextEdit at 8 8 160 28\n"
                                  "new b TextEdit at 176 8 160 28\n"
                                  "new nav SmartNavigator\n"
                                  "new f2 KeyStroke\n"
                                  "default f2.key #113\n"
                                  "connect f2.down nav.next\n"
                                  "watch a.val\n"
                                  "watch b.val\n"
                                  "watch f2.down\n"
                                  "link\n"
                                  "inject nav.first\n"));
    m_x->pressKey("x");
    ASSERT_TRUE(waitForLines({"a.val x"})) << "the first editor never had the keyboard";
    m_x->pressKey("F2");
    // The key's signal went on to the navigator in the same call, before any later key.
    ASSERT_TRUE(waitForLines({"f2.down signal"}));
    m_x->pressKey("y");
    ASSERT_TRUE(waitForLines({"b.val y"})) << "the keyboard stayed in the first editor";
    // At the last window of the last row, `next` moves nothing.
    m_x->pressKey("F2");
    ASSERT_TRUE(waitForLines({"f2.down signal"}));
    m_x->pressKey("z");
    ASSERT_TRUE(waitForLines({"b.val yz"}));
    ASSERT_NO_FATAL_FAILURE(closeAndExpectTheEnd());
    EXPECT_EQ(m_lines, (std::vector<std::string>{"a.val x", "f2.down signal", "b.val y", "f2.down signal", "b.val yz"}));
}

// A timer counting into a counter while a display keeps the window open: the counts come out
// of the pipe one by one with the window still on screen, not when vnnet ends.
TEST_F(VnnetOnAPipe, AClocksLinesArriveWhileTheWindowIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(start("new clock SimpleTimer\n"
                                  "new count IntCounter\n"
                                  "new shown TextDisplay at 8 8 160 28\n"
                                  "default shown.val counting\n"
                                  "connect clock.Tic count.inc\n"
                                  "watch count.val\n"
                                  "link\n"
                                  "inject clock.Period 0.05\n"
                                  "inject clock.Start\n"));
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(waitForLines({"count.val " + std::to_string(n)})) << "count " << n << " never came";
    EXPECT_TRUE(m_x->isShown(m_page->id)) << "the lines came only as the window went";
    ASSERT_NO_FATAL_FAILURE(closeAndExpectTheEnd());
}

} // namespace
} // namespace window_test
