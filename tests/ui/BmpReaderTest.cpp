// 24-bit bitmap files: the pixels of good files, and a table of bad files with the lines each
// leaves in the fatal-message log.
#include "tokens/PictureTokens.h"
#include "core/Vandrel.h"
#include "ui/BmpReader.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/PathMapping.h"
#include "UiTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace vn {
namespace {

struct BmpLayout {
    uint16_t type = 0x4D42;
    uint32_t infoSize = 40;
    int32_t width = 3;
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    int64_t bitsOffset = -1;   // -1: right after the headers and tables
    int64_t imageBytes = -1;   // -1: the whole image
    int64_t cutAt = -1;        // -1: the whole file
};

void put(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Pixel (x, y) of the image holds blue 10 x + y, green 100 + y, red 200 + x.
std::vector<uint8_t> bitmapFile(const BmpLayout& s)
{
    const int64_t stride = (int64_t(s.width) * s.bitCount + 31) / 32 * 4;
    const int64_t colors = s.colorsUsed ? s.colorsUsed : (s.bitCount <= 8 ? (1 << s.bitCount) : 0);
    const bool core = s.infoSize == 12;
    const int64_t tables = (s.compression == 3 ? 12 : 0) + colors * (core ? 3 : 4);
    const int64_t offset = s.bitsOffset >= 0 ? s.bitsOffset : 14 + s.infoSize + tables;
    std::vector<uint8_t> out;
    put(out, s.type, 2);
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, uint32_t(offset), 4);
    put(out, s.infoSize, 4);
    if (core) {
        put(out, uint16_t(s.width), 2);
        put(out, uint16_t(s.height), 2);
        put(out, s.planes, 2);
        put(out, s.bitCount, 2);
    } else {
        put(out, uint32_t(s.width), 4);
        put(out, uint32_t(s.height), 4);
        put(out, s.planes, 2);
        put(out, s.bitCount, 2);
        put(out, s.compression, 4);
        put(out, 0, 4);
        put(out, 0, 8);
        put(out, s.colorsUsed, 4);
        put(out, 0, 4);
    }
    // Files cut short are never made whole first: huge tables and offsets stay cheap.
    auto limit = [&](int64_t n) { return size_t(s.cutAt >= 0 ? std::min(n, s.cutAt) : n); };
    out.resize(limit(14 + s.infoSize + tables), 0x11);
    if (int64_t(out.size()) < offset)
        out.resize(limit(offset), 0x22);
    const int64_t image = s.imageBytes >= 0 ? s.imageBytes : stride * std::max(s.height, 0);
    for (int64_t i = 0; i < image && out.size() < limit(INT64_MAX); ++i) {
        const int64_t y = i / std::max<int64_t>(stride, 1), column = i % std::max<int64_t>(stride, 1);
        const int64_t x = column / 3;
        const int part = int(column % 3);
        out.push_back(uint8_t(part == 0 ? 10 * x + y : part == 1 ? 100 + y : 200 + x));
    }
    if (s.cutAt >= 0)
        out.resize(size_t(s.cutAt));
    return out;
}

std::unique_ptr<Picture24> readLayout(const BmpLayout& layout, const std::string& name = "picture.bmp")
{
    const std::string path = testing::scratchFolder() + "/" + name;
    testing::writeFile(path, bitmapFile(layout));
    return std::unique_ptr<Picture24>(readBmpPicture(path.c_str(), ConcretePictureFactory::shared()));
}

TEST(BmpReaderTest, TwentyFourBitFilesGiveTheirPixelsBottomRowFirst)
{
    for (uint32_t infoSize : {40u, 12u}) {
        testing::FatalLogCapture log;
        BmpLayout layout;
        layout.infoSize = infoSize;
        auto picture = readLayout(layout);
        ASSERT_TRUE(picture) << infoSize;
        EXPECT_EQ(picture->getDims(), (Dims{3, 2}));
        for (int16_t y = 0; y < 2; ++y)
            for (int16_t x = 0; x < 3; ++x) {
                Col24 color;
                picture->getPixel({x, y}, color);
                EXPECT_EQ(color, Col24(uint8_t(200 + x), uint8_t(100 + y), uint8_t(10 * x + y))) << x << "," << y;
            }
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(BmpReaderTest, BitsOffsetSkipsForwardAndColourTablesAreRead)
{
    BmpLayout gap;
    gap.bitsOffset = 80;
    auto picture = readLayout(gap);
    ASSERT_TRUE(picture);
    Col24 color;
    picture->getPixel({1, 1}, color);
    EXPECT_EQ(color, Col24(201, 101, 11));

    BmpLayout behind;   // an offset inside the headers is ignored
    behind.bitsOffset = 20;
    ASSERT_TRUE(readLayout(behind));

    BmpLayout withTable;
    withTable.colorsUsed = 5;
    picture = readLayout(withTable);
    ASSERT_TRUE(picture);
    picture->getPixel({2, 0}, color);
    EXPECT_EQ(color, Col24(202, 100, 20));
}

TEST(BmpReaderTest, MissingFilesGiveNothingAndNoMessage)
{
    testing::FatalLogCapture log;
    EXPECT_EQ(readBmpPicture((testing::scratchFolder() + "/no-such.bmp").c_str(), ConcretePictureFactory::shared()), nullptr);
    EXPECT_EQ(readBmpPicture("", ConcretePictureFactory::shared()), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST(BmpReaderTest, BadFilesAreLoggedAndGiveNoPicture)
{
    struct Case {
        const char* what;
        BmpLayout layout;
        std::vector<std::string> log;   // empty: no picture and nothing logged
    };
    auto layout = [](auto change) {
        BmpLayout s;
        change(s);
        return s;
    };
    // One line naming the file, with the cause; a file that ends early says so.
    const std::string shown = testing::scratchFolder() + "/bad.bmp";
    auto bad = [&](const char* cause) { return std::vector<std::string>{"Cannot read the picture file " + shown + ": " + cause}; };
    auto cut = [&](const char* cause) { return bad((std::string(cause) + ", the file is cut short").c_str()); };
    const Case cases[] = {
        {"empty file", layout([](BmpLayout& s) { s.cutAt = 0; }), cut("Can't read header")},
        {"short file header", layout([](BmpLayout& s) { s.cutAt = 13; }), cut("Can't read header")},
        {"not BM", layout([](BmpLayout& s) { s.type = 0x4142; }), bad("Not a Windows 3.x or PM 1.x bitmap file")},
        {"no info size", layout([](BmpLayout& s) { s.cutAt = 16; }), cut("Not a Windows 3.x or PM 1.x bitmap file")},
        {"info size 64", layout([](BmpLayout& s) { s.infoSize = 64; }), bad("Not a Windows 3.x or PM 1.x bitmap file")},
        {"short core header", layout([](BmpLayout& s) { s.infoSize = 12; s.cutAt = 22; }), cut("Invalid PM 1.x DIB Header")},
        {"short info header", layout([](BmpLayout& s) { s.cutAt = 40; }), cut("Invalid Win 3.x DIB Header")},
        {"two planes", layout([](BmpLayout& s) { s.planes = 2; }), bad("Invalid number of planes in DIB")},
        {"negative height", layout([](BmpLayout& s) { s.height = -2; }), bad("Not enough memory")},
        {"negative width", layout([](BmpLayout& s) { s.width = -3; }), bad("Not enough memory")},
        {"image of 4 GB", layout([](BmpLayout& s) { s.width = 0x7FFFFFF; s.height = 40000; s.imageBytes = 0; }), bad("Not enough memory")},
        // Products of the header's fields that once overflowed before they were checked.
        {"negative height times a huge row", layout([](BmpLayout& s) { s.width = 2000000000; s.bitCount = 200; s.height = -721420288; s.cutAt = 54; }), bad("Not enough memory")},
        {"row of 8 GB times 2^31 rows", layout([](BmpLayout& s) { s.width = 0x7FFFFFFF; s.bitCount = 32; s.height = 0x7FFFFFFF; s.imageBytes = 0; s.cutAt = 54; }), bad("Not enough memory")},
        {"widest row of the deepest pixels", layout([](BmpLayout& s) { s.width = 0x7FFFFFFF; s.bitCount = 0xFFFF; s.height = 1; s.imageBytes = 0; s.cutAt = 54; }), bad("Not enough memory")},
        {"colour table of 16 GB", layout([](BmpLayout& s) { s.colorsUsed = 0xFFFFFFFF; s.cutAt = 54; }), bad("Not enough memory")},
        {"masks cut", layout([](BmpLayout& s) { s.compression = 3; s.cutAt = 60; }), cut("Could not read DIB color mask")},
        {"colour table cut", layout([](BmpLayout& s) { s.bitCount = 8; s.cutAt = 54 + 100; }), cut("Could not read DIB color table")},
        {"8-bit bits cut", layout([](BmpLayout& s) { s.bitCount = 8; s.cutAt = 54 + 1024 + 3; }), cut("Could not read DIB bits")},
        {"8-bit offset beyond the file", layout([](BmpLayout& s) { s.bitCount = 8; s.bitsOffset = 1 << 30; s.cutAt = 54 + 1024; }), cut("Could not read DIB bits")},
        {"8 bits", layout([](BmpLayout& s) { s.bitCount = 8; }), {}},
        {"32 bits", layout([](BmpLayout& s) { s.bitCount = 32; }), {}},
        {"1 bit", layout([](BmpLayout& s) { s.bitCount = 1; }), {}},
        {"run-length 24 bits", layout([](BmpLayout& s) { s.compression = 1; }), {}},
        {"wider than 16 bits", layout([](BmpLayout& s) { s.width = 40000; s.height = 1; }), {}},
    };
    for (const Case& c : cases) {
        testing::FatalLogCapture log;
        EXPECT_EQ(readLayout(c.layout, "bad.bmp"), nullptr) << c.what;
        EXPECT_EQ(log.lines(), c.log) << c.what;
    }
}

// A 24-bit file whose table or pixels end early still gives a picture of the header's size: the
// rows it holds are the lowest rows (the file is bottom-up), whole pixels of a row cut in the
// middle are kept, and the rest is black.
TEST(BmpReaderTest, TwentyFourBitFilesCutShortKeepTheirRowsAndTheRestIsBlack)
{
    struct Case {
        const char* what;
        BmpLayout layout;
        int64_t pixelBytes;   // the bytes of pixels the file holds
        const char* logged;
    };
    auto layout = [](auto change) {
        BmpLayout s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"bits cut in the second row", layout([](BmpLayout& s) { s.cutAt = 54 + 18; }), 18, "Could not read DIB bits"},
        {"two of five rows", layout([](BmpLayout& s) { s.width = 2; s.height = 5; s.cutAt = 54 + 2 * 8; }), 16,
         "Could not read DIB bits"},
        {"no pixels", layout([](BmpLayout& s) { s.cutAt = 54; }), 0, "Could not read DIB bits"},
        {"offset beyond the file", layout([](BmpLayout& s) { s.bitsOffset = 1 << 30; s.cutAt = 60; }), 0, "Could not read DIB bits"},
        {"colour table cut", layout([](BmpLayout& s) { s.colorsUsed = 3; s.cutAt = 54 + 5; }), 0, "Could not read DIB color table"},
        {"PM 1.x header, bits cut", layout([](BmpLayout& s) { s.infoSize = 12; s.cutAt = 26 + 12; }), 12, "Could not read DIB bits"},
        {"a wide picture from a few bytes", layout([](BmpLayout& s) { s.width = 2000; s.height = 1000; s.imageBytes = 9; }), 9,
         "Could not read DIB bits"},
    };
    for (const Case& c : cases) {
        testing::FatalLogCapture log;
        auto picture = readLayout(c.layout, "cut.bmp");
        ASSERT_TRUE(picture) << c.what;
        ASSERT_EQ(picture->getDims(), (Dims{int16_t(c.layout.width), int16_t(c.layout.height)})) << c.what;
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Cannot read the picture file " + testing::scratchFolder() + "/cut.bmp: "
                                                         + c.logged + ", the file is cut short"}))
            << c.what;
        const int64_t stride = (int64_t(c.layout.width) * 3 + 3) & ~3;
        // Every pixel of the small files; the first rows, the last pixel and a sample of the wide one.
        const int16_t rows = int16_t(std::min<int32_t>(c.layout.height, 8));
        for (int16_t y = 0; y < c.layout.height; y = int16_t(y < rows ? y + 1 : y + 97))
            for (int16_t x = 0; x < c.layout.width; x = int16_t(c.layout.width <= 8 || x < 8 ? x + 1 : x + 61)) {
                const bool held = y * stride + 3 * x + 3 <= c.pixelBytes;
                Col24 color;
                picture->getPixel({x, y}, color);
                EXPECT_EQ(color, held ? Col24(uint8_t(200 + x), uint8_t(100 + y), uint8_t(10 * x + y)) : Col24(0, 0, 0))
                    << c.what << " " << x << "," << y;
            }
        Col24 last;
        picture->getPixel({int16_t(c.layout.width - 1), int16_t(c.layout.height - 1)}, last);
        EXPECT_EQ(last, Col24(0, 0, 0)) << c.what;
    }
}

} // namespace
} // namespace vn

