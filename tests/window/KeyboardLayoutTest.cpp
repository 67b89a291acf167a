// Typing under the user's keyboard layout, in kestrun and vnnet alike: on an X server set to the
// French layout, the keys of é, Shift with that key, AltGr with e and the dead circumflex before
// a type é, 2, € and â into the editor, as the layout has them (not the characters the same keys
// carry on a US keyboard); and the editors' shortcuts are Control with the key that types their
// letter in the layout (the French layout puts a elsewhere, the Dvorak layout x, c and v).
#include "TypingPlayers.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace window_test {
namespace {

// The server's layout for the test's time; the US layout, the server's own, again after it.
class LayoutFor {
public:
    LayoutFor(const XServer& server, const std::string& layout) : m_server(server), m_set(server.setKeyboardLayout(layout)) {}
    ~LayoutFor()
    {
        if (m_set)
            m_server.setKeyboardLayout("us");
    }
    LayoutFor(const LayoutFor&) = delete;
    LayoutFor& operator=(const LayoutFor&) = delete;

    bool isSet() const { return m_set; }

private:
    const XServer& m_server;
    bool m_set;
};

using KeyboardLayout = OnXServer;

TEST_F(KeyboardLayout, TheFrenchLayoutTypesItsOwnCharacters)
{
    LayoutFor french(*m_x, "fr");
    if (!french.isSet())
        GTEST_SKIP() << "the X server's layout could not be set (setxkbmap, of x11-xkb-utils, is missing)";
    for (const Player& player : typingPlayers()) {
        SCOPED_TRACE(player.name);
        TypingSession typing(*m_x, player);
        ASSERT_EQ(typing.failure(), "");
        m_x->pressKey("eacute");
        ASSERT_TRUE(typing.shows("é")) << "the key of é";
        m_x->keyDown("Shift_L");
        m_x->pressKey("eacute");
        m_x->keyUp("Shift_L");
        ASSERT_TRUE(typing.shows("é2")) << "Shift with the key of é";
        m_x->keyDown("ISO_Level3_Shift");
        m_x->pressKey("e");
        m_x->keyUp("ISO_Level3_Shift");
        ASSERT_TRUE(typing.shows("é2€")) << "AltGr with e";
        m_x->pressKey("dead_circumflex");
        m_x->pressKey("a");
        EXPECT_TRUE(typing.shows("é2€â")) << "the dead circumflex, then a";
        ASSERT_TRUE(typing.close()) << "still running after its window was closed";
    }
}

// A layout, and what keys typed in it make the editor show: "^x" is Control with the key that
// types x in the layout, "x" that key alone.
struct ShortcutLayout {
    const char* layout;
    std::vector<std::pair<std::vector<std::string>, std::string>> steps;
};

TEST_F(KeyboardLayout, ShortcutsGoByTheLettersTheLayoutGivesTheKeys)
{
    const ShortcutLayout layouts[] = {
        // a lies where a US keyboard has q: Control with it selects all, Control with q does not.
        {"fr", {{{"a", "b"}, "ab"}, {{"^a", "c"}, "c"}, {{"^q", "d"}, "cd"}}},
        // x, c and v lie where a US keyboard has b, i and the full stop: Control with them cuts,
        // copies and pastes; Control with the keys in their US places (q, j, k here) does not.
        {"dvorak",
         {{{"a", "b"}, "ab"},
          {{"^a", "^x", "c", "^v"}, "cab"},
          {{"^a", "^c", "d", "^v"}, "dcab"},
          {{"^q", "^j", "^k", "e"}, "dcabe"}}},
    };
    for (const ShortcutLayout& test : layouts) {
        SCOPED_TRACE(test.layout);
        LayoutFor layout(*m_x, test.layout);
        if (!layout.isSet())
            GTEST_SKIP() << "the X server's layout could not be set (setxkbmap, of x11-xkb-utils, is missing)";
        for (const Player& player : typingPlayers()) {
            SCOPED_TRACE(player.name);
            TypingSession typing(*m_x, player);
            ASSERT_EQ(typing.failure(), "");
            for (const auto& [keys, shown] : test.steps) {
                // Control stays held over shortcuts in a row, as a person holds it; and keys come
                // a moment apart, as a person's do (SDL takes a key's release followed by another
                // press in the same millisecond for no release).
                bool control = false;
                for (const std::string& key : keys) {
                    const bool shortcut = key[0] == '^';
                    if (shortcut != control)
                        shortcut ? m_x->keyDown("Control_L") : m_x->keyUp("Control_L");
                    control = shortcut;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    m_x->pressKey(key.substr(shortcut ? 1 : 0));
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                if (control)
                    m_x->keyUp("Control_L");
                ASSERT_TRUE(typing.shows(shown)) << "after " << ::testing::PrintToString(keys);
            }
            ASSERT_TRUE(typing.close()) << "still running after its window was closed";
        }
    }
}

} // namespace
} // namespace window_test
