#include "platform/gui/controls/DialogWindow.h"
#include "platform/gui/controls/MessageBox.h"
#include "platform/gui/SystemColors.h"
#include "tests/platform/gui/controls/DialogTestSupport.h"
#include "tests/platform/gui/WindowTestSupport.h"

#include <string>

namespace plat::testing {
namespace {

class MessageBoxTest : public GuiTest {
protected:
    void TearDown() override
    {
        forceDialogWindows(std::nullopt);
        GuiTest::TearDown();
    }

    ModalWatchdog watchdog;
};

TEST_F(MessageBoxTest, ResponderSeesCaptionTextAndTypeAndAnswers)
{
    std::vector<DialogRequest> seen;
    ResponderScope scope([&](const DialogRequest& request) -> std::optional<DialogAnswer> {
        seen.push_back(request);
        return DialogAnswer::button(dialogId::no);
    });
    WindowHandle owner = makeWindow(nullptr, ws::overlappedWindow | ws::visible, {10, 10, 200, 200});
    EXPECT_EQ(dialogId::no, messageBox(owner, "Save changes?", "Editor", mb::yesNoCancel | mb::iconQuestion));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(DialogKind::MessageBox, seen[0].kind);
    EXPECT_EQ("Editor", seen[0].caption);
    EXPECT_EQ("Save changes?", seen[0].text);
    EXPECT_EQ(mb::yesNoCancel | mb::iconQuestion, seen[0].flags);
    EXPECT_EQ(owner, seen[0].owner);
}

TEST_F(MessageBoxTest, AnswerThatIsNotAButtonCountsAsTheDefault)
{
    ResponderScope scope([](const DialogRequest&) { return std::optional(DialogAnswer::button(dialogId::yes)); });
    EXPECT_EQ(dialogId::cancel, messageBox({}, "t", "c", mb::okCancel | mb::defaultButton2));
    EXPECT_EQ(dialogId::ok, messageBox({}, "t", "c", mb::ok));
}

TEST_F(MessageBoxTest, HeadlessWritesTheLineAndAnswersTheDefaultButton)
{
    struct Case {
        uint32_t type;
        int32_t answer;
    };
    const Case cases[] = {
        {mb::ok, dialogId::ok},
        {mb::okCancel, dialogId::ok},
        {mb::okCancel | mb::defaultButton2, dialogId::cancel},
        {mb::yesNo | mb::iconQuestion, dialogId::yes},
        {mb::yesNo | mb::defaultButton2, dialogId::no},
        {mb::yesNoCancel | mb::defaultButton3, dialogId::cancel},
        {mb::yesNoCancel | mb::defaultButton3 | mb::iconHand | mb::systemModal, dialogId::cancel},
        {mb::abortRetryIgnore | mb::defaultButton2, dialogId::retry},
        {mb::retryCancel, dialogId::retry},
        {mb::yesNo | mb::defaultButton3, dialogId::yes}, // names no button: the first
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        int32_t answer = messageBox({}, "Error\t12\nDescr\tbad\r\nPos\tLine 3", "Tesk Player Error", c.type);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.answer, answer) << std::hex << c.type;
        EXPECT_EQ("[message box] Tesk Player Error | Error\t12\\nDescr\tbad\\nPos\tLine 3\n", err);
    }
    ::testing::internal::CaptureStderr();
    messageBox({}, "", "", mb::ok);
    EXPECT_EQ("[message box]  | \n", ::testing::internal::GetCapturedStderr());
    ::testing::internal::CaptureStderr();
    messageBox({}, "Errore \xe8 qui\r", "Caf\xe9", mb::ok);
    EXPECT_EQ("[message box] Caf\xc3\xa9 | Errore \xc3\xa8 qui\\n\n", ::testing::internal::GetCapturedStderr());
}

TEST_F(MessageBoxTest, ResponderThatDeclinesLeavesTheHeadlessDefault)
{
    int calls = 0;
    ResponderScope scope([&](const DialogRequest&) -> std::optional<DialogAnswer> {
        ++calls;
        return std::nullopt;
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(dialogId::no, messageBox({}, "a\nb", "Q", mb::yesNo | mb::defaultButton2));
    EXPECT_EQ("[message box] Q | a\\nb\n", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(1, calls);
}

TEST_F(MessageBoxTest, UnknownTypeAnswersZeroAndShowsNothing)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, messageBox({}, "t", "c", 0x7));
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

TEST_F(MessageBoxTest, NestedResponderScopesRestoreTheOuterOne)
{
    ResponderScope outer([](const DialogRequest&) { return std::optional(DialogAnswer::button(dialogId::no)); });
    {
        ResponderScope inner([](const DialogRequest&) { return std::optional(DialogAnswer::button(dialogId::yes)); });
        EXPECT_EQ(dialogId::yes, messageBox({}, "t", "c", mb::yesNo));
    }
    EXPECT_EQ(dialogId::no, messageBox({}, "t", "c", mb::yesNo));
}

// The real window, driven by keys and clicks queued once its modal loop runs.
TEST_F(MessageBoxTest, WindowAnswersEnterEscapeAndClicks)
{
    forceDialogWindows(true);
    WindowHandle owner = makeWindow(nullptr, ws::overlappedWindow | ws::visible, {0, 0, 400, 300});
    WindowHandle field = makeWindow(nullptr, ws::child | ws::visible, {5, 5, 50, 20}, owner);
    setFocus(field);

    std::string caption;
    bool ownerDisabled = false;
    MessageLoop::deferredCall([&] {
        WindowHandle box = DialogWindow::active()->window();
        caption = windowText(box);
        ownerDisabled = !isWindowEnabled(owner);
        pressKey(vk::returnKey);
    });
    EXPECT_EQ(dialogId::no, messageBox(owner, "Replace?", "Files", mb::yesNo | mb::defaultButton2));
    EXPECT_EQ("Files", caption);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(nullptr, DialogWindow::active());
    EXPECT_EQ(owner, activeWindow());
    EXPECT_EQ(field, focusWindow());

    MessageLoop::deferredCall([] { pressKey(vk::escape); });
    EXPECT_EQ(dialogId::cancel, messageBox(owner, "Go on?", "Files", mb::okCancel));

    // Escape does nothing in a box without Cancel; then the click on Yes answers.
    MessageLoop::deferredCall([] {
        pressKey(vk::escape);
        MessageLoop::deferredCall([] {
            WindowHandle yes = childFromId(DialogWindow::active()->window(), dialogId::yes);
            clickAt(yes, {5, 5});
        });
    });
    EXPECT_EQ(dialogId::yes, messageBox(owner, "Sure?", "Files", mb::yesNo | mb::defaultButton2));
}

TEST_F(MessageBoxTest, WindowShowsTheIconSignAndTheText)
{
    forceDialogWindows(true);
    ColorRef signPixel = 0, face = 0;
    bool inked = false;
    MessageLoop::deferredCall([&] {
        WindowHandle box = DialogWindow::active()->window();
        updateWindow(box);
        WindowContext context(box);
        signPixel = context.dc().pixel(14, 14);
        face = context.dc().pixel(2, 2);
        for (int32_t y = 12; y < 30 && !inked; ++y)
            for (int32_t x = 56; x < 120 && !inked; ++x)
                inked = context.dc().pixel(x, y) != face;
        pressKey(vk::returnKey);
    });
    EXPECT_EQ(dialogId::ok, messageBox({}, "Unable to load file: wrong file name", "Error", mb::ok | mb::iconQuestion));
    EXPECT_EQ(rgb(0, 64, 192), signPixel);
    EXPECT_EQ(systemColor(SystemColor::ButtonFace), face);
    EXPECT_TRUE(inked);
}

TEST_F(MessageBoxTest, WindowEndsOnQuitWithTheDefaultAndPassesTheQuitOn)
{
    forceDialogWindows(true);
    MessageLoop::deferredCall([] { postQuitMessage(3); });
    EXPECT_EQ(dialogId::no, messageBox({}, "t", "c", mb::yesNo | mb::defaultButton2));
    Message m;
    EXPECT_FALSE(getMessage(m));
    EXPECT_EQ(3u, m.wParam);
}

} // namespace
} // namespace plat::testing