namespace vn {
namespace {

TEST(BmpReaderTest, PictureTokensReadTheirFilesThroughThisReader)
{
    const std::string path = testing::scratchFolder() + "/token.bmp";
    testing::writeFile(path, bitmapFile(BmpLayout{}));
    Ref<ColorPicVarTk> token = makeObj<ColorPicVarTk>();
    ASSERT_TRUE(token->setText(path.c_str()));
    EXPECT_EQ(token->getSize(), (Dims{3, 2}));
    Col24 color;
    token->getPixel({2, 1}, color);
    EXPECT_EQ(color, Col24(202, 101, 21));
    Col24 untouched(1, 2, 3);
    token->getPixel({3, 0}, untouched);
    EXPECT_EQ(untouched, Col24(1, 2, 3)) << "outside the picture the colour is left alone";
}

} // namespace
} // namespace vn

namespace vn {
namespace {

TEST(BmpReaderTest, LoadPictureFileReadsRelativeToTheBasePath)
{
    const std::string folder = testing::scratchFolder() + "/base";
    std::filesystem::create_directories(folder);
    testing::writeFile(folder + "/seen.bmp", bitmapFile(BmpLayout{}));
    const Str previous = getVandrel()->getBasePath();
    getVandrel()->setBasePath(folder.c_str());
    std::unique_ptr<Picture24> picture(loadPictureFile("seen.bmp"));
    std::unique_ptr<Picture24> missing(loadPictureFile("unseen.bmp"));
    getVandrel()->setBasePath(previous);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getDims(), (Dims{3, 2}));
    EXPECT_FALSE(missing);
}

} // namespace
} // namespace vn

