#include "PlayerTestSupport.h"

#include "tools/teskpack/TeskDocumentWriter.h"

#include "player/TeskDocumentLoader.h"
#include "player/TeskDocumentReader.h"

#include "platform/com/Archive.h"
#include "platform/com/CompoundFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vn::test {
namespace {

using Writer = teskpack::TeskDocumentWriter;

constexpr int32_t sideFiles = 0;

// What each version stores, as the document format defines it.
struct VersionCase {
    double version;
    bool header;
    bool name;
    bool mainPage;
    bool documentHandlers;
    bool windowSize;
};

const VersionCase versionCases[] = {
    { 0.90, false, false, false, false, false },
    { 0.91, true, false, false, false, false },
    { 0.92, true, true, false, false, false },
    { 0.93, true, true, true, false, false },
    { 0.94, true, true, true, true, false },
    { 0.95, true, true, true, true, true },
    { 0.951, true, true, true, true, true },
    { 0.96, true, true, true, true, true },
};

void expectDocument(const VersionCase& gates, const TeskDocument& written, const TeskDocument& read)
{
    EXPECT_EQ(read.version, gates.version);
    EXPECT_EQ(read.storageMode, written.storageMode);
    EXPECT_EQ(read.headerValue, gates.header ? written.headerValue : TeskDocument::defaultHeaderValue);
    std::array<uint8_t, 16> zeros{};
    EXPECT_EQ(read.headerRecord, gates.header ? written.headerRecord : zeros);
    EXPECT_EQ(read.name, gates.name ? written.name : "");
    EXPECT_EQ(read.windowWidth.has_value(), gates.windowSize);
    EXPECT_EQ(read.windowHeight.has_value(), gates.windowSize);
    if (gates.windowSize) {
        EXPECT_EQ(*read.windowWidth, 800);
        EXPECT_EQ(*read.windowHeight, 600);
    }
    EXPECT_EQ(read.mainPage.has_value(), gates.mainPage);
    if (gates.mainPage && read.mainPage) {
        EXPECT_EQ(*read.mainPage, *written.mainPage);
    }
    EXPECT_EQ(read.handlers, gates.documentHandlers ? written.handlers : std::vector<TeskHandler>{});
    EXPECT_EQ(read.pages, written.pages);
    EXPECT_EQ(read.startPage(), std::optional<size_t>(1));
}

class VersionGates : public DriveCFixture, public ::testing::WithParamInterface<std::tuple<VersionCase, int32_t>> {
};

TEST_P(VersionGates, ReadsTheFieldsOfItsVersionInBothStorageModes)
{
    auto [gates, mode] = GetParam();
    TeskDocument written = sampleDocument(gates.version, mode);
    hostFolder("dir");
    ASSERT_TRUE(Writer::writeFiles(written, "C:\\dir\\proj.prj"));
    EXPECT_EQ(hostFileExists("dir/proj.mas"), mode == sideFiles && gates.mainPage);
    EXPECT_EQ(hostFileExists("dir/proj.002"), mode == sideFiles);

    TeskDocument read;
    ASSERT_EQ(TeskDocumentReader::readFile("C:\\dir\\proj.prj", read), TeskDocumentReader::OpenResult::loaded);
    expectDocument(gates, written, read);
}

TEST_P(VersionGates, ContentsIsReadToItsLastByte)
{
    auto [gates, mode] = GetParam();
    TeskDocument written = sampleDocument(gates.version, mode);
    hostFolder("dir");
    ASSERT_TRUE(Writer::writeFiles(written, "C:\\dir\\proj.prj"));
    auto store = std::make_shared<plat::VectorByteStore>(Writer::contents(written));
    plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::load);
    TeskDocument read;
    TeskDocumentReader::read(archive, "C:\\dir\\proj.prj", read);
    EXPECT_TRUE(archive.atEnd());
    expectDocument(gates, written, read);
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionGates,
    ::testing::Combine(::testing::ValuesIn(versionCases), ::testing::Values(TeskDocument::allInOne, sideFiles)),
    [](const auto& info) {
        std::string name = "v" + std::to_string(int(std::get<0>(info.param).version * 1000 + 0.5));
        return name + (std::get<1>(info.param) == sideFiles ? "_sideFiles" : "_allInOne");
    });

