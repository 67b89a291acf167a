#include "platform/sys/LineBreaks.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(LineBreaks, EveryBreakBecomesTheOneAsked)
{
    struct Case {
        const char* text;
        const char* crLf;
        const char* lf;
    };
    const Case cases[] = {
        {"l1\nl2\nl3", "l1\r\nl2\r\nl3", "l1\nl2\nl3"},
        {"m1\r\nm2", "m1\r\nm2", "m1\nm2"},
        {"a\rb", "a\r\nb", "a\nb"},
        {"\n\r\n\r", "\r\n\r\n\r\n", "\n\n\n"},   // three breaks: LF, CR LF, CR
        {"\n\n", "\r\n\r\n", "\n\n"},
        {"end\r\n", "end\r\n", "end\n"},
        {"no break\t\xe9", "no break\t\xe9", "no break\t\xe9"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(withCrLfLineBreaks(c.text), c.crLf);
        EXPECT_EQ(withLfLineBreaks(c.text), c.lf);
    }
}
