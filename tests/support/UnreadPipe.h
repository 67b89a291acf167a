// Standard error that nobody reads, for the tests of programs that must not wait on it: a FIFO
// whose reader (this test) never reads and which is full from the start, so that a program given
// it as its standard error ("2>PATH") finds it full at its first line. And the page that logs a
// line a tick into it: a 2 ms timer whose count names a file to a text reader, every file
// missing, each failure a new line of the fatal log.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::test {

class UnreadPipe {
public:
    // The FIFO at `path`, opened for reading (so that a writer's open does not wait) and filled
    // to the brim; false from isReady when the system refused a step.
    explicit UnreadPipe(const std::string& path) : m_path(path)
    {
        ::unlink(path.c_str());
        if (::mkfifo(path.c_str(), 0600) != 0)
            return;
        m_reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_reader < 0 || writer < 0) {
            if (writer >= 0)
                ::close(writer);
            return;
        }
        const std::string bytes(4096, 'x');
        for (;;) {
            const ssize_t written = ::write(writer, bytes.data(), bytes.size());
            if (written > 0)
                continue;
            m_ready = written < 0 && errno == EAGAIN;
            break;
        }
        // A byte at a time fills what a page's worth left.
        while (::write(writer, "x", 1) == 1) {
        }
        ::close(writer);
    }
    ~UnreadPipe()
    {
        if (m_reader >= 0)
            ::close(m_reader);
        ::unlink(m_path.c_str());
    }
    UnreadPipe(const UnreadPipe&) = delete;
    UnreadPipe& operator=(const UnreadPipe&) = delete;

    bool isReady() const { return m_ready; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_reader = -1;
    bool m_ready = false;
};

// The page that logs a line a tick (teskpack's source language): once linked, its starter starts
// a 2 ms SimpleTimer whose count, as a text, is a file name for a TextReader. No such file
// exists, and each name is new: a fatal-log line a tick.
inline std::string loggingPageSource()
{
    return "document \"Logging\"\n"
           "page \"Log\" start\n"
           "  plugcompo Go 8 8 40 20\n    processor Starter\n    connect init -> Clock.Start\n  end plugcompo\n"
           "  plugcompo Clock 8 40 40 20\n    processor SimpleTimer\n    input Period real 0.002\n"
           "    connect Tic -> Count.inc\n  end plugcompo\n"
           "  plugcompo Count 8 72 40 20\n    processor IntCounter\n    connect val -> Name.a\n  end plugcompo\n"
           "  plugcompo Name 8 104 40 20\n    processor IntToText\n    connect res -> Asked.val\n  end plugcompo\n"
           "  plugcompo Asked 8 136 40 20\n    processor TextWatcher\n    connect newVal -> Reader.fileName\n  end plugcompo\n"
           "  plugcompo Reader 8 168 40 20\n    processor TextReader\n  end plugcompo\n"
           "end page\n";
}

} // namespace vn::test
