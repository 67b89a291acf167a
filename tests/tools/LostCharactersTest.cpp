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
        if (test.warning)
            EXPECT_EQ(*warning, test.warning);
    }
}

} // namespace
