// The box a failing script shows on a real player page: the caption "Error", the error's code,
// description and position, and a last line naming the handler whose script failed, whether it
// failed to compile, failed while its page was entered or failed in a control's event.
#include "PlayerCtrlTestSupport.h"

using namespace plat;
using namespace playerctrl_test;

namespace {

using PlayerScriptErrorBox = PlayedPlugCompoTest;

TEST_F(PlayerScriptErrorBox, NamesTheHandlerWhoseScriptFailed)
{
    // Bad's handler does not compile; the page's entering handler divides by zero; Go's signal
    // reaches Fail once the page is linked, whose handler asks for a member of nothing; Fine's
    // handler runs well before and after.
    const std::vector<PlugCompoEntry> controls = {
        {"Bad", "SignalScriptSink", {}, {handler("SendSignal", "If Then")}},
        {"Go", "Starter", {}, {}},
        {"Fine", "SignalScriptSink", {}, {handler("SendSignal", "MsgBox \"fine\"")}},
        {"Fail", "SignalScriptSink", {}, {handler("SendSignal", "Dim thing\r\nthing.Go")}},
    };
    TeskPageRecord one = plugCompoPage("One", controls, {{"Go", "init", "Fine", "sig"}, {"Go", "init", "Fail", "sig"}});
    one.handlers = {handler("OnEnteringPage", "Dim a\r\na = 1 / 0")};
    open(document({one}));

    struct Box {
        std::string caption;
        std::string text;
    };
    std::vector<Box> boxes;
    for (const std::string& line : m_log.take()) {
        if (line.rfind("box ", 0) != 0)
            continue;
        const size_t bar = line.find(" | ");
        ASSERT_NE(bar, std::string::npos) << line;
        boxes.push_back({line.substr(4, bar - 4), line.substr(bar + 3)});
    }
    const std::string expectedHandlers[] = {"Bad_SendSignal", "TeskPage_OnEnteringPage on page One", "",
                                            "Fail_SendSignal"};
    ASSERT_EQ(boxes.size(), std::size(expectedHandlers));
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(boxes[i].text);
        if (expectedHandlers[i].empty()) {
            EXPECT_EQ(boxes[i].caption, "VBScript");
            EXPECT_EQ(boxes[i].text, "fine");
            continue;
        }
        EXPECT_EQ(boxes[i].caption, "Error");
        // The error's own lines come first, as they always did, then the handler's.
        const std::string& text = boxes[i].text;
        EXPECT_EQ(text.rfind("Error\t-", 0), 0u);
        const size_t description = text.find("\nDescr\t");
        const size_t position = text.find("\nPos\tLine ");
        ASSERT_NE(description, std::string::npos);
        ASSERT_NE(position, std::string::npos);
        EXPECT_LT(description, position);
        const std::string handlerLine = "\nHandler\t" + expectedHandlers[i];
        ASSERT_GT(text.size(), handlerLine.size());
        EXPECT_EQ(text.substr(text.size() - handlerLine.size()), handlerLine);
        EXPECT_EQ(text.find('\n', position + 1), text.size() - handlerLine.size()) << "one handler line, last";
    }
}

} // namespace
