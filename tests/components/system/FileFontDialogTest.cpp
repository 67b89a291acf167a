// The file and font dialogs answered by the responder: the request each show makes (kind,
// title, flags, filters, default extension, initial directory, no preselected font) and the
// answer on its outputs: the path and then its directory, the font, or a signal on cancel.
#include "SystemTestSupport.h"

#include "platform/gui/controls/DialogFile.h"
#include "platform/gui/controls/DialogFont.h"
#include "tokens/FontTokens.h"

namespace system_test {
namespace {

using plat::DialogAnswer;
using plat::DialogRequest;
namespace id = plat::dialogId;

using Filters = std::vector<std::pair<std::string, std::string>>;

DialogAnswer choose(const char* path)
{
    DialogAnswer answer = DialogAnswer::button(id::ok);
    answer.value = path;
    return answer;
}

TEST(FileDialog, TheRequestCarriesTheTextsLastReceivedAndTheFlags)
{
    for (const char* type : {"OpenDialog", "SaveDialog"}) {
        ScriptedAnswers answers([](const DialogRequest&) { return DialogAnswer::cancel(); });
        SystemNetwork network;
        Ref<Processor> dialog = network.add(type);
        network.inject(dialog, "title", text("Pick one"));
        network.inject(dialog, "initDir", text("C:\\Data"));
        network.inject(dialog, "defExt", text("txt"));
        network.inject(dialog, "filter", text("Text files|*.txt|All files|*.*"));
        EXPECT_TRUE(answers.requests.empty()) << "the texts open nothing";
        network.inject(dialog, "show", signal());
        ASSERT_EQ(answers.requests.size(), 1u);
        const DialogRequest& request = answers.requests[0];
        EXPECT_EQ(request.kind, std::string(type) == "OpenDialog" ? plat::DialogKind::FileOpen : plat::DialogKind::FileSave);
        EXPECT_EQ(request.caption, "Pick one");
        EXPECT_EQ(request.initialDirectory, "C:\\Data");
        EXPECT_EQ(request.defaultExtension, "txt");
        EXPECT_EQ(request.flags, 6u) << "hide read-only and overwrite prompt, for both";
        EXPECT_EQ(request.filters, (Filters{{"Text files", "*.txt"}, {"All files", "*.*"}}));
        EXPECT_EQ(request.value, "") << "no initial file name";
        EXPECT_FALSE(request.owner);
    }
}

TEST(FileDialog, AFilterListWithOrWithoutATrailingBarGivesTheSameTypes)
{
    for (const char* filter : {"Text files|*.txt", "Text files|*.txt|", ""}) {
        ScriptedAnswers answers([](const DialogRequest&) { return DialogAnswer::cancel(); });
        SystemNetwork network;
        Ref<Processor> dialog = network.add("OpenDialog");
        network.inject(dialog, "filter", text(filter));
        network.inject(dialog, "show", signal());
        ASSERT_EQ(answers.requests.size(), 1u);
        const Filters expected = *filter ? Filters{{"Text files", "*.txt"}} : Filters{};
        EXPECT_EQ(answers.requests[0].filters, expected) << filter;
    }
}

TEST(FileDialog, AChosenFileSendsItsPathThenItsDirectory)
{
    struct Case {
        const char* chosen;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"C:\\Data\\a.txt", {"fileName C:\\Data\\a.txt", "dir C:\\Data\\"}},
        {"C:\\a.txt", {"fileName C:\\a.txt", "dir C:\\"}},
        // A name typed without a folder is taken from the initial directory.
        {"b.txt", {"fileName C:\\Work\\b.txt", "dir C:\\Work\\"}},
    };
    for (const Case& each : cases) {
        ScriptedAnswers answers([&](const DialogRequest&) { return choose(each.chosen); });
        SystemNetwork network;
        Ref<Processor> dialog = network.add("SaveDialog");
        network.watchAll(dialog);
        network.inject(dialog, "initDir", text("C:\\Work"));
        network.inject(dialog, "show", signal());
        EXPECT_EQ(network.log.take(), each.sent) << each.chosen;
    }
}

TEST(FileDialog, CancellingFiresOnlyCancelAndEveryShowOpensANewDialog)
{
    int shown = 0;
    ScriptedAnswers answers([&](const DialogRequest&) { return ++shown == 1 ? DialogAnswer::cancel() : choose("C:\\x.bmp"); });
    SystemNetwork network;
    Ref<Processor> dialog = network.add("OpenDialog");
    network.watchAll(dialog);
    network.inject(dialog, "show", signal());
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"cancel"});
    network.inject(dialog, "show", signal());
    EXPECT_EQ(network.log.take(), (std::vector<std::string>{"fileName C:\\x.bmp", "dir C:\\"}));
    EXPECT_EQ(shown, 2);
}