namespace vn {
namespace {

// A picture file cut short is one line naming the file as the host shows it: one separator
// throughout, whatever form the engine was given, also in a folder whose name the code page
// lacks (its character in the form that maps back to it).
TEST(BmpReaderTest, AFileCutShortIsOneLineNamingTheFile)
{
    const std::string folder = testing::scratchFolder() + "/\xce\xa9mega";
    std::filesystem::create_directories(folder);
    BmpLayout cut;
    cut.cutAt = 54 + 7;
    testing::writeFile(folder + "/cut.bmp", bitmapFile(cut));
    testing::FatalLogCapture log;
    std::unique_ptr<Picture24> picture(
        readBmpPicture(plat::platformPathFromHost(folder + "/cut.bmp").c_str(), ConcretePictureFactory::shared()));
    ASSERT_TRUE(picture) << "the file was found and read";
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Cannot read the picture file " + testing::scratchFolder()
                                                     + "/{U+03A9}mega/cut.bmp: Could not read DIB bits, the file is cut short"}));
}

// A whole file whose read the program's end stops is not said to be cut short: the line gives
// the program's end as the reason.
TEST(BmpReaderTest, AReadThatTheProgramsEndStopsIsNotTakenForACutFile)
{
    const std::string path = testing::scratchFolder() + "/whole.bmp";
    testing::writeFile(path, bitmapFile(BmpLayout{}));
    testing::FatalLogCapture log;
    plat::endWaits();
    std::unique_ptr<Picture24> picture(readBmpPicture(path.c_str(), ConcretePictureFactory::shared()));
    plat::resumeWaitsForTesting();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Cannot read the picture file " + path + ": the program is ending"});
}

} // namespace
} // namespace vn
