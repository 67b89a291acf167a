// Keys typed while the keyboard's map changes under them, in kestrun and vnnet alike: xdotool
// types a character that no key has by mapping a spare key to it, pressing that key and mapping
// it back, character after character; each arrives as its key meant it when it was pressed, ten
// times over (Ω, which the programs' 8-bit texts lack, as '?').
#include "TypingPlayers.h"

#include <cstdlib>

namespace window_test {
namespace {

class RemappedKeys : public OnXServer {
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (!IsSkipped() && std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is missing";
    }

    // xdotool types the text (UTF-8) into the window that has the keyboard.
    bool type(const std::string& text) const
    {
        const std::string command = "DISPLAY='" + m_x->displayName() + "' xdotool type '" + text + "'";
        return std::system(command.c_str()) == 0;
    }
};

TEST_F(RemappedKeys, KeysTypedWhileTheirKeysAreRemappedAllArrive)
{
    for (const Player& player : typingPlayers()) {
        SCOPED_TRACE(player.name);
        TypingSession typing(*m_x, player);
        ASSERT_EQ(typing.failure(), "");
        // The program has taken a first key: it is past its start.
        m_x->pressKey("z");
        ASSERT_TRUE(typing.shows("z"));
        std::string typed = "z";
        for (int round = 1; round <= 10; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(type("a\xE2\x82\xAC\xCE\xA9" "b"));
            typed += "a\xE2\x82\xAC?b";
            ASSERT_TRUE(typing.shows(typed)) << "a key was lost or read with another key's meaning: "
                                           << ::testing::PrintToString(typing.value());
        }
        ASSERT_TRUE(typing.close()) << "still running after its window was closed";
    }
}

} // namespace
} // namespace window_test
