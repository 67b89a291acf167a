// The keyboard after switching windows, in kestrun and vnnet alike: typed into an editor, the
// keyboard given to another program's window (as a window manager does on Alt+Tab or a click on
// that window), then given back to the player's window, or that window clicked outside the
// editor: the next key arrives at the editor, and a key typed meanwhile did not. Alt+Tab away,
// whose Alt release the window manager keeps, leaves no Alt held: the next key after coming
// back (by Alt+Tab, by activation or by a click into the editor) is typed into the editor.
#include "TypingPlayers.h"

namespace window_test {
namespace {

class KeyboardReturn : public OnXServer {};

struct Return {
    const char* name;
    bool byClick; // else the keyboard is given back from outside, as a window manager does
};

TEST_F(KeyboardReturn, TheNextKeyAfterComingBackArrivesAtTheEditor)
{
    for (const Player& player : typingPlayers()) {
        for (const Return back : {Return{"given back by the window manager", false},
                                  Return{"a click on the window beside the editor", true}}) {
            SCOPED_TRACE(std::string(player.name) + ", the keyboard " + back.name);
            TypingSession typing(*m_x, player);
            ASSERT_EQ(typing.failure(), "");
            const ShownWindow& page = typing.page();
            m_x->pressKey("a");
            ASSERT_TRUE(typing.shows("a")) << "the editor never took the first key";

            OtherProgram other(*m_x);
            ASSERT_TRUE(other.isOpen());
            other.activate(other.window());
            ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == other.window(); }));
            m_x->pressKey("x");
            ASSERT_TRUE(waitFor([&] { return other.tookAKey(); })) << "the other window never had the keyboard";

            if (back.byClick) {
                // The page's lower right corner, away from the editor.
                const plat::Point beside{page.rect.right - 4, page.rect.bottom - 4};
                ASSERT_FALSE(player.editor.offset(page.rect.left, page.rect.top).contains(beside));
                m_x->click(beside);
            } else {
                other.activate(page.id);
            }
            ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == page.id; })) << stackingText(*m_x);
            m_x->pressKey("b");
            EXPECT_TRUE(typing.shows("ab")) << "the key after coming back was lost (or the one typed away arrived)";
            ASSERT_TRUE(typing.close()) << "still running after its window was closed";
        }
    }
}

struct Back {
    const char* name;
    enum class By { AltTab, Activation, Click } by;
};

TEST_F(KeyboardReturn, NoKeyIsLostAfterAltTabAwayAndBack)
{
    for (const Player& player : typingPlayers()) {
        for (const Back back : {Back{"Alt+Tab", Back::By::AltTab}, Back{"activation", Back::By::Activation},
                                Back{"a click into the editor", Back::By::Click}}) {
            SCOPED_TRACE(std::string(player.name) + ", back by " + back.name);
            TypingSession typing(*m_x, player);
            ASSERT_EQ(typing.failure(), "");
            m_x->pressKey("s");
            ASSERT_TRUE(typing.shows("s")) << "the editor never took the first key";

            OtherProgram other(*m_x);
            ASSERT_TRUE(other.isOpen());
            other.altTab(*m_x, other.window());
            ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == other.window(); }));
            m_x->pressKey("x");
            ASSERT_TRUE(waitFor([&] { return other.tookAKey(); })) << "the other window never had the keyboard";

            switch (back.by) {
            case Back::By::AltTab: other.altTab(*m_x, typing.page().id); break;
            case Back::By::Activation: other.activate(typing.page().id); break;
            // Beside the first click, which would make a double click of it (a word selected).
            case Back::By::Click: m_x->click(typing.inEditor(30)); break;
            }
            ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == typing.page().id; })) << stackingText(*m_x);
            m_x->pressKey("k");
            EXPECT_TRUE(typing.shows("sk")) << "the key after coming back was lost (Alt held since Alt+Tab away?)";
            ASSERT_TRUE(typing.close()) << "still running after its window was closed";
        }
    }
}

} // namespace
} // namespace window_test
