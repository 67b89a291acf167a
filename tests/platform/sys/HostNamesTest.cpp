#include "platform/sys/HostNames.h"

#include <gtest/gtest.h>

using namespace plat;

// Host names as engine texts: characters of the code page as its bytes, any other in the
// "{U+XXXX}" form, which maps back to the same bytes.
TEST(HostNames, NameTable)
{
    struct Case {
        std::string host;
        std::string engine;
    };
    const Case cases[] = {
        {"scene.tsk", "scene.tsk"},
        {"caf\xc3\xa9 \xe2\x82\xac.bmp", "caf\xe9 \x80.bmp"},                 // é and € are in the code page
        {"\xce\xa9mega", "{U+03A9}mega"},                                   // Ω
        {"\xc5\xbc.tsk", "{U+017C}.tsk"},                                   // ż
        {"\xe6\x97\xa5\xe6\x9c\xac", "{U+65E5}{U+672C}"},                   // two characters
        {"\xf0\x9f\x8e\xb2.uni", "{U+1F3B2}.uni"},                          // beyond 16 bits
        {"a\\b", "a{U+005C}b"},                                             // a backslash is no separator
        {"bad\xff.txt", "bad{U+DCFF}.txt"},                                 // a byte that is no UTF-8
        {"\xc3(", "{U+DCC3}("},                                             // a sequence cut short
        {"{U+0041}", "{U+007B}U+0041}"},                                    // a name that looks like the form
        {"{u+03a9}", "{U+007B}u+03a9}"},
        {"{U+41}", "{U+41}"},                                               // too few digits: no form
        {"{U+D800}", "{U+D800}"},                                           // a surrogate: no form
        {"{U+110000}", "{U+110000}"},                                       // out of range: no form
        {"{U+002F}", "{U+002F}"},                                           // no name holds a '/'
        {"{U+0000}", "{U+0000}"},                                           // nor a NUL
        {"{x}", "{x}"},
        {"?", "?"},
        {"\xc2\x81", "\x81"},                                               // an unassigned byte keeps its value
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ansiFromHostName(c.host), c.engine) << c.host;
        EXPECT_EQ(hostNameFromAnsi(c.engine), c.host) << c.engine;
    }
}

TEST(HostNames, EngineTextsReadAsNames)
{
    struct Case {
        std::string engine;
        std::string host;
    };
    const Case cases[] = {
        {"{u+03a9}mega", "\xce\xa9mega"},        // either case
        {"{U+003A9}", "\xce\xa9"},               // leading zeros
        {"{U+03A9", "{U+03A9"},                  // not closed
        {"{U+03A9}}", "\xce\xa9}"},
        {"a{U+002F}..", "a{U+002F}.."},         // no '/' inside a name
        {"caf\xe9", "caf\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hostNameFromAnsi(c.engine), c.host) << c.engine;
}

TEST(HostNames, PathsKeepTheirSeparators)
{
    EXPECT_EQ(ansiFromHostPath("/home/me/\xce\xa9mega/scene.tsk"), "/home/me/{U+03A9}mega/scene.tsk");
    EXPECT_EQ(ansiFromHostPath("rel/a\\b"), "rel/a{U+005C}b");
    EXPECT_EQ(ansiFromHostPath("/"), "/");
    EXPECT_EQ(ansiFromHostPath(""), "");
}
