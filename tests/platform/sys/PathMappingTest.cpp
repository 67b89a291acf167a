#include "platform/sys/PathMapping.h"

#include "platform/sys/SysTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

using PathMappingTest = plat::test::DriveFixture;

TEST_F(PathMappingTest, MappingTable)
{
    ASSERT_TRUE(setCurrentDirectory("D:\\work"));
    struct Case {
        const char* path;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\dir\\file.bmp", m_c + "/dir/file.bmp"},
        {"c:/dir/file.bmp", m_c + "/dir/file.bmp"},
        {"C:\\dir/sub\\..\\.\\file.bmp", m_c + "/dir/file.bmp"},
        {"C:\\\\dir\\\\file.bmp", m_c + "/dir/file.bmp"},
        {"C:\\..\\..\\x", m_c + "/x"},
        {"C:", m_c},
        {"C:\\", m_c},
        {"c:\\Fatal.lst", m_c + "/Fatal.lst"},
        {"d:\\a.txt", m_d + "/a.txt"},
        {"D:*.txt", m_d + "/*.txt"},
        {"\\dir\\x", m_d + "/dir/x"},
        {"sub\\f.txt", m_d + "/work/sub/f.txt"},
        {"..\\f.txt", m_d + "/f.txt"},
        {"..\\..\\..\\f.txt", m_d + "/f.txt"},
        {"vandra.ipk", m_d + "/work/vandra.ipk"},
        {"/usr/share/x", "/usr/share/x"},
        {"/usr\\share", "/usr/share"},
        {"/../etc", "/etc"},
        {"/", "/"},
        {"C:\\caf\xe9 \x80.txt", m_c + "/caf\xc3\xa9 \xe2\x82\xac.txt"},
        {"\\\\server\\share\\x", ""},
        {"//server/share", "/server/share"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapPathLexically(c.path), c.expected) << c.path;
}

TEST_F(PathMappingTest, DriveFolders)
{
    EXPECT_EQ(driveFolder('c'), m_c);
    EXPECT_EQ(driveFolder('D'), m_d) << "trailing separators are dropped";
    ::unsetenv("VN_DRIVE_E");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(driveFolder('e'), "/data/home/vandrel/drive-e");
    EXPECT_EQ(mapPathLexically("E:\\x"), "/data/home/vandrel/drive-e/x");
    EXPECT_EQ(driveFolder('1'), "");
    EXPECT_EQ(driveFolder('\xe9'), "");
}

TEST_F(PathMappingTest, RootRelativePathUsesDriveCWhenTheCurrentDirectoryIsAHostFolder)
{
    ASSERT_TRUE(setCurrentDirectory(m_top));
    EXPECT_EQ(mapPathLexically("\\x"), m_c + "/x");
    EXPECT_EQ(mapPathLexically("y"), m_top + "/y");
}

TEST_F(PathMappingTest, CaseInsensitiveFallback)
{
    fs::create_directories(m_c + "/Dir/Sub");
    std::ofstream(m_c + "/Dir/File.TXT") << "x";
    std::ofstream(m_c + "/Dir/exact.txt") << "x";
    std::ofstream(m_c + "/Dir/EXACT.txt") << "x";
    struct Case {
        const char* path;
        std::string expected;
    };
    const Case cases[] = {
        {"c:\\dir\\file.txt", m_c + "/Dir/File.TXT"},
        {"C:\\DIR\\SUB", m_c + "/Dir/Sub"},
        {"c:\\dir\\exact.txt", m_c + "/Dir/exact.txt"},
        {"c:\\dir\\Exact.TXT", m_c + "/Dir/EXACT.txt"}, // of two candidates, the first in byte order
        {"c:\\dir\\missing\\File.txt", m_c + "/Dir/missing/File.txt"},
        {"c:\\new.txt", m_c + "/new.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapPath(c.path), c.expected) << c.path;
}

TEST_F(PathMappingTest, CurrentDirectory)
{
    fs::create_directories(m_c + "/Proj");
    EXPECT_TRUE(setCurrentDirectory("c:\\proj"));
    EXPECT_EQ(currentDirectory(), m_c + "/Proj");
    EXPECT_EQ(mapPath("a.txt"), m_c + "/Proj/a.txt");
    EXPECT_FALSE(setCurrentDirectory("c:\\missing"));
    EXPECT_FALSE(setCurrentDirectory(""));
    EXPECT_FALSE(setCurrentDirectory("\\\\server\\share"));
    std::ofstream(m_c + "/plain.txt") << "x";
    EXPECT_FALSE(setCurrentDirectory("c:\\plain.txt"));
    EXPECT_EQ(currentDirectory(), m_c + "/Proj") << "a failed change keeps the old directory";
}

TEST_F(PathMappingTest, PlatformFormOfHostPaths)
{
    auto backslashed = [](std::string path) {
        for (std::size_t i = 1; i < path.size(); ++i)
            if (path[i] == '/')
                path[i] = '\\';
        return path;
    };
    std::filesystem::create_directories(m_c + "/inner");
    ::setenv("VN_DRIVE_E", (m_c + "/inner").c_str(), 1);
    struct Case {
        std::string host;
        std::string expected;
    };
    const Case cases[] = {
        {m_c + "/proj/a.bmp", "C:\\proj\\a.bmp"},
        {m_c, "C:\\"},
        {m_c + "//proj/./x/../b.txt", "C:\\proj\\b.txt"},
        {m_c + "/inner/deep/f", "E:\\deep\\f"}, // the deepest drive folder wins
        {m_d + "/work/caf\xc3\xa9.txt", "D:\\work\\caf\xe9.txt"},
        {m_c + "x/a", backslashed(m_c + "x/a")}, // only whole names match a drive folder
        {"/usr/share/doc", "/usr\\share\\doc"},
        {"/", "/"},
        // Relative paths stay so, their ".." kept, unless one leaves a folder they named: such
        // a path is taken from the working folder (here D:\work) as the system takes it.
        {"sub/file.txt", "sub\\file.txt"},
        {"./../../f.txt", "..\\..\\f.txt"},
        {"sub/../../f.txt", "D:\\f.txt"},
        {"\xce\xa9mega/./scene.tsk", "{U+03A9}mega\\scene.tsk"},
        {m_c + "/\xce\xa9mega/\xc5\xbc.tsk", "C:\\{U+03A9}mega\\{U+017C}.tsk"},
        {"/tmp/a\\b", "/tmp\\a{U+005C}b"},
        {"", ""},
    };
    const fs::path before = fs::current_path();
    fs::current_path(m_d + "/work");
    for (const Case& c : cases) {
        EXPECT_EQ(platformPathFromHost(c.host), c.expected) << c.host;
    }
    fs::current_path(before);
    // Host paths come back through the mapping unchanged.
    for (const std::string& host : {m_c + "/proj/a.bmp", m_d + "/work/x", std::string("/usr/share/doc"),
             m_top + "/\xce\xa9/\xe6\x97\xa5 {U+0041}.bmp", m_top + "/bad\xff\\name"})
        EXPECT_EQ(mapPathLexically(platformPathFromHost(host)), host);
}

// A host path from a nested working folder names the file the system opens for it: ".." climbs
// above the working folder, through a link to the link's parent, and names the code page lacks
// come back as the system gives them. Each case's file holds its own name, and a decoy of the
// same name lies where a path that drops a ".." would lead.
TEST_F(PathMappingTest, HostPathsFromANestedFolderNameTheFileTheSystemOpens)
{
    const std::string top = m_top + "/pp";
    fs::create_directories(top + "/a/b/b");
    fs::create_directories(top + "/elsewhere/inner");
    fs::create_directories(top + "/a/b/\xce\xa9mega");
    fs::create_symlink(top + "/elsewhere/inner", top + "/a/b/link");
    const std::vector<std::string> files = {top + "/x.tsk", top + "/a/x.tsk", top + "/a/b/x.tsk",
        top + "/a/b/b/x.tsk", top + "/elsewhere/x.tsk", top + "/a/b/\xce\xa9mega/scene.tsk",
        top + "/a/b/\xc5\xbc.tsk", top + "/a/b/{U+0041}.tsk"};
    for (const std::string& file : files)
        std::ofstream(file) << file;
    struct Case {
        const char* host;
        std::string file; // the file the system opens
    };
    const Case cases[] = {
        {"../../x.tsk", top + "/x.tsk"},
        {"../x.tsk", top + "/a/x.tsk"},
        {"./../x.tsk", top + "/a/x.tsk"},
        {"b/../../x.tsk", top + "/a/x.tsk"},
        {"b/../../../x.tsk", top + "/x.tsk"},
        {"x.tsk", top + "/a/b/x.tsk"},
        {"./b//x.tsk", top + "/a/b/b/x.tsk"},
        {"link/../x.tsk", top + "/elsewhere/x.tsk"}, // the link's parent, as the system goes
        {"\xce\xa9mega/scene.tsk", top + "/a/b/\xce\xa9mega/scene.tsk"},
        {"../b/\xce\xa9mega/../\xc5\xbc.tsk", top + "/a/b/\xc5\xbc.tsk"},
        {"{U+0041}.tsk", top + "/a/b/{U+0041}.tsk"},
    };
    // A program's current directory starts as its working folder.
    const fs::path before = fs::current_path();
    fs::current_path(top + "/a/b");
    ASSERT_TRUE(setCurrentDirectory(top + "/a/b"));
    for (const Case& c : cases) {
        const std::string platform = platformPathFromHost(c.host);
        EXPECT_EQ(platform.find('/', 1), std::string::npos) << c.host << " -> " << platform;
        std::ifstream opened(mapPath(platform));
        std::string content((std::istreambuf_iterator<char>(opened)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, c.file) << c.host << " -> " << platform;
        std::ifstream bySystem(c.host);
        std::string expected((std::istreambuf_iterator<char>(bySystem)), std::istreambuf_iterator<char>());
        EXPECT_EQ(expected, c.file) << c.host << ": the table itself";
    }
    fs::current_path(before);
}

// What messages and page scripts show of a path: the host's form with one separator, whatever
// form the path had.
TEST_F(PathMappingTest, HostPathText)
{
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"C:\\dir\\file.bmp", m_c + "/dir/file.bmp"},
        {"c:/dir\\sub/x", m_c + "/dir/sub/x"},
        {"/home\\me\\scene", "/home/me/scene"},
        {"/home\\me\\{U+03A9}mega", "/home/me/{U+03A9}mega"},
        {"d:\\caf\xe9", m_d + "/caf\xe9"},
        {"\\\\server\\share", "\\\\server\\share"}, // no host path: as it stands
    };
    for (const Case& c : cases)
        EXPECT_EQ(hostPathText(c.path), c.expected) << c.path;
}
