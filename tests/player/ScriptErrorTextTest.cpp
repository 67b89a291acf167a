// The text of the script error box and the handler it names: scopes nest, the innermost is
// named, and leaving one names the one around it again. An error in another handler's procedure
// names that handler and, after it, the one it was called from; the line of an interrupted run
// says the same.
#include "player/ScriptHost.h"

#include <gtest/gtest.h>

namespace vn {
namespace {

ScriptErrorInfo divisionByZero()
{
    ScriptErrorInfo error;
    error.description = u"Division by zero";
    error.code = static_cast<plat::HRESULT>(0x800A000B);
    error.line = 2;
    error.column = 4;
    return error;
}

TEST(ScriptErrorText, KeepsItsLinesAndEndsWithTheHandler)
{
    const std::u16string lines = u"Error\t-2146828277\nDescr\tDivision by zero\nPos\tLine 2, Col 4";
    ScriptErrorInfo error = divisionByZero();
    EXPECT_EQ(scriptErrorText(error), lines);
    error.handler = u"Btn1_Click";
    EXPECT_EQ(scriptErrorText(error), lines + u"\nHandler\tBtn1_Click");
    error.handler = u"TeskDocument_OnLoadDocument";
    error.caller = u"Ready_SendSignal";
    EXPECT_EQ(scriptErrorText(error), lines + u"\nHandler\tTeskDocument_OnLoadDocument\nCalled from\tReady_SendSignal");
    error.callerLine = 3;
    EXPECT_EQ(scriptErrorText(error),
        lines + u"\nHandler\tTeskDocument_OnLoadDocument\nCalled from\tReady_SendSignal, Line 3");
    EXPECT_STREQ(scriptErrorCaption, "Error");
}

TEST(ScriptInterruptionLine, NamesThePlaceAsTheErrorBoxDoes)
{
    struct Row {
        ScriptPlace place;
        bool ending;
        std::string line;
    };
    const Row rows[] = {
        {{}, false, "script interrupted\n"},
        {{0, 0, false, u"Btn1_Click", {}, {}}, true, "script interrupted in handler Btn1_Click: the program is ending\n"},
        {{1, 0, true, u"TeskDocument_OnLoadDocument", {}, {}}, true,
            "script interrupted at line 1 of handler TeskDocument_OnLoadDocument: the program is ending\n"},
        {{7, 2, true, u"TeskDocument_OnLoadDocument", u"Ready_SendSignal", 2u}, false,
            "script interrupted at line 7 of handler TeskDocument_OnLoadDocument, called from line 2 of handler "
            "Ready_SendSignal\n"},
        {{4, 0, true, u"TeskDocument_OnLoadDocument", {}, {}, true}, true,
            "script interrupted at line 4 of handler TeskDocument_OnLoadDocument, run by the close of the project: the "
            "program is ending\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(scriptInterruptionLine(row.place, row.ending), row.line);
}

TEST(ScriptHandlerScope, TheInnermostScopeNamesTheHandler)
{
    EXPECT_EQ(ScriptHandlerScope::innermostName(), u"");
    {
        ScriptHandlerScope page(u"TeskPage", u"OnEnteringPage", u"Two");
        EXPECT_EQ(ScriptHandlerScope::innermostName(), u"TeskPage_OnEnteringPage on page Two");
        {
            ScriptHandlerScope control(u"Btn1", u"Click");
            EXPECT_EQ(ScriptHandlerScope::innermostName(), u"Btn1_Click");
        }
        EXPECT_EQ(ScriptHandlerScope::innermostName(), u"TeskPage_OnEnteringPage on page Two");
        EXPECT_FALSE(ScriptHandlerScope::innermostIsClose());
    }
    EXPECT_EQ(ScriptHandlerScope::innermostName(), u"");
    {
        // The project's close names no handler; one it fires is named inside it.
        ScriptHandlerScope closing{ScriptHandlerScope::ProjectClose{}};
        EXPECT_TRUE(ScriptHandlerScope::innermostIsClose());
        EXPECT_EQ(ScriptHandlerScope::innermostName(), u"");
        {
            ScriptHandlerScope page(u"TeskPage", u"OnExitingPage", u"Two");
            EXPECT_FALSE(ScriptHandlerScope::innermostIsClose());
        }
        EXPECT_TRUE(ScriptHandlerScope::innermostIsClose());
    }
    EXPECT_FALSE(ScriptHandlerScope::innermostIsClose());
}

} // namespace
} // namespace vn
