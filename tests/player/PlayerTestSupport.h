// Shared pieces of the player tests: drive C on a fresh temporary folder, message boxes
// recorded through a responder, and a sample project document.
#pragma once

#include "player/TeskDocument.h"

#include "platform/gui/controls/Responder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vn::test {

class DriveCFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "player-docs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        if (const char* old = std::getenv("VN_DRIVE_C"))
            m_savedDrive = old;
        ::setenv("VN_DRIVE_C", m_folder.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_savedDrive)
            ::setenv("VN_DRIVE_C", m_savedDrive->c_str(), 1);
        else
            ::unsetenv("VN_DRIVE_C");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // A host folder below drive C's folder, created.
    std::string hostFolder(const std::string& relative)
    {
        std::filesystem::create_directories(m_folder + "/" + relative);
        return m_folder + "/" + relative;
    }
    bool hostFileExists(const std::string& relative) const { return std::filesystem::exists(m_folder + "/" + relative); }

    std::string m_folder;
    std::optional<std::string> m_savedDrive;
};

// Records every message box (caption, text) and answers OK.
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
        : m_scope([this](const plat::DialogRequest& request) -> std::optional<plat::DialogAnswer> {
            if (request.kind != plat::DialogKind::MessageBox)
                return std::nullopt;
            m_boxes.emplace_back(request.caption, request.text);
            return plat::DialogAnswer::button(plat::dialogId::ok);
        })
    {
    }
    const std::vector<std::pair<std::string, std::string>>& boxes() const { return m_boxes; }

private:
    std::vector<std::pair<std::string, std::string>> m_boxes;
    plat::ResponderScope m_scope;
};

// A document with a main page, three pages (the second marked as start page), objects with
// handlers and saved states, and document handlers; every field a version may hold is set.
TeskDocument sampleDocument(double version, int32_t storageMode);

} // namespace vn::test
