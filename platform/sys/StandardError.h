// Writing on the program's standard error without ever waiting for whoever reads it (the
// user-interface thread writes there: the fatal log's copy, a headless box's line, a script's
// interruption). Standard error is written as the writers' pipes are (DeviceWrite.h): what a
// pipe, a terminal or a socket takes at once goes at once; the rest of a write it took only in
// part is written by the writing thread as the reader takes it; a write that comes while such a
// rest waits, or that it cannot take at all (a pipe nobody reads any more, a closed standard
// error), is left out. The first write left out is told once, by a line in the fatal log (in its
// file; a log that is standard error itself gets no more). A reader that went is no signal that
// ends the program. A file behind standard error is written as ever.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

namespace plat {

enum class StandardErrorWrite {
    written,      // all of it, or the part standard error took and the rest handed on
    leftOut,      // none of it
    firstLeftOut, // none of it, and the first write of the process left out
};

// Writes the bytes on standard error as said above; `leftOutLine` gets, for the first write
// left out, the line that tells it (for the fatal log, which writes it into its file itself).
StandardErrorWrite writeStandardError(std::string_view bytes, std::string& leftOutLine) noexcept;
// The same, the first write left out told in the fatal log. False when the bytes were left out.
bool writeStandardError(std::string_view bytes) noexcept;

// What a stream writes goes on standard error through writeStandardError, a piece at each flush
// (std::cerr flushes after each output): a program's std::cerr takes it as its buffer.
class StandardErrorBuffer : public std::streambuf {
protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    std::string m_pending;
};

// A write into a pipe whose reader went answers an error (EPIPE), from any thread, instead of
// ending the program by SIGPIPE: a program whose output is no filter's (kestrun) goes on and
// ends as asked. A handler of its own, not SIG_IGN, so that programs it starts get the default.
void surviveBrokenPipes();

} // namespace plat