TEST(FileDialog, HeadlessWithoutResponderTheDialogCancels)
{
    SystemNetwork network;
    Ref<Processor> dialog = network.add("OpenDialog");
    network.watchAll(dialog);
    network.inject(dialog, "show", signal());
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"cancel"});
}

// --- the font dialog -------------------------------------------------------------------------------

DialogAnswer chooseFont(const char* face, int32_t height, int32_t weight, bool italic = false, bool underline = false,
                        bool strikeOut = false)
{
    DialogAnswer answer = DialogAnswer::button(id::ok);
    answer.font = plat::FontChoice{face, height, weight, italic, underline, strikeOut, plat::rgb(255, 0, 0), 120};
    return answer;
}

TEST(FontDialog, EachShowStartsWithoutAFontOnScreenFontsWithEffectsOnly)
{
    ScriptedAnswers answers([](const DialogRequest&) { return DialogAnswer::cancel(); });
    SystemNetwork network;
    Ref<Processor> dialog = network.add("FontDialog");
    network.watchAll(dialog);
    network.inject(dialog, "show", signal());
    network.inject(dialog, "show", signal());
    ASSERT_EQ(answers.requests.size(), 2u);
    for (const DialogRequest& request : answers.requests) {
        EXPECT_EQ(request.kind, plat::DialogKind::FontChoice);
        EXPECT_EQ(request.flags, 0x801101u);
        EXPECT_FALSE(request.font) << "no preselected font";
    }
    EXPECT_EQ(network.log.take(), (std::vector<std::string>{"cancel", "cancel"}));
}

TEST(FontDialog, TheChosenFontLeavesAsAFontWithItsPixelHeightAndStyles)
{
    struct Case {
        DialogAnswer answer;
        const char* sent;
    };
    const Case cases[] = {
        {chooseFont("Arial", -24, 600), "font Arial, 24, Bold"},
        {chooseFont("Arial", -24, 550), "font Arial, 24"},
        {chooseFont("Arial", -24, 500, true), "font Arial, 24, Italic"},
        {chooseFont("Times New Roman", 16, 400, false, true, true), "font Times New Roman, 16, Underline, StrikeThrough"},
    };
    for (const Case& each : cases) {
        ScriptedAnswers answers([&](const DialogRequest&) { return each.answer; });
        SystemNetwork network;
        Ref<Processor> dialog = network.add("FontDialog");
        network.watchAll(dialog);
        network.inject(dialog, "show", signal());
        EXPECT_EQ(network.log.take(), std::vector<std::string>{each.sent});
    }
}

TEST(FontDialog, EveryChoiceIsANewFontTokenAndItsColourIsDropped)
{
    ScriptedAnswers answers([](const DialogRequest&) { return chooseFont("Arial", -12, 700, true, true, false); });
    SystemNetwork network;
    Ref<Processor> dialog = network.add("FontDialog");
    network.watchAll(dialog);
    network.inject(dialog, "show", signal());
    network.inject(dialog, "show", signal());
    ASSERT_EQ(network.log.seen().size(), 2u);
    EXPECT_NE(network.log.seen()[0].token.get(), network.log.seen()[1].token.get());
    Ref<FontTk> font = refCast<FontTk>(network.log.seen()[0].token);
    ASSERT_TRUE(font);
    EXPECT_STREQ(font->getFaceName().c_str(), "Arial");
    EXPECT_EQ(font->getSize(), 12);
    EXPECT_TRUE(font->isBold());
    EXPECT_TRUE(font->isItalic());
    EXPECT_TRUE(font->isUnderline());
    EXPECT_FALSE(font->isStrikeThrough());
}

} // namespace
} // namespace system_test
