// Picture packages read into pools: records in file order, the first of equal names, broken
// and oversized files; packages written by the engine's writer; and the shared pool of
// "vandra.ipk": the working folder's, else the one beside the program, else one log line.
#include "core/FileHeader.h"
#include "platform/sys/PathMapping.h"
#include "ui/PicPackageWriter.h"
#include "ui/PicPool.h"
#include "UiTestSupport.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace vn {
namespace {

struct Record {
    std::string name;   // may hold zero bytes
    int16_t width = 1;
    int16_t height = 1;
    uint8_t fill = 7;
    int32_t nameLength = -2;   // -2: the name's own length
    int64_t pixelBytes = -1;   // -1: width x height x 3 bytes
};

void put32(std::vector<uint8_t>& out, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, int16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(uint16_t(v) >> 8));
}

std::vector<uint8_t> package(int32_t count, const std::vector<Record>& records, bool header = true)
{
    std::vector<uint8_t> out;
    if (header) {
        const auto head = FileHeader("IconsPack", 1).toBytes();
        out.assign(head.begin(), head.end());
    } else {
        out.assign(48, 0);
    }
    put32(out, count);
    out.resize(64, 0);
    for (const Record& r : records) {
        put32(out, r.nameLength == -2 ? int32_t(r.name.size()) : r.nameLength);
        out.insert(out.end(), r.name.begin(), r.name.end());
        put16(out, r.width);
        put16(out, r.height);
        const int64_t bytes = r.pixelBytes >= 0 ? r.pixelBytes : int64_t(r.width) * r.height * 3;
        for (int64_t i = 0; i < bytes; ++i)
            out.push_back(uint8_t(r.fill + i));
    }
    return out;
}

Ref<PicPool> readPool(const std::vector<uint8_t>& bytes)
{
    std::istringstream in(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    return ConcretePicPool::create(in, ConcretePictureFactory::shared());
}

int poolSize(const Ref<PicPool>& pool) { return dynamic_cast<ConcretePicPool&>(*pool).size(); }

TEST(PicPoolTest, RecordsAreReadInFileOrderWithTheirPixels)
{
    const auto bytes = package(3, {{"RED_LED", 2, 3, 10}, {"GREEN_LED", 1, 1, 100}, {"EMPTY", 0, 0}});
    Ref<PicPool> pool = readPool(bytes);
    EXPECT_EQ(poolSize(pool), 3);
    Picture24* red = pool->getPicture("RED_LED");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->getDims(), (Dims{2, 3}));
    // Rows in the file are unpadded, row 0 first: pixel (1, 2) is the 6th pixel of the record.
    Col24 color;
    red->getPixel({1, 2}, color);
    EXPECT_EQ(color, Col24(10 + 17, 10 + 16, 10 + 15));
    red->getPixel({0, 0}, color);
    EXPECT_EQ(color, Col24(12, 11, 10));
    ASSERT_TRUE(pool->getPicture("EMPTY"));
    EXPECT_EQ(pool->getPicture("EMPTY")->getDims(), (Dims{0, 0}));
    EXPECT_EQ(pool->getPicture("red_led"), nullptr) << "names compare case-sensitively";
    EXPECT_EQ(pool->getPicture("MISSING"), nullptr);
    EXPECT_EQ(findType("ConcretePicPool"), ConcretePicPool::LocalType::instance());
    EXPECT_TRUE(findType("PicsList"));
    EXPECT_TRUE(findType("PicRef"));
}

TEST(PicPoolTest, FirstOfEqualNamesWinsAndZeroBytesEndNames)
{
    Ref<PicPool> pool = readPool(package(3, {{"A", 1, 1, 1}, {"A", 2, 2, 2}, {std::string("B\0tail", 6), 1, 1, 3}}));
    EXPECT_EQ(poolSize(pool), 3);
    EXPECT_EQ(pool->getPicture("A")->getDims(), (Dims{1, 1}));
    ASSERT_TRUE(pool->getPicture("B"));
    Col24 color;
    pool->getPicture("B")->getPixel({0, 0}, color);
    EXPECT_EQ(color.blue, 3);
}

TEST(PicPoolTest, HeadIsNotCheckedOnlyTheCount)
{
    Ref<PicPool> pool = readPool(package(1, {{"X", 1, 1}}, false));
    EXPECT_EQ(poolSize(pool), 1);
    EXPECT_TRUE(pool->getPicture("X"));
}

