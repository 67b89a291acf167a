// Texts are UTF-8 where people write and read them. A vnnet script and a project source with
// "café 10€ naïve", written in UTF-8 or in Windows-1252, give the engine the same fourteen
// characters (their count, the characters themselves, the picture of a display showing them),
// and what the programs print is that text in UTF-8, converted once. A character the code page
// lacks becomes '?' in an engine text; a project document keeps it in a UTF-16 text.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tools_test {
namespace {

// The text as this UTF-8 file holds it, and its bytes in Windows-1252.
const std::string kUtf8Text = "café 10€ naïve";
const std::string kAnsiText = "caf\xE9 10\x80 na\xEFve";
// What a program that converts twice shows: the UTF-8 bytes taken for Windows-1252 characters.
const std::string kTwiceConverted = "cafÃ© 10â‚¬ naÃ¯ve";

// Characters of a UTF-8 text: the bytes that start one.
size_t characterCount(const std::string& utf8)
{
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct Encoding {
    const char* name;
    const std::string& text; // the text as the file holds it
};

const Encoding kEncodings[] = {{"Utf8", kUtf8Text}, {"Windows1252", kAnsiText}};

// A page with a display showing the text, and its length and the text itself printed.
std::string vnnetScript(const std::string& text)
{
    return "new shown TextDisplay at 8 8 240 30\n"
           "new e TextPrefix\n"
           "new length TextLength\n"
           "connect e.out length.a\n"
           "link\n"
           "watch e.out\n"
           "watch length.len\n"
           "inject e.in " + text + "\n"
           "inject shown.val \"" + text + "\"\n";
}

TEST(TextEncoding, VnnetScriptsInUtf8OrWindows1252GiveTheSameTextPrintedInUtf8)
{
    const vn::testing::ScratchFolder folder("vnnet-texts");
    std::vector<std::string> pictures;
    for (const Encoding& encoding : kEncodings) {
        SCOPED_TRACE(encoding.name);
        const std::string script = folder.file(std::string(encoding.name) + ".vnnet");
        pictures.push_back(folder.file(std::string(encoding.name) + ".png"));
        ASSERT_TRUE(writeFile(script, vnnetScript(encoding.text)));
        ToolRun run = runTool(VNNET_PATH, "'" + script + "'", "VN_DISPLAY=headless VN_SCREENSHOT='" + pictures.back() + "'");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        // The bytes printed: the UTF-8 text once, and a length that counts characters.
        EXPECT_EQ(run.out, "e.out " + kUtf8Text + "\nlength.len " + std::to_string(characterCount(kUtf8Text)) + "\n");
    }
    EXPECT_TRUE(samePicture(pictures[0], pictures[1])) << "the display shows other characters";

    // The picture tells the texts apart: the text a double conversion makes shows otherwise.
    const std::string script = folder.file("twice.vnnet");
    const std::string picture = folder.file("twice.png");
    ASSERT_TRUE(writeFile(script, vnnetScript(kTwiceConverted)));
    ToolRun run = runTool(VNNET_PATH, "'" + script + "'", "VN_DISPLAY=headless VN_SCREENSHOT='" + picture + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "e.out " + kTwiceConverted + "\nlength.len " + std::to_string(characterCount(kTwiceConverted)) + "\n");
    EXPECT_FALSE(samePicture(pictures[0], picture));
}

TEST(TextEncoding, VnnetTakesACharacterOutsideWindows1252AsAQuestionMark)
{
    const vn::testing::ScratchFolder folder("vnnet-texts");
    const std::string script = folder.file("omega.vnnet");
    ASSERT_TRUE(writeFile(script, "new e TextPrefix\nnew length TextLength\nconnect e.out length.a\n"
                                  "watch e.out\nwatch length.len\ninject e.in Ω≠é\n"));
    ToolRun run = runTool(VNNET_PATH, "'" + script + "'", "VN_DISPLAY=headless");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "e.out ??é\nlength.len 3\n");
}

#if defined(VN_KESTRUN)

// A project whose first page shows the text in a display and whose start shows a message box
// with the text's length, the code points of its fourth and eighth characters, and the text.
std::string projectSource(const std::string& text)
{
    return "document \"" + text + "\"\n"
           "window 260 50\n"
           "handler OnLoadDocument()\n"
           "  MsgBox Len(\"" + text + "\") & \" \" & AscW(Mid(\"" + text + "\", 4, 1)) & \" \" & AscW(Mid(\"" + text
        + "\", 8, 1)) & \" \" & \"" + text + "\"\n"
           "end handler\n"
           "main \"Main\"\n"
           "end main\n"
           "page \"One\" start\n"
           "  plugcompo Shown 8 8 240 30\n"
           "    processor TextDisplay\n"
           "    input val text \"" + text + "\"\n"
           "  end plugcompo\n"
           "end page\n";
}

TEST(TextEncoding, ProjectSourcesInUtf8OrWindows1252MakeTheSameProject)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    std::vector<std::string> documents;
    std::vector<std::string> pictures;
    for (const Encoding& encoding : kEncodings) {
        SCOPED_TRACE(encoding.name);
        const std::string name = encoding.name;
        ToolRun pack = bench.pack(name, projectSource(encoding.text));
        ASSERT_EQ(pack.status, 0) << pack.errors;
        EXPECT_EQ(pack.errors, "");
        documents.push_back(vn::test::readFile(bench.file(name + ".tsk")));
        pictures.push_back(bench.file(name + ".png"));
        ToolRun play = bench.play(name);
        EXPECT_EQ(play.status, 0);
        // é is U+00E9 (233), € is U+20AC (8364): the script had the characters, not their bytes.
        EXPECT_EQ(play.errors, "[message box] VBScript | " + std::to_string(characterCount(kUtf8Text)) + " 233 8364 "
                                   + kUtf8Text + "\n");
    }
    EXPECT_FALSE(documents[0].empty());
    EXPECT_TRUE(documents[0] == documents[1]) << "the two sources made different documents";
    EXPECT_TRUE(samePicture(pictures[0], pictures[1])) << "the display shows other characters";
}

