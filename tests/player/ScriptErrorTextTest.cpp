// The text of the script error box and the handler it names: scopes nest, the innermost is
// named, and leaving one names the one around it again.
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
    EXPECT_EQ(scriptErrorText(divisionByZero()), lines);
    EXPECT_EQ(scriptErrorText(divisionByZero(), u"Btn1_Click"), lines + u"\nHandler\tBtn1_Click");
    EXPECT_STREQ(scriptErrorCaption, "Error");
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
    }
    EXPECT_EQ(ScriptHandlerScope::innermostName(), u"");
}

} // namespace
} // namespace vn