TEST(TeskDocumentVersion, Version095SkipsNoTrailingBlockAnd0951SkipsTwelveBytes)
{
    // The same bytes after the window size: as 0.95 they are the page count (zero) and the
    // main page; as 0.951 the first twelve are dropped and the page count follows.
    auto build = [](double version) {
        auto store = std::make_shared<plat::VectorByteStore>();
        plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::store);
        archive.writeDouble(version);
        archive.writeInt32(0);
        uint8_t record[16] = {};
        archive.writeBytes(record, 16);
        archive.writeInt32(TeskDocument::allInOne);
        archive.writeInt32(0);
        archive.writeInt32(0);
        archive.writeText("name");
        archive.writeText("");
        archive.writeText("");
        archive.writeInt32(0);
        archive.writeInt32(320);
        archive.writeInt32(200);
        archive.writeUint32(0);     // 0.95: page count; 0.951: skipped
        archive.writeText("Main");  // 0.95: main page name; 0.951: skipped (5 bytes)
        archive.writeUint32(0);     // 0.95: no objects; 0.951: 3 bytes skipped, 1 into the count
        archive.writeUint32(0);     // 0.95: no page handlers
        archive.writeUint32(0);     // 0.95: no document handlers
        archive.close();
        return store;
    };
    TeskDocument old;
    plat::Archive oldArchive(plat::createStreamOnStore(build(0.95)).get(), plat::Archive::Mode::load);
    TeskDocumentReader::read(oldArchive, "a.prj", old);
    ASSERT_TRUE(old.mainPage.has_value());
    EXPECT_EQ(old.mainPage->name, "Main");
    EXPECT_EQ(old.windowWidth, 320);
    EXPECT_TRUE(oldArchive.atEnd());

    TeskDocument newer;
    plat::Archive newArchive(plat::createStreamOnStore(build(0.951)).get(), plat::Archive::Mode::load);
    EXPECT_THROW(TeskDocumentReader::read(newArchive, "a.prj", newer), TeskDocumentError);
    EXPECT_EQ(newer.windowHeight, 200);
}

TEST(TeskDocumentStartPage, LastFlaggedPageElseFirstElseNone)
{
    TeskDocument document;
    EXPECT_EQ(document.startPage(), std::nullopt);
    document.pages.resize(4);
    EXPECT_EQ(document.startPage(), std::optional<size_t>(0));
    document.pages[1].startFlag = 1;
    document.pages[2].startFlag = -5;
    EXPECT_EQ(document.startPage(), std::optional<size_t>(2));
}