TEST(PicPoolTest, BrokenFilesKeepWhatWasReadBefore)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int expected;
    };
    auto cut = [](std::vector<uint8_t> bytes, size_t drop) {
        bytes.resize(bytes.size() - drop);
        return bytes;
    };
    const std::vector<Record> two{{"ONE", 2, 2}, {"TWO", 3, 1}};
    const Case cases[] = {
        {"count 3, two records", package(3, two), 2},
        {"count 1, two records", package(1, two), 1},
        {"count 0", package(0, two), 0},
        {"negative count", package(-5, two), 0},
        {"huge count", package(0x7FFFFFFF, two), 2},
        {"last record cut in its pixels", cut(package(2, two), 1), 1},
        {"last record cut in its name", cut(package(2, two), 9 + 3 + 2), 1},
        {"head cut", cut(package(1, two), package(1, two).size() - 60), 0},
        {"empty file", {}, 0},
        {"negative width", package(3, {{"A", 1, 1}, {"NEG", -4, 2}, {"C", 1, 1}}), 1},
        {"negative height", package(3, {{"A", 1, 1}, {"NEG", 2, -1}, {"C", 1, 1}}), 1},
        {"size beyond the file", package(2, {{"A", 1, 1}, {"BIG", 32767, 32767, 0, -2, 30}}), 1},
        {"negative name length", package(2, {{"A", 1, 1}, {"", 1, 1, 0, -7}}), 1},
        {"name length beyond the file", package(2, {{"A", 1, 1}, {"abc", 1, 1, 0, 0x7FFFFFF0}}), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(poolSize(readPool(c.bytes)), c.expected) << c.what;
}

TEST(PicPoolTest, AFailedStreamGivesAnEmptyPool)
{
    std::istringstream in(std::string(100, '\0'));
    in.setstate(std::ios::failbit);
    Ref<PicPool> pool = ConcretePicPool::create(in, ConcretePictureFactory::shared());
    EXPECT_EQ(poolSize(pool), 0);
    EXPECT_EQ(pool->getPicture(""), nullptr);
}

// A factory that refuses one size, to see that the record is skipped and the next one read.
class PickyFactory : public PictureFactory {
public:
    Picture24* createPicture(Dims size) override
    {
        return size.width == 3 ? nullptr : ConcretePictureFactory::shared().createPicture(size);
    }
};

TEST(PicPoolTest, RecordsWhosePictureCannotBeMadeAreSkipped)
{
    const auto bytes = package(3, {{"A", 1, 1}, {"REFUSED", 3, 2}, {"C", 2, 1, 40}});
    std::istringstream in(std::string(bytes.begin(), bytes.end()), std::ios::binary);
    PickyFactory factory;
    Ref<PicPool> pool = ConcretePicPool::create(in, factory);
    EXPECT_EQ(poolSize(pool), 2);
    EXPECT_EQ(pool->getPicture("REFUSED"), nullptr);
    ASSERT_TRUE(pool->getPicture("C"));
    Col24 color;
    pool->getPicture("C")->getPixel({0, 0}, color);
    EXPECT_EQ(color.blue, 40) << "the records after a skipped one stay in step";
}

TEST(PicPoolTest, SharedLedPoolComesFromVandraIpkInTheCurrentDirectory)
{
    const std::string folder = testing::scratchFolder() + "/ledpool";
    std::filesystem::create_directories(folder);
    testing::writeFile(folder + "/vandra.ipk", package(2, {{"RED_LED", 4, 4, 1}, {"GREEN_LED", 4, 4, 2}}));
    const std::string previous = plat::currentDirectory();
    ASSERT_TRUE(plat::setCurrentDirectory(folder));
    PicPool& pool = sharedLedPicPool();
    plat::setCurrentDirectory(previous);
    EXPECT_TRUE(pool.getPicture("RED_LED"));
    EXPECT_TRUE(pool.getPicture("GREEN_LED"));
    EXPECT_EQ(&sharedLedPicPool(), &pool) << "read once";
}

// A picture whose pixel bytes, row 0 first, count up from fill as the test's own package
// builder writes them.
std::unique_ptr<Picture24> countingPicture(int16_t width, int16_t height, uint8_t fill)
{
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture({width, height}));
    int byte = fill;
    for (int16_t y = 0; y < height; ++y)
        for (int16_t x = 0; x < width; ++x, byte += 3)
            picture->setPixel({x, y}, Col24(uint8_t(byte + 2), uint8_t(byte + 1), uint8_t(byte)));
    return picture;
}

TEST(PicPoolTest, TheWriterWritesThePackageFormatAndItReadsBack)
{
    const auto first = countingPicture(2, 3, 10);
    const auto second = countingPicture(3, 1, 100);
    std::ostringstream out(std::ios::binary);
    ASSERT_TRUE(writePicturePackage(out, {{"RED_LED", first.get()}, {"GREEN_LED", second.get()}, {"EMPTY", nullptr}}));
    const std::string written = out.str();
    const auto expected = package(3, {{"RED_LED", 2, 3, 10}, {"GREEN_LED", 3, 1, 100}, {"EMPTY", 0, 0}});
    EXPECT_EQ(written, std::string(expected.begin(), expected.end())) << "head, count, records byte for byte";

    Ref<PicPool> pool = readPool(std::vector<uint8_t>(written.begin(), written.end()));
    EXPECT_EQ(poolSize(pool), 3);
    ASSERT_TRUE(pool->getPicture("GREEN_LED"));
    Col24 colour;
    pool->getPicture("GREEN_LED")->getPixel({2, 0}, colour);
    EXPECT_EQ(colour, Col24(108, 107, 106));

    std::ostringstream refused;
    refused.setstate(std::ios::badbit);
    EXPECT_FALSE(writePicturePackage(refused, {{"RED_LED", first.get()}}));
}

