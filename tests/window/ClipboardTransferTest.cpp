// Long texts through the desktop's clipboard, both ways: another program's text of any size
// (sent in pieces, the INCR transfer, as Tk sends anything above 4,000 bytes) is pasted whole,
// and a copy of ours is taken whole by another program (in pieces above the server's request
// size); in this process, and pasted with Control+V into vnnet's text editor.
#include "VnnetOnAPipe.h"
#include "XClipboard.h"

#include "platform/gui/Clipboard.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/LineBreaks.h"

#include <string>

namespace window_test {
namespace {

// A text of that many bytes (UTF-8), of lines with an accented letter.
std::string longText(size_t size)
{
    const std::string line = "Une ligne accentu\xC3\xA9" "e, num\xC3\xA9ro ";
    std::string text;
    for (size_t n = 0; text.size() < size; ++n)
        text += line + std::to_string(n) + "\n";
    // Cut on a whole character: the lines' letters are one byte each but for é.
    text.resize(size);
    while ((uint8_t(text.back()) & 0xC0) == 0x80 || uint8_t(text.back()) >= 0xC0)
        text.pop_back();
    return text;
}

// What the program holds of a UTF-8 text from the desktop: Windows-1252, lines ending in CR LF.
std::string asTheProgramHoldsIt(const std::string& utf8) { return plat::withCrLfLineBreaks(plat::ansiFromUtf8(utf8)); }

class ClipboardTransfer : public OnXServer {
protected:
    void SetUp() override
    {
        OnXServer::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(useTestDisplay(*m_x));
    }
};

TEST_F(ClipboardTransfer, AnotherProgramsTextOfAnySizeIsPastedWhole)
{
    for (size_t size : {size_t(3000), size_t(5000), size_t(300000)}) {
        SCOPED_TRACE(size);
        XClipboard other(*m_x);
        const std::string text = longText(size);
        ASSERT_TRUE(other.own(text));
        const std::optional<std::string> pasted = plat::clipboardText();
        ASSERT_TRUE(pasted) << "nothing pasted";
        EXPECT_EQ(pasted->size(), asTheProgramHoldsIt(text).size());
        EXPECT_TRUE(*pasted == asTheProgramHoldsIt(text)) << "the text pasted differs";
        // Above Tk's piece size the text came in pieces, every one of them taken.
        EXPECT_EQ(other.sentInPieces(), size > 4000);
        EXPECT_TRUE(plat::clipboardHasText());
    }
}

// The program copied, then another program copied: a paste at once gives the other program's text,
// not the program's own copy that the notice of the other's copy, not read yet, would still leave.
TEST_F(ClipboardTransfer, AnotherProgramsCopyRightAfterOursIsWhatIsPasted)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string text = "theirs " + std::to_string(round);
        plat::setClipboardText("ours " + std::to_string(round));
        XClipboard other(*m_x);
        ASSERT_TRUE(other.own(text));
        EXPECT_EQ(plat::clipboardText(), std::optional<std::string>(text));
        plat::emptyClipboard();
        XClipboard another(*m_x);
        ASSERT_TRUE(another.own(text));
        EXPECT_TRUE(plat::clipboardHasText()) << "the program's empty clipboard answered";
    }
}

TEST_F(ClipboardTransfer, OurCopyOfAnySizeIsTakenWholeByAnotherProgram)
{
    XClipboard other(*m_x);
    for (size_t size : {size_t(5000), size_t(300000), size_t(2000000)}) {
        SCOPED_TRACE(size);
        const std::string text = longText(size);
        plat::setClipboardText(asTheProgramHoldsIt(text));
        const std::optional<std::string> taken = other.text();
        ASSERT_TRUE(taken) << "another program got nothing";
        EXPECT_EQ(taken->size(), text.size());
        EXPECT_TRUE(*taken == text) << "the text taken differs";
        // Above one request of the server (256 kB at most) it goes in pieces, as the conventions
        // of the X selection ask.
        EXPECT_EQ(other.cameInPieces(), size > 256 * 1024);
    }
    // Emptied, the clipboard holds no text of ours.
    plat::emptyClipboard();
    EXPECT_FALSE(other.text());
}

TEST_F(VnnetOnAPipe, ATextEditorPastesAnotherProgramsTextSentInPieces)
{
    XClipboard other(*m_x);
    // One line: the editor is a one-line field.
    std::string text;
    while (text.size() < 5000)
        text += "mot" + std::to_string(text.size()) + " ";
    ASSERT_TRUE(other.own(text));
    const plat::Rect editor{8, 8, 308, 36};
    ASSERT_NO_FATAL_FAILURE(start("new t TextEdit at 8 8 300 28\nwatch t.val\nlink\n"));
    m_x->click(middleOf(editor));
    m_x->keyDown("Control_L");
    m_x->pressKey("v");
    m_x->keyUp("Control_L");
    EXPECT_TRUE(waitForLines({"t.val " + text})) << "what the editor took: "
                                                  << (m_lines.empty() ? "nothing" : m_lines.back().substr(0, 80));
    EXPECT_TRUE(other.sentInPieces());
    ASSERT_NO_FATAL_FAILURE(closeAndExpectTheEnd());
}

} // namespace
} // namespace window_test
