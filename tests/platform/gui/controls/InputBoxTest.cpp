// Input boxes: what the responder sees and answers, the headless line and default text, and
// the real window taking typed text with Enter and cancelled with Escape.
#include "platform/gui/controls/DialogWindow.h"
#include "platform/gui/controls/InputBox.h"
#include "tests/platform/gui/controls/DialogTestSupport.h"
#include "tests/platform/gui/WindowTestSupport.h"

#include <string>

namespace plat::testing {
namespace {

class InputBoxTest : public GuiTest {
protected:
    void TearDown() override
    {
        forceDialogWindows(std::nullopt);
        GuiTest::TearDown();
    }

    ModalWatchdog watchdog;
};

TEST_F(InputBoxTest, ResponderSeesPromptTitleAndDefaultAndAnswers)
{
    struct Case {
        std::optional<DialogAnswer> answer;
        std::optional<std::string> result;
    };
    DialogAnswer typed = DialogAnswer::button(dialogId::ok);
    typed.value = "Bea";
    DialogAnswer cancelled = DialogAnswer::button(dialogId::cancel);
    cancelled.value = "ignored";
    const Case cases[] = {{typed, "Bea"}, {cancelled, std::nullopt}};
    for (const Case& test : cases) {
        std::vector<DialogRequest> seen;
        ResponderScope scope([&](const DialogRequest& request) -> std::optional<DialogAnswer> {
            seen.push_back(request);
            return test.answer;
        });
        EXPECT_EQ(inputBox({}, "Your name?", "Ask", "Ann"), test.result);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, DialogKind::InputBox);
        EXPECT_EQ(seen[0].caption, "Ask");
        EXPECT_EQ(seen[0].text, "Your name?");
        EXPECT_EQ(seen[0].value, "Ann");
    }
}

TEST_F(InputBoxTest, HeadlessWritesTheLineAndAnswersTheDefaultText)
{
    struct Case {
        const char* prompt;
        const char* title;
        const char* defaultText;
        const char* line;
    };
    const Case cases[] = {
        {"Your name?", "Ask", "Ann", "[input box] Ask | Your name?\n"},
        {"Two\r\nlines", "VBScript", "", "[input box] VBScript | Two\\nlines\n"},
        {"Caf\xe9?", "T\xe9", "\xe8", "[input box] T\xc3\xa9 | Caf\xc3\xa9?\n"},
    };
    for (const Case& test : cases) {
        ::testing::internal::CaptureStderr();
        std::optional<std::string> answer = inputBox({}, test.prompt, test.title, test.defaultText);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), test.line);
        EXPECT_EQ(answer, std::optional<std::string>(test.defaultText));
    }
}

// The real window, driven by keys queued once its modal loop runs.
TEST_F(InputBoxTest, WindowTakesTheTypedTextOrIsCancelled)
{
    forceDialogWindows(true);
    WindowHandle owner = makeWindow(nullptr, ws::overlappedWindow | ws::visible, {0, 0, 500, 400});
    std::string caption;
    std::string shownDefault;
    MessageLoop::deferredCall([&] {
        WindowHandle box = DialogWindow::active()->window();
        caption = windowText(box);
        // The field has the keyboard: what is typed replaces the default text, Enter is OK.
        shownDefault = windowText(focusWindow());
        setWindowText(focusWindow(), "Bea");
        pressKey(vk::returnKey);
    });
    EXPECT_EQ(inputBox(owner, "Your name?", "Ask", "Ann"), std::optional<std::string>("Bea"));
    EXPECT_EQ(caption, "Ask");
    EXPECT_EQ(shownDefault, "Ann");
    EXPECT_EQ(DialogWindow::active(), nullptr);

    MessageLoop::deferredCall([] { pressKey(vk::returnKey); });
    EXPECT_EQ(inputBox(owner, "Your name?", "Ask", "Ann"), std::optional<std::string>("Ann"));
    MessageLoop::deferredCall([] { pressKey(vk::escape); });
    EXPECT_EQ(inputBox(owner, "Your name?", "Ask", "Ann"), std::nullopt);
    EXPECT_EQ(topLevelWindows().size(), 1u);
}

} // namespace
} // namespace plat::testing