// Where the lamps' package is looked for: a working folder and a program folder of the test's
// own, either holding a package or not.
class LedPackageLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = plat::currentDirectory();
        m_work = testing::scratchFolder() + "/led-lookup/work";
        m_program = testing::scratchFolder() + "/led-lookup/program";
        std::filesystem::remove_all(testing::scratchFolder() + "/led-lookup");
        std::filesystem::create_directories(m_work);
        std::filesystem::create_directories(m_program);
        ASSERT_TRUE(plat::setCurrentDirectory(m_work));
        m_work = plat::currentDirectory();
        setLedPackageProgramFolderForTest(m_program);
        forgetSharedLedPicPool();
    }
    void TearDown() override
    {
        forgetSharedLedPicPool();
        setLedPackageProgramFolderForTest("");
        plat::setCurrentDirectory(m_previous);
    }
    static int16_t redWidth(PicPool& pool)
    {
        Picture24* red = pool.getPicture("RED_LED");
        return red ? red->getDims().width : int16_t(-1);
    }

    std::string m_previous, m_work, m_program;
};

TEST_F(LedPackageLookup, TheWorkingFolderFirstThenBesideTheProgram)
{
    struct Case {
        const char* what;
        bool inWork, beside;
        int16_t width;   // of the "RED_LED" found; -1: none
    };
    const Case cases[] = {
        {"in both", true, true, 1},
        {"beside the program only", false, true, 2},
        {"in the working folder only", true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_work + "/vandra.ipk");
        std::filesystem::remove(m_program + "/vandra.ipk");
        if (c.inWork)
            testing::writeFile(m_work + "/vandra.ipk", package(2, {{"RED_LED", 1, 1}, {"GREEN_LED", 1, 1}}));
        if (c.beside)
            testing::writeFile(m_program + "/vandra.ipk", package(2, {{"RED_LED", 2, 2}, {"GREEN_LED", 2, 2}}));
        testing::FatalLogCapture log;
        forgetSharedLedPicPool();
        EXPECT_EQ(redWidth(sharedLedPicPool()), c.width);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}

TEST_F(LedPackageLookup, APackageFoundNowhereGivesOneLineOnce)
{
    testing::FatalLogCapture log;
    EXPECT_EQ(redWidth(sharedLedPicPool()), -1);
    EXPECT_EQ(sharedLedPicPool().getPicture("GREEN_LED"), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Lamps: the picture package \"vandra.ipk\" is neither in the "
                                                    "working folder (" + m_work + ") nor beside the program (" +
                                                    m_program + "): every lamp shows its background only"});
    // A package put in place later is not read: the pool is read once.
    testing::writeFile(m_work + "/vandra.ipk", package(1, {{"RED_LED", 1, 1}}));
    EXPECT_EQ(redWidth(sharedLedPicPool()), -1);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LedPackageLookup, APackageWithoutALampsPictureSaysWhichIsMissing)
{
    testing::writeFile(m_program + "/vandra.ipk", package(2, {{"RED_LED", 1, 1}, {"OTHER", 1, 1}}));
    testing::FatalLogCapture log;
    EXPECT_EQ(redWidth(sharedLedPicPool()), 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Lamps: the picture package " + m_program +
                                                    "/vandra.ipk has no picture \"GREEN_LED\": those lamps show "
                                                    "their background only"});
}

// A pipe nobody writes or a device in the working folder is neither waited for nor read on: said
// with its reason, and the package beside the program is read.
TEST_F(LedPackageLookup, APipeOrADeviceIsPassedOverWithItsReason)
{
    testing::writeFile(m_program + "/vandra.ipk", package(2, {{"RED_LED", 2, 2}, {"GREEN_LED", 2, 2}}));
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a pipe nobody writes", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "no program writes the pipe"},
        {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "not a regular file (a device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(m_work + "/vandra.ipk");
        c.make(m_work + "/vandra.ipk");
        testing::FatalLogCapture log;
        forgetSharedLedPicPool();
        EXPECT_EQ(redWidth(sharedLedPicPool()), 2);
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Lamps: the picture package " + m_work
                                                        + "/vandra.ipk cannot be read: " + c.reason});
    }
}

} // namespace
} // namespace vn
