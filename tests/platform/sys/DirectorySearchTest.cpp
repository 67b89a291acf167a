#include "platform/sys/DirectorySearch.h"
#include "platform/sys/File.h"

#include "platform/sys/SysTestSupport.h"

#include <filesystem>
#include <fstream>

using namespace plat;

namespace {

class DirectorySearchTest : public plat::test::DriveFixture {
protected:
    void SetUp() override
    {
        DriveFixture::SetUp();
        std::filesystem::create_directories(m_c + "/proj/Sub");
        for (const char* name : {"b.txt", "A.TXT", "c.bmp", "readme", "notes.txt.bak", ".hidden",
                 "caf\xc3\xa9.txt", "\xe6\x97\xa5.txt"})
            std::ofstream(m_c + "/proj/" + name) << "12345";
        std::ofstream(m_c + "/top.txt") << "1";
    }

    static std::vector<std::string> names(const std::vector<FoundFile>& found)
    {
        std::vector<std::string> result;
        for (auto& f : found)
            result.push_back(f.name);
        return result;
    }
};

} // namespace

TEST_F(DirectorySearchTest, PatternTable)
{
    ASSERT_TRUE(setCurrentDirectory("C:\\proj"));
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"C:\\proj\\*.txt", {"A.TXT", "b.txt", "caf\xe9.txt", "{U+65E5}.txt"}},
        {"c:/PROJ/*.TXT", {"A.TXT", "b.txt", "caf\xe9.txt", "{U+65E5}.txt"}},
        {"C:\\proj\\*", {".", "..", ".hidden", "A.TXT", "b.txt", "c.bmp", "caf\xe9.txt", "notes.txt.bak",
                            "readme", "Sub", "{U+65E5}.txt"}},
        {"C:\\proj\\*.", {".", "..", "readme", "Sub"}},
        {"C:\\proj\\?.*", {".", "..", ".hidden", "A.TXT", "b.txt", "c.bmp", "{U+65E5}.txt"}}, // "?" may match nothing before a dot
        {"C:\\proj\\readme", {"readme"}},
        {"C:\\proj\\README", {"readme"}},
        {"C:\\proj\\sub", {"Sub"}},
        {"*.bmp", {"c.bmp"}},
        {"..\\*.txt", {"top.txt"}},
        {"C:*.txt", {"top.txt"}},
        {"C:\\*", {"proj", "top.txt"}}, // a drive's root has no "." and ".."
        {"C:\\proj\\*.zip", {}},
        {"C:\\missing\\*", {}},
        {"C:\\proj\\", {}},
        {"", {}},
        {"\\\\server\\share\\*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(findFiles(c.pattern)), c.names) << c.pattern;
}

TEST_F(DirectorySearchTest, Attributes)
{
    auto found = findFiles("C:\\proj\\*");
    auto entry = [&](const std::string& name) {
        for (auto& f : found)
            if (f.name == name)
                return f;
        ADD_FAILURE() << name;
        return FoundFile{};
    };
    EXPECT_EQ(entry("Sub").attributes & fileAttributeDirectory, fileAttributeDirectory);
    EXPECT_EQ(entry("Sub").size, 0u);
    EXPECT_EQ(entry("b.txt").attributes & (fileAttributeDirectory | fileAttributeArchive), fileAttributeArchive);
    EXPECT_EQ(entry("b.txt").size, 5u);
    EXPECT_NE(entry(".hidden").attributes & fileAttributeHidden, 0u);
    EXPECT_EQ(entry("..").attributes & fileAttributeHidden, 0u);
}

// A name found, also one holding characters the code page lacks, names its file again.
TEST_F(DirectorySearchTest, EveryNameFoundMapsBackToItsFile)
{
    const auto found = findFiles("C:\\proj\\*.txt");
    ASSERT_EQ(found.size(), 4u);
    for (const FoundFile& file : found) {
        EXPECT_TRUE(fileExists("C:\\proj\\" + file.name)) << file.name;
        EXPECT_EQ(findFiles("C:\\proj\\" + file.name).size(), 1u) << file.name;
    }
}

TEST_F(DirectorySearchTest, FirstNextClose)
{
    DirectorySearch search;
    FoundFile entry;
    ASSERT_TRUE(search.start("C:\\proj\\*.bmp", entry));
    EXPECT_EQ(entry.name, "c.bmp");
    EXPECT_FALSE(search.next(entry));
    search.close();
    EXPECT_FALSE(search.start("C:\\proj\\*.zip", entry));
}
