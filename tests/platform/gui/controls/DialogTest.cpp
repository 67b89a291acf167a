#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/controls/DialogAbout.h"
#include "platform/gui/controls/DialogFile.h"
#include "platform/gui/controls/DialogFont.h"
#include "platform/gui/controls/DialogPropertyPage.h"
#include "platform/gui/controls/DialogWindow.h"
#include "platform/sys/PathMapping.h"
#include "tests/platform/gui/controls/DialogTestSupport.h"
#include "tests/platform/gui/WindowTestSupport.h"

#include <fstream>

namespace plat::testing {
namespace {

class DialogTest : public GuiTest {
protected:
    void TearDown() override
    {
        forceDialogWindows(std::nullopt);
        GuiTest::TearDown();
    }
    // Sets a field of the running dialog and presses Enter, once its loop runs.
    static void typeAndEnter(std::vector<std::pair<int32_t, std::string>> fields)
    {
        MessageLoop::deferredCall([fields] {
            WindowHandle dialog = DialogWindow::active()->window();
            for (const auto& [id, text] : fields)
                setWindowText(childFromId(dialog, id), text);
            pressKey(vk::returnKey);
        });
    }

    ModalWatchdog watchdog;
};

TEST_F(DialogTest, FilterListsFromBarsAndTheirPairs)
{
    std::string filter = filterFromBars("Bitmaps (*.bmp)|*.bmp|All files (*.*)|*.*||");
    EXPECT_EQ(std::string("Bitmaps (*.bmp)\0*.bmp\0All files (*.*)\0*.*\0\0", 43), filter);
    auto pairs = parseFilter(filter);
    ASSERT_EQ(2u, pairs.size());
    EXPECT_EQ("Bitmaps (*.bmp)", pairs[0].first);
    EXPECT_EQ("*.*", pairs[1].second);
    EXPECT_TRUE(parseFilter("").empty());
    EXPECT_TRUE(parseFilter(filterFromBars("||")).empty());
    // A trailing bar or none: the same single type.
    EXPECT_EQ(parseFilter(filterFromBars("Text files|*.txt||")), parseFilter(filterFromBars("Text files|*.txt|||")));
    EXPECT_EQ(1u, parseFilter(filterFromBars("Text files|*.txt|||")).size());
    EXPECT_EQ(1u, parseFilter(std::string("A\0*.a\0B", 7)).size()); // a name without pattern is dropped
}

TEST_F(DialogTest, TypedNamesBecomeFullPathsInThePlatformForm)
{
    FileDialogOptions options;
    options.initialDirectory = "C:\\docs";
    options.defaultExtension = "txt";
    struct Case {
        const char* typed;
        const char* path;
    };
    const Case cases[] = {
        {"notes", "C:\\docs\\notes.txt"},
        {"notes.md", "C:\\docs\\notes.md"},
        {"sub/notes", "C:\\docs\\sub\\notes.txt"},
        {"v1.2\\notes", "C:\\docs\\v1.2\\notes.txt"},
        {"D:/x/y", "D:\\x\\y.txt"},
        {"\\top\\a.b", "\\top\\a.b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path, completeDialogPath(c.typed, options)) << c.typed;
    options.initialDirectory = "C:\\docs\\";
    options.defaultExtension.clear();
    EXPECT_EQ("C:\\docs\\notes", completeDialogPath("notes", options));
    EXPECT_EQ(platformPathFromHost("/tmp/some/file.txt"), completeDialogPath("/tmp/some/file.txt", options));
}

TEST_F(DialogTest, FileDialogsAskTheResponder)
{
    std::vector<DialogRequest> seen;
    std::optional<DialogAnswer> answer;
    ResponderScope scope([&](const DialogRequest& r) {
        seen.push_back(r);
        return answer;
    });
    FileDialogOptions options;
    options.open = false;
    options.initialDirectory = "C:\\proj";
    options.defaultExtension = "tsk";
    options.filter = filterFromBars("Projects|*.tsk||");
    options.flags = ofn::hideReadOnly | ofn::overwritePrompt;
    std::string path = "unchanged";

    answer = DialogAnswer{dialogId::ok, std::nullopt, "demo", {}};
    EXPECT_EQ(dialogId::ok, runFileDialog(options, path));
    EXPECT_EQ("C:\\proj\\demo.tsk", path);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(DialogKind::FileSave, seen[0].kind);
    EXPECT_EQ("Save As", seen[0].caption);
    EXPECT_EQ(6u, seen[0].flags);
    EXPECT_EQ("tsk", seen[0].defaultExtension);
    EXPECT_EQ("C:\\proj", seen[0].initialDirectory);
    ASSERT_EQ(1u, seen[0].filters.size());
    EXPECT_EQ("*.tsk", seen[0].filters[0].second);

    options.open = true;
    options.title = "Open Project";
    path = "unchanged";
    answer = DialogAnswer::cancel();
    EXPECT_EQ(dialogId::cancel, runFileDialog(options, path));
    EXPECT_EQ("unchanged", path);
    EXPECT_EQ(DialogKind::FileOpen, seen.back().kind);
    EXPECT_EQ("Open Project", seen.back().caption);

    answer = DialogAnswer{dialogId::ok, std::nullopt, "", {}}; // OK with no name
    EXPECT_EQ(dialogId::cancel, runFileDialog(options, path));
    answer = DialogAnswer{dialogId::ok, std::nullopt, std::string(300, 'a'), {}}; // beyond the buffer
    EXPECT_EQ(dialogId::cancel, runFileDialog(options, path));
    EXPECT_EQ("unchanged", path);
}

TEST_F(DialogTest, HeadlessDialogsCancelWithoutAnAnswer)
{
    std::string path = "p";
    FontChoice font;
    font.faceName = "kept";
    std::string value = "v";
    EXPECT_EQ(dialogId::cancel, runFileDialog({}, path));
    EXPECT_EQ(dialogId::cancel, runFontDialog({}, font));
    EXPECT_EQ(dialogId::cancel, runAboutDialog({}, "About Player Control", "Player Control, Version 1.0"));
    EXPECT_EQ(dialogId::cancel, runPropertyPageDialog({}, "General", "URL", value));
    EXPECT_EQ("p", path);
    EXPECT_EQ("kept", font.faceName);
    EXPECT_EQ("v", value);
    EXPECT_EQ(0u, topLevelWindows().size());
}

TEST_F(DialogTest, FontDialogAnswersTheRecordTheCallerReads)
{
    std::vector<DialogRequest> seen;
    FontChoice answered{"Courier New", 0, 700, true, true, true, rgb(255, 0, 0), 0};
    ResponderScope scope([&](const DialogRequest& r) {
        seen.push_back(r);
        return std::optional(DialogAnswer{dialogId::ok, std::nullopt, {}, answered});
    });
    FontChoice choice;
    ASSERT_EQ(dialogId::ok, runFontDialog({cf::screenFonts | cf::effects, std::nullopt, {}}, choice));
    EXPECT_EQ("Courier New", choice.faceName);
    EXPECT_EQ(-11, choice.height); // no height given: 8 points
    EXPECT_EQ(700, choice.weight);
    EXPECT_TRUE(choice.italic && choice.underline && choice.strikeOut);
    EXPECT_EQ(rgb(255, 0, 0), choice.color);
    EXPECT_EQ(DialogKind::FontChoice, seen[0].kind);
    EXPECT_FALSE(seen[0].font);

    // Without effects there is no underline, strike-out or colour to choose.
    answered.height = -16;
    FontChoice start{"Arial", -13, 400, false, false, false, 0, 100};
    ASSERT_EQ(dialogId::ok, runFontDialog({cf::screenFonts | cf::initToFontRecord, start, {}}, choice));
    EXPECT_EQ(-16, choice.height);
    EXPECT_EQ(120, choice.pointSize);
    EXPECT_FALSE(choice.underline || choice.strikeOut);
    EXPECT_EQ(0u, choice.color);
    ASSERT_TRUE(seen[1].font);
    EXPECT_EQ("Arial", seen[1].font->faceName);
    answered.faceName = std::string(40, 'f');
    ASSERT_EQ(dialogId::ok, runFontDialog({cf::screenFonts, std::nullopt, {}}, choice));
    EXPECT_EQ(std::string(31, 'f'), choice.faceName);
    EXPECT_EQ(-16, fontHeightForPoints(12));
    EXPECT_EQ(-11, fontHeightForPoints(8));
}

TEST_F(DialogTest, AboutAndPropertyPageAskTheResponder)
{
    std::vector<DialogRequest> seen;
    std::optional<DialogAnswer> answer = DialogAnswer::button(dialogId::ok);
    ResponderScope scope([&](const DialogRequest& r) {
        seen.push_back(r);
        return answer;
    });
    EXPECT_EQ(dialogId::ok, runAboutDialog({}, "About Player Control", "Player Control, Version 1.0"));
    EXPECT_EQ(DialogKind::About, seen[0].kind);
    EXPECT_EQ("About Player Control", seen[0].caption);
    EXPECT_EQ("Player Control, Version 1.0", seen[0].text);

    std::string url = "c:\\old.tsk";
    answer = DialogAnswer{dialogId::ok, std::nullopt, "c:\\new.tsk", {}};
    EXPECT_EQ(dialogId::ok, runPropertyPageDialog({}, "General", "URL", url));
    EXPECT_EQ("c:\\new.tsk", url);
    EXPECT_EQ(DialogKind::PropertyPage, seen[1].kind);
    EXPECT_EQ("General", seen[1].caption);
    EXPECT_EQ("URL", seen[1].text);
    EXPECT_EQ("c:\\old.tsk", seen[1].value);
    answer = DialogAnswer{dialogId::cancel, std::nullopt, "ignored", {}};
    EXPECT_EQ(dialogId::cancel, runPropertyPageDialog({}, "General", "URL", url));
    EXPECT_EQ("c:\\new.tsk", url);
}

TEST_F(DialogTest, WindowsTakeTypedValues)
{
    forceDialogWindows(true);
    WindowHandle owner = makeWindow(nullptr, ws::overlappedWindow | ws::visible, {0, 0, 500, 400});

    FileDialogOptions options;
    options.initialDirectory = "C:\\docs";
    options.defaultExtension = "txt";
    options.filter = filterFromBars("Text (*.txt)|*.txt||");
    options.owner = owner;
    std::string path;
    typeAndEnter({{100, "letter"}});
    EXPECT_EQ(dialogId::ok, runFileDialog(options, path));
    EXPECT_EQ("C:\\docs\\letter.txt", path);
    MessageLoop::deferredCall([] { pressKey(vk::escape); });
    EXPECT_EQ(dialogId::cancel, runFileDialog(options, path));

    FontChoice font;
    typeAndEnter({{100, "Courier New"}, {101, "12"}});
    MessageLoop::deferredCall([] { sendMessage(childFromId(DialogWindow::active()->window(), 102), bm::click); });
    ASSERT_EQ(dialogId::ok, runFontDialog({cf::screenFonts, std::nullopt, owner}, font));
    EXPECT_EQ("Courier New", font.faceName);
    EXPECT_EQ(-16, font.height);
    EXPECT_EQ(700, font.weight);
    EXPECT_FALSE(font.italic);

    std::string url = "a";
    typeAndEnter({{201, "c:\\b.tsk"}});
    EXPECT_EQ(dialogId::ok, runPropertyPageDialog(owner, "General", "URL", url));
    EXPECT_EQ("c:\\b.tsk", url);

    MessageLoop::deferredCall([] { pressKey(vk::returnKey); });
    EXPECT_EQ(dialogId::ok, runAboutDialog(owner, "About Player Control", "Player Control, Version 1.0"));
    EXPECT_EQ(1u, topLevelWindows().size());
}

TEST_F(DialogTest, TabMovesTheFocusAndEnterPressesTheFocusedButton)
{
    forceDialogWindows(true);
    std::string url = "a";
    // The field has the focus first; Tab twice reaches Cancel.
    MessageLoop::deferredCall([] {
        for (uint8_t key : {vk::tab, vk::tab, vk::returnKey})
            pressKey(key);
    });
    EXPECT_EQ(dialogId::cancel, runPropertyPageDialog({}, "General", "URL", url));
    MessageLoop::deferredCall([] {
        setWindowText(childFromId(DialogWindow::active()->window(), 201), "b");
        pressKey(vk::tab);
        pressKey(vk::returnKey);
    });
    EXPECT_EQ(dialogId::ok, runPropertyPageDialog({}, "General", "URL", url));
    EXPECT_EQ("b", url);
    // Shift+Tab from the field wraps round to Cancel.
    MessageLoop::deferredCall([] {
        injectKey(vk::shift, Press::Down);
        pressKey(vk::tab);
        injectKey(vk::shift, Press::Up);
        pressKey(vk::returnKey);
    });
    EXPECT_EQ(dialogId::cancel, runPropertyPageDialog({}, "General", "URL", url));
}

TEST_F(DialogTest, SavingOverAnExistingFileAsksFirst)
{
    forceDialogWindows(true);
    std::string folder = ::testing::TempDir();
    std::ofstream(folder + "/exists.txt") << "x";
    std::vector<std::string> questions;
    int32_t reply = dialogId::no;
    ResponderScope scope([&](const DialogRequest& r) -> std::optional<DialogAnswer> {
        if (r.kind != DialogKind::MessageBox)
            return std::nullopt; // the file dialog itself is a window
        questions.push_back(r.text);
        if (reply == dialogId::no) // the file dialog comes back: type another name there
            typeAndEnter({{100, "fresh"}});
        return DialogAnswer::button(reply);
    });
    FileDialogOptions options;
    options.open = false;
    options.initialDirectory = folder;
    options.defaultExtension = "txt";
    options.flags = ofn::overwritePrompt;
    std::string path;
    // No: the dialog comes back, and takes a new name.
    typeAndEnter({{100, "exists"}});
    ASSERT_EQ(dialogId::ok, runFileDialog(options, path));
    ASSERT_EQ(1u, questions.size()) << path << " " << folder;
    EXPECT_NE(std::string::npos, questions[0].find("exists.txt already exists.\nDo you want to replace it?"));
    EXPECT_EQ(completeDialogPath("fresh", options), path);

    reply = dialogId::yes;
    typeAndEnter({{100, "exists"}});
    ASSERT_EQ(dialogId::ok, runFileDialog(options, path));
    EXPECT_EQ(completeDialogPath("exists", options), path);
    EXPECT_EQ(2u, questions.size());
}

} // namespace
} // namespace plat::testing