// The UTF-16 form of a text, as a document's bytes hold it (little-endian).
std::string utf16Bytes(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

TEST(TextEncoding, ACharacterOutsideWindows1252IsKeptInTheDocumentAndNamedWhereItIsLost)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun pack = bench.pack("omega", "document \"Omega\"\n"
                                       "handler OnLoadDocument()\n"
                                       "  MsgBox \"Ω = 1\"\n"
                                       "  MsgBox AscW(ChrW(937)) & \" \" & AscW(\"Ω\")\n"
                                       "end handler\n"
                                       "page \"One\" start\n"
                                       "  plugcompo Shown 8 8 240 30\n"
                                       "    processor TextDisplay\n"
                                       "    input val text \"Ω\"\n"
                                       "  end plugcompo\n"
                                       "end page\n");
    EXPECT_EQ(pack.status, 0);
    EXPECT_EQ(pack.errors, bench.file("omega.tesk")
                               + ":3: warning: a character outside Windows-1252 becomes '?' when TeskDocument_OnLoadDocument "
                                 "runs: write Ω as ChrW(937)\n"
                               + bench.file("omega.tesk")
                               + ":4: warning: a character outside Windows-1252 becomes '?' when TeskDocument_OnLoadDocument "
                                 "runs: write Ω as ChrW(937)\n"
                               + bench.file("omega.tesk")
                               + ":9: warning: a character outside Windows-1252 became '?' in the control's records\n");
    // The handler's text is stored in UTF-16, the character with it.
    const std::string document = vn::test::readFile(bench.file("omega.tsk"));
    EXPECT_NE(document.find(utf16Bytes(u"MsgBox \"\u03A9 = 1\"")), std::string::npos);
    // The player's texts are Windows-1252: there it is a question mark (AscW 63). A script that
    // makes it with ChrW, as the warning says, holds the character itself (a message box's text
    // is Windows-1252 too, so the number shows it).
    ToolRun play = bench.play("omega");
    EXPECT_EQ(play.status, 0);
    EXPECT_EQ(play.errors, "[message box] VBScript | ? = 1\n[message box] VBScript | 937 63\n");
}

#endif

} // namespace
} // namespace tools_test
