// Sends the fatal-message log to a file of the test program's scratch folder, starting it afresh,
// and reads it back: the whole text or its lines (without their line ends).
#pragma once

#include "core/FatalLog.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace vn::testing {

class FatalLogCapture {
public:
    FatalLogCapture() : m_path(scratchFolder() + "/Fatal.lst")
    {
        if (const char* outer = std::getenv("VN_FATAL_LOG"))
            m_outer = outer;
        setenv("VN_FATAL_LOG", m_path.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        restartFatalLogForTest();
    }
    // The log goes back where it went before, so that neither this process's later lines nor a
    // program a later test starts (which inherits the setting) write to the removed file.
    ~FatalLogCapture()
    {
        if (m_outer)
            setenv("VN_FATAL_LOG", m_outer->c_str(), 1);
        else
            unsetenv("VN_FATAL_LOG");
        restartFatalLogForTest();
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    FatalLogCapture(const FatalLogCapture&) = delete;
    FatalLogCapture& operator=(const FatalLogCapture&) = delete;

    const std::string& path() const { return m_path; }
    std::string text() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        std::istringstream all(text());
        for (std::string line; std::getline(all, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            out.push_back(line);
        }
        return out;
    }

private:
    std::string m_path;
    std::optional<std::string> m_outer;
};

} // namespace vn::testing
