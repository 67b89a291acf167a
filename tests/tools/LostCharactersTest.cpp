// The warning teskpack and vnnet give for a line with a character the engine's code page lacks.
#include "tools/words/LostCharacters.h"

#include <gtest/gtest.h>

namespace {

TEST(LostCharacters, OnlyALineWithACharacterOutsideTheCodePageGetsTheWarning)
{
    struct Case {
        const char* line;
        const char* where;
        const char* warning; // null: none
    };
    const Case cases[] = {
        {"", "", nullptr},
        {"inject e.in plain", "", nullptr},
        {"café 10€ naïve “quoted” Š", "", nullptr}, // Windows-1252 holds each of them
        {"done ✓", "", "warning: a character outside Windows-1252 became '?'"},
        {"Ωmega", "in the control's records", "warning: a character outside Windows-1252 became '?' in the control's records"},
        {"\xF0\x9F\x99\x82", "", "warning: a character outside Windows-1252 became '?'"}, // beyond the first plane
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        std::optional<std::string> warning = vn::tools::lostCharacterWarning(test.line, test.where);
        ASSERT_EQ(warning.has_value(), test.warning != nullptr);
        if (test.warning) {
            EXPECT_EQ(*warning, test.warning);
        }
    }
}

// A handler's line names each lost character once, with the ChrW call that keeps it.
TEST(LostCharacters, AHandlersLineNamesEachLostCharacterWithItsChrW)
{
    struct Case {
        const char* line;
        const char* warning; // null: none
    };
    const Case cases[] = {
        {"MsgBox \"café 10€\"", nullptr},
        {"MsgBox \"? stays ?\"", nullptr},
        {"MsgBox \"Ωmega\"", "warning: a character outside Windows-1252 becomes '?' when Echo_SendText runs: write Ω as ChrW(937)"},
        {"x = \"Ω✓Ω\" & \"✓\"", "warning: a character outside Windows-1252 becomes '?' when Echo_SendText runs: "
                                "write Ω as ChrW(937) and ✓ as ChrW(10003)"},
        {"MsgBox \"\xF0\x9F\x99\x82\"", "warning: a character outside Windows-1252 becomes '?' when Echo_SendText runs: "
                                      "write \xF0\x9F\x99\x82 as ChrW(55357) & ChrW(56898)"},
        // A constant takes a literal alone: its line is told to make it a variable.
        {"Const GREEK = \"Ωmega\"", "warning: a character outside Windows-1252 becomes '?' when Echo_SendText runs: "
                                    "a constant takes no ChrW, so make it a variable set at script level, and there write "
                                    "Ω as ChrW(937)"},
        {"x = 1 : Private Const A = \"a\", B = \"✓\"", "warning: a character outside Windows-1252 becomes '?' when "
                                                   "Echo_SendText runs: a constant takes no ChrW, so make it a variable set "
                                                   "at script level, and there write ✓ as ChrW(10003)"},
        {"Const A = 1 : MsgBox \"Ω\" ' Const", "warning: a character outside Windows-1252 becomes '?' when Echo_SendText "
                                             "runs: write Ω as ChrW(937)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        std::optional<std::string> warning = vn::tools::lostHandlerCharacterWarning(test.line, "Echo_SendText");
        ASSERT_EQ(warning.has_value(), test.warning != nullptr);
        if (test.warning) {
            EXPECT_EQ(*warning, test.warning);
        }
    }
}

} // namespace
