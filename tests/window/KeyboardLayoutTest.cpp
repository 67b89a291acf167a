// Typing under the user's keyboard layout, in kestrun and vnnet alike: on an X server set to the
// French layout, the keys of é, Shift with that key, AltGr with e and the dead circumflex before
// a type é, 2, € and â into the editor, as the layout has them (not the characters the same keys
// carry on a US keyboard).
#include "TypingPlayers.h"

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

} // namespace
} // namespace window_test
