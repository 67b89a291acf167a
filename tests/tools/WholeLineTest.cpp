// A line on standard error goes out in one write: a stream without a buffer (as standard
// error is) receives the whole line, its end included, in one call, which a fatal-log line
// from another thread cannot split.
#include "tools/vnnet/LineDiagnostic.h"
#include "tools/words/WholeLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// A buffer that keeps nothing back: each piece written reaches it as one call, as each write
// to standard error is one write of its descriptor.
class Writes : public std::streambuf {
public:
    std::vector<std::string> writes;

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        writes.emplace_back(text, std::size_t(count));
        return count;
    }
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            writes.emplace_back(1, traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
};

TEST(WholeLine, TheLineAndItsEndGoOutInOneWrite)
{
    Writes buffer;
    std::ostream stream(&buffer);
    stream << std::unitbuf;
    vn::tools::writeWholeLine(stream, "vnnet: cannot write the output: Broken pipe");
    EXPECT_EQ(buffer.writes, std::vector<std::string>{"vnnet: cannot write the output: Broken pipe\n"});
}

TEST(WholeLine, AScriptLinesDiagnosticGoesOutInOneWrite)
{
    Writes buffer;
    std::ostream stream(&buffer);
    stream << std::unitbuf;
    vnnet::tellAtLine(stream, 12, "ended by VN_EXIT_AFTER_MS");
    EXPECT_EQ(buffer.writes, std::vector<std::string>{"vnnet: line 12: ended by VN_EXIT_AFTER_MS\n"});
}

} // namespace
