// The box a failing script shows on a real player page: the caption "Error", the error's code,
// description and position, and a last line naming the handler whose script failed, whether it
// failed to compile, failed while its page was entered or failed in a control's event. An error
// in a procedure that another handler's text defines names that handler and the line within
// it, then the handler that called it with the line of the call.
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

TEST_F(PlayerScriptErrorBox, AProcedureOfAnotherHandlerNamesItsHandlerThenTheCaller)
{
    // OnLoadDocument's body ends its Sub, defines Ratio (dividing at the body's line 7) and opens
    // a Sub that the handler's own end closes; Ready's three-line handler calls Ratio at line 2.
    const std::vector<PlugCompoEntry> controls = {
        {"Go", "Starter", {}, {}},
        {"Ready", "SignalScriptSink", {}, {handler("SendSignal", "Dim x\r\nx = Ratio(1, 0)\r\nMsgBox x")}},
    };
    TeskDocument project = document({plugCompoPage("One", controls, {{"Go", "init", "Ready", "sig"}})});
    project.handlers = {handler("OnLoadDocument", "Randomize 1\r\nEnd Sub\r\n\r\nFunction Ratio(a, b)\r\n    Dim r\r\n"
                                                  "    r = a\r\n    Ratio = r / b\r\nEnd Function\r\n"
                                                  "Sub TeskDocument_Helpers()")};
    open(project);

    std::vector<std::string> boxes;
    for (const std::string& line : m_log.take())
        if (line.rfind("box ", 0) == 0)
            boxes.push_back(line);
    const std::vector<std::string> expected = {
        "box Error | Error\t-2146828277\nDescr\tDivision by zero\nPos\tLine 7, Col 4\n"
        "Handler\tTeskDocument_OnLoadDocument\nCalled from\tReady_SendSignal, Line 2"};
    EXPECT_EQ(boxes, expected);
}

} // namespace
