// A fixture for the file tests of the component families: a scratch folder whose "cwd" is the
// current folder and whose "d" is drive D, with the engine's base path empty. Everything is put
// back, and the folder removed, afterwards.
#pragma once

#include "core/Vandrel.h"
#include "platform/sys/PathMapping.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace component_test {

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch.emplace("vn-component-files");
        m_top = m_scratch->path();
        std::filesystem::create_directories(m_top / "cwd");
        std::filesystem::create_directories(m_top / "d");
        const char* drive = std::getenv("VN_DRIVE_D");
        m_savedDrive = drive ? std::optional<std::string>(drive) : std::nullopt;
        ::setenv("VN_DRIVE_D", (m_top / "d").c_str(), 1);
        m_savedDirectory = plat::currentDirectory();
        ASSERT_TRUE(plat::setCurrentDirectory((m_top / "cwd").string()));
        m_savedBase = vn::getVandrel()->getBasePath();
        vn::getVandrel()->setBasePath(vn::Str());
    }
    void TearDown() override
    {
        vn::getVandrel()->setBasePath(m_savedBase);
        plat::setCurrentDirectory(m_savedDirectory);
        if (m_savedDrive)
            ::setenv("VN_DRIVE_D", m_savedDrive->c_str(), 1);
        else
            ::unsetenv("VN_DRIVE_D");
        m_scratch.reset();
    }

    std::filesystem::path host(const std::string& relative) const { return m_top / relative; }
    static std::string bytesOf(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    std::optional<vn::testing::ScratchFolder> m_scratch;
    std::filesystem::path m_top;
    std::optional<std::string> m_savedDrive;
    std::string m_savedDirectory;
    vn::Str m_savedBase;
};

} // namespace component_test