TEST(TeskSideFiles, BaseIsCutAtTheLastPoint)
{
    struct Case {
        const char* path;
        std::optional<std::string> base;
    };
    const Case cases[] = {
        { "C:\\dir\\proj.prj", "C:\\dir\\proj" },
        { "C:\\dir.x\\proj", "C:\\dir" },
        { "C:\\a.b\\proj.v1.prj", "C:\\a.b\\proj.v1" },
        { "proj", std::nullopt },
        { ".prj", std::nullopt },
        { "C:\\dir\\proj", std::nullopt },
        { "x.", "x" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeskDocumentReader::sideFileBase(c.path), c.base) << c.path;
    EXPECT_EQ(TeskDocumentReader::mainPageFile("C:\\d\\p"), "C:\\d\\p.mas");
    EXPECT_EQ(TeskDocumentReader::pageFile("C:\\d\\p", 0), "C:\\d\\p.000");
    EXPECT_EQ(TeskDocumentReader::pageFile("C:\\d\\p", 42), "C:\\d\\p.042");
    EXPECT_EQ(TeskDocumentReader::pageFile("C:\\d\\p", 1234), "C:\\d\\p.1234");
}

using TeskDocumentFiles = DriveCFixture;

TEST_F(TeskDocumentFiles, SideFilesOfAPathWithAPointInAFolderOnlyBearTheFolderBase)
{
    hostFolder("dir.x");
    TeskDocument written = sampleDocument(0.96, sideFiles);
    ASSERT_TRUE(Writer::writeFiles(written, "C:\\dir.x\\proj"));
    EXPECT_TRUE(hostFileExists("dir.mas"));
    EXPECT_TRUE(hostFileExists("dir.000"));
    EXPECT_FALSE(hostFileExists("dir.x/proj.mas"));
    TeskDocument read;
    ASSERT_EQ(TeskDocumentReader::readFile("C:\\dir.x\\proj", read), TeskDocumentReader::OpenResult::loaded);
    EXPECT_EQ(read.pages, written.pages);
}

TEST_F(TeskDocumentFiles, EmptyContentsOpensWithoutContent)
{
    hostFolder("dir");
    ASSERT_TRUE(Writer::writeBytes("C:\\dir\\empty.prj", Writer::compoundFile({})));
    TeskDocument read;
    EXPECT_EQ(TeskDocumentReader::readFile("C:\\dir\\empty.prj", read), TeskDocumentReader::OpenResult::empty);
    EXPECT_TRUE(read.pages.empty());
    EXPECT_EQ(read.startPage(), std::nullopt);

    MessageBoxRecorder boxes;
    TeskDocument loaded = sampleDocument(0.96, 1);
    EXPECT_TRUE(TeskDocumentLoader::open("C:\\dir\\empty.prj", loaded, [](const std::string&) { return false; }));
    EXPECT_TRUE(loaded.pages.empty());
    EXPECT_FALSE(loaded.mainPage.has_value());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(TeskDocumentFiles, SideFilePathWithoutPointShowsWrongFileName)
{
    hostFolder("dir");
    TeskDocument written = sampleDocument(0.96, sideFiles);
    ASSERT_TRUE(Writer::writeFiles(written, "C:\\dir\\project"));
    MessageBoxRecorder boxes;
    TeskDocument read;
    EXPECT_FALSE(TeskDocumentLoader::open("C:\\dir\\project", read, [](const std::string&) { return true; }));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].first, playerText::applicationName);
    EXPECT_EQ(boxes.boxes()[0].second, "Unable to load file: wrong file name");

    // All in one, the same path is fine: no side file is looked for.
    ASSERT_TRUE(Writer::writeFiles(sampleDocument(0.96, TeskDocument::allInOne), "C:\\dir\\project"));
    EXPECT_TRUE(TeskDocumentLoader::open("C:\\dir\\project", read, [](const std::string&) { return true; }));
    EXPECT_EQ(read.pages.size(), 3u);
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(TeskDocumentFiles, UnopenableDocumentsFailSilently)
{
    hostFolder("dir");
    ASSERT_TRUE(Writer::writeBytes("C:\\dir\\plain.prj", { 'n', 'o', 't', ' ', 'a', ' ', 'f', 'i', 'l', 'e' }));
    plat::CompoundNode root;
    root.isStorage = true;
    auto other = std::make_unique<plat::CompoundNode>();
    other->name = u"Other";
    root.children.push_back(std::move(other));
    std::vector<uint8_t> noContents;
    ASSERT_TRUE(plat::succeeded(plat::writeCompoundFile(root, noContents)));
    ASSERT_TRUE(Writer::writeBytes("C:\\dir\\nocontents.prj", noContents));

    MessageBoxRecorder boxes;
    for (const char* path : { "C:\\dir\\missing.prj", "C:\\dir\\plain.prj", "C:\\dir\\nocontents.prj" }) {
        TeskDocument read;
        EXPECT_EQ(TeskDocumentReader::readFile(path, read), TeskDocumentReader::OpenResult::cannotOpen) << path;
        EXPECT_FALSE(TeskDocumentLoader::open(path, read, [](const std::string&) { return true; })) << path;
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(TeskDocumentFiles, MissingSideFileIsAnError)
{
    hostFolder("dir");
    TeskDocument written = sampleDocument(0.96, sideFiles);
    ASSERT_TRUE(Writer::writeFiles(written, "C:\\dir\\proj.prj"));
    std::filesystem::remove(m_folder + "/dir/proj.001");
    TeskDocument read;
    try {
        TeskDocumentReader::readFile("C:\\dir\\proj.prj", read);
        FAIL() << "no error";
    } catch (const TeskDocumentError& error) {
        EXPECT_EQ(error.kind(), TeskDocumentError::Kind::missingSideFile);
    }
    EXPECT_EQ(read.pages.size(), 1u);
}

TEST_F(TeskDocumentFiles, MissingControlsAreDroppedWithOneMessage)
{
    hostFolder("dir");
    TeskDocument written = sampleDocument(0.96, TeskDocument::allInOne);
    ASSERT_TRUE(Writer::writeFiles(written, "C:\\dir\\proj.prj"));
    MessageBoxRecorder boxes;
    TeskDocument read;
    auto onlyClassIds = [](const std::string& classString) { return classString.starts_with("{"); };
    ASSERT_TRUE(TeskDocumentLoader::open("C:\\dir\\proj.prj", read, onlyClassIds));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].first, "Tesk Player Error");
    EXPECT_EQ(boxes.boxes()[0].second, "Error loading the project: missing controls");
    EXPECT_EQ(read.objectCount(), written.objectCount() - 2); // Object1_1 and Object2_1
    for (const TeskPageRecord& page : read.pages) {
        for (const TeskObjectRecord& object : page.objects)
            EXPECT_TRUE(onlyClassIds(object.classString)) << object.name;
    }

    TeskDocument again;
    ASSERT_TRUE(TeskDocumentLoader::open("C:\\dir\\proj.prj", again, [](const std::string&) { return true; }));
    EXPECT_EQ(again.objectCount(), written.objectCount());
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// Reads the bytes as a "Contents" stream; answers whether the reader refused them.
bool refuses(std::vector<uint8_t> bytes)
{
    auto store = std::make_shared<plat::VectorByteStore>(std::move(bytes));
    plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::load);
    TeskDocument read;
    try {
        TeskDocumentReader::read(archive, "C:\\nowhere\\none.prj", read);
    } catch (const TeskDocumentError& error) {
        return error.kind() == TeskDocumentError::Kind::badData;
    }
    return false;
}

TEST(TeskDocumentDamage, EveryTruncationIsRefused)
{
    std::vector<uint8_t> whole = Writer::contents(sampleDocument(0.96, TeskDocument::allInOne));
    ASSERT_FALSE(refuses(whole));
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_TRUE(refuses(std::vector<uint8_t>(whole.begin(), whole.begin() + length))) << length;
}

// A document of one page holding one object whose fields are given as raw numbers.
std::vector<uint8_t> onePage(uint32_t objectCount, int32_t handlerCount, int32_t stateSize, uint32_t stateBytes)
{
    auto store = std::make_shared<plat::VectorByteStore>();
    plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::store);
    archive.writeDouble(0.93);
    archive.writeInt32(0);
    uint8_t record[16] = {};
    archive.writeBytes(record, 16);
    archive.writeInt32(TeskDocument::allInOne);
    archive.writeInt32(0);
    archive.writeInt32(0);
    archive.writeText("doc");
    archive.writeText("");
    archive.writeText("");
    archive.writeUint32(1); // one page
    archive.writeText("Main");
    archive.writeUint32(0);
    archive.writeInt32(0);
    archive.writeText("Page");
    archive.writeInt32(1);
    archive.writeUint32(objectCount);
    archive.writeText("{00000000-0000-0000-0000-000000000001}");
    archive.writeText("Thing");
    for (int32_t value : { 1, 2, 3, 4 })
        archive.writeInt32(value);
    archive.writeInt32(handlerCount);
    archive.writeInt32(stateSize);
    std::vector<uint8_t> state(stateBytes, 0x55);
    archive.writeBytes(state.data(), stateBytes);
    archive.writeInt32(0); // page handlers
    archive.close();
    return store->bytes();
}

