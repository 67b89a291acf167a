// Folders for the files tests write: a ScratchFolder is a fresh folder of its own under the
// system's temporary folder, removed with everything in it when it goes; scratchFolder() is one
// such folder for the whole test program.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vn::testing {

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "vn-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The path of a file or folder inside.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The test program's scratch folder, made on first use and removed when the program ends.
inline const std::string& scratchFolder()
{
    static const ScratchFolder s_folder("vn-test-program");
    static const std::string s_path = s_folder.path().string();
    return s_path;
}

} // namespace vn::testing
