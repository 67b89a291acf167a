// vnnet's widgets in a window, as a person uses them: what is typed into an editor, through the X
// server, comes out of its `val` at each key; a focus navigator driven by a key moves the
// keyboard from one editor to the next; and vnnet's standard output, a pipe, carries each line
// while the window is still open (the test reads the pipe before it closes the window).
#include "VnnetOnAPipe.h"

namespace window_test {
namespace {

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
// of the pipe in order with the window still on screen, not when vnnet ends (two may come in
// one read).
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
        ASSERT_TRUE(waitForLineAfterTheLast("count.val " + std::to_string(n))) << "count " << n << " never came";
    EXPECT_TRUE(m_x->isShown(m_page->id)) << "the lines came only as the window went";
    ASSERT_NO_FATAL_FAILURE(closeAndExpectTheEnd());
}

} // namespace
} // namespace window_test