TEST(TeskDocumentDamage, CountsAndSizesAreCheckedAgainstTheData)
{
    struct Case {
        const char* what;
        uint32_t objectCount;
        int32_t handlerCount;
        int32_t stateSize;
        uint32_t stateBytes;
        bool refused;
    };
    const Case cases[] = {
        { "sound", 1, 0, 8, 8, false },
        { "no state", 1, 0, 0, 0, false },
        { "negative state size", 1, 0, -1, 0, true },
        { "state size beyond the data", 1, 0, 0x7FFFFFFF, 8, true },
        { "state size one beyond", 1, 0, 9, 8, true },
        { "huge object count", 0xFFFFFFFF, 0, 8, 8, true },
        { "negative handler count", 1, -3, 8, 8, true },
        { "huge handler count", 1, 0x7FFFFFFF, 8, 8, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(refuses(onePage(c.objectCount, c.handlerCount, c.stateSize, c.stateBytes)), c.refused) << c.what;
}

TEST(TeskDocumentDamage, HugeTextLengthIsRefused)
{
    std::vector<uint8_t> bytes = onePage(1, 0, 0, 0);
    // The class string's length prefix: 0xFF, 0xFFFF, then a 32-bit length near 4 GB.
    std::string classString = "{00000000-0000-0000-0000-000000000001}";
    auto at = std::search(bytes.begin(), bytes.end(), classString.begin(), classString.end());
    ASSERT_NE(at, bytes.end());
    size_t prefix = size_t(at - bytes.begin()) - 1;
    const uint8_t huge[] = { 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF };
    bytes.erase(bytes.begin() + prefix);
    bytes.insert(bytes.begin() + prefix, std::begin(huge), std::end(huge));
    EXPECT_TRUE(refuses(bytes));
}

TEST(TeskDocumentText, WideTextsAreReadInTheCodePage)
{
    auto store = std::make_shared<plat::VectorByteStore>();
    plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::store);
    archive.writeDouble(0.92);
    archive.writeInt32(0);
    uint8_t record[16] = {};
    archive.writeBytes(record, 16);
    archive.writeInt32(TeskDocument::allInOne);
    archive.writeInt32(0);
    archive.writeInt32(0);
    archive.writeText16(u"Caf\u00e9");
    archive.writeText("");
    archive.writeText("");
    archive.writeUint32(0);
    archive.close();
    plat::Archive reader(plat::createStreamOnStore(store).get(), plat::Archive::Mode::load);
    TeskDocument read;
    TeskDocumentReader::read(reader, "a.prj", read);
    EXPECT_EQ(read.name, "Caf\xe9");
}

} // namespace
} // namespace vn::test
