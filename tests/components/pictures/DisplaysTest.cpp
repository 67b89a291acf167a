// The picture displays headless and the colour picture reader on bitmap files: pictures at the
// pane's top-left with row 0 lowest on white, grey levels, buffers re-made only for a new size,
// a display of a small network dumped to a bitmap file and compared byte for byte with its
// reference (VN_UPDATE_REFERENCE=1 writes the references anew), and the reader on every kind of
// file, the malformed ones with their fatal-log lines.
#include "PicturesTestSupport.h"

#include "components/widgets/gauges/GaugesTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PicDisplay.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

namespace {

using namespace pictures_test;

const plat::Pixel kWhite = plat::rgbPixel(255, 255, 255);

plat::Pixel pixelOf(const Col24& color) { return plat::rgbPixel(color.red, color.green, color.blue); }

void put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A bitmap file as the test describes it; by default a well-formed 24-bit one whose pixel
// (x, y) is pixelAt(x, y) of a gradient (or what pixel gives).
struct BitmapFile {
    int32_t width = 3;
    int32_t height = 2;
    uint16_t bitCount = 24;
    uint32_t infoSize = 40;
    uint16_t planes = 1;
    uint32_t compression = 0;
    uint32_t colors = 0;         // colour table entries written
    int64_t offset = -1;         // -1: right after the headers, masks and table
    int64_t gap = 0;             // bytes written between the table and the pixels
    int64_t cutTo = -1;          // the file's length when >= 0
    const char* magic = "BM";
    std::function<Col24(int x, int y)> pixel = pixelAt;

    static Col24 pixelAt(int x, int y) { return Col24(uint8_t(40 * x + 5), uint8_t(60 * y + 7), uint8_t(x + 9 * y + 1)); }

    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out;
        out.push_back(uint8_t(magic[0]));
        out.push_back(uint8_t(magic[1]));
        put(out, 0, 4);
        put(out, 0, 4);
        const uint32_t tableBytes = colors * (infoSize == 12 ? 3 : 4) + (compression == 3 ? 12 : 0);
        const uint32_t natural = 14 + infoSize + tableBytes + uint32_t(gap);
        put(out, offset >= 0 ? uint32_t(offset) : natural, 4);
        put(out, infoSize, 4);
        if (infoSize == 12) {
            put(out, uint32_t(width), 2);
            put(out, uint32_t(height), 2);
            put(out, planes, 2);
            put(out, bitCount, 2);
        } else {
            put(out, uint32_t(width), 4);
            put(out, uint32_t(height), 4);
            put(out, planes, 2);
            put(out, bitCount, 2);
            put(out, compression, 4);
            for (int i = 0; i < 5; ++i)
                put(out, i == 3 ? colors : 0, 4);
            out.resize(14 + infoSize, 0);
        }
        out.resize(out.size() + tableBytes + size_t(gap), 0x55);
        const int64_t stride = (int64_t(width) * bitCount + 31) / 32 * 4;
        for (int64_t y = 0; y < std::min<int64_t>(height, 64); ++y)
            for (int64_t column = 0; column < std::min<int64_t>(stride, 4096); ++column) {
                const int64_t x = column / 3;
                const Col24 color = pixel(int(x), int(y));
                const uint8_t parts[3] = {color.blue, color.green, color.red};
                out.push_back(bitCount == 24 && x < width ? parts[column % 3] : uint8_t(0));
            }
        if (cutTo >= 0)
            out.resize(size_t(cutTo));
        return out;
    }
};

class DisplaysTest : public gauges_test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        m_oldBase = getVandrel()->getBasePath();
        getVandrel()->setBasePath(Str(vn::testing::scratchFolder().c_str()));
    }
    void TearDown() override
    {
        getVandrel()->setBasePath(m_oldBase);
        WidgetTest::TearDown();
    }
    // A processor without a window.
    Ref<Processor> add(const char* typeName)
    {
        if (!m_network)
            m_network = std::make_unique<component_test::ComponentNetwork>();
        return m_network->add(typeName);
    }
    static void writeBitmap(const char* name, const BitmapFile& file)
    {
        vn::testing::writeFile(vn::testing::scratchFolder() + "/" + name, file.bytes());
    }
    bool allWhite(const Ref<FrameProcessor>& display, int32_t width, int32_t height)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (at(display, x, y) != kWhite)
                    return false;
        return true;
    }
    // The pane's pixels as a 24-bit bitmap file, the lowest pane row first.
    std::vector<uint8_t> dump(const Ref<FrameProcessor>& display, int32_t width, int32_t height)
    {
        BitmapFile file;
        file.width = width;
        file.height = height;
        file.pixel = [&](int x, int y) {
            const plat::Pixel shown = at(display, x, height - 1 - y);
            return Col24(plat::pixelRed(shown), plat::pixelGreen(shown), plat::pixelBlue(shown));
        };
        return file.bytes();
    }
    void expectReference(const std::vector<uint8_t>& dumped, const char* name)
    {
        const std::string path = std::string(VN_SOURCE_DIR) + "/tests/components/pictures/reference/" + name;
        if (std::getenv("VN_UPDATE_REFERENCE")) {
            vn::testing::writeFile(path, dumped);
            GTEST_SKIP() << "reference written: " << path;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<uint8_t> reference{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(dumped == reference) << "compare with " << path;
    }

    Str m_oldBase;
};

TEST_F(DisplaysTest, ColourPictureAtTheTopLeftRowZeroLowest)
{
    Ref<PicDisplay> display = make<PicDisplay>("ColorPicDisplay", 20, 10);
    display->redraw();
    EXPECT_TRUE(allWhite(display, 20, 10)) << "before any token";
    link();
    EXPECT_TRUE(allWhite(display, 20, 10)) << "after the empty default token";
    Ref<TestColorPic> picture = gradientPicture(3, 2);
    inject(display, "picture", token(picture));
    EXPECT_EQ(picture->reads, 6) << "every pixel read once";
    EXPECT_EQ(at(display, 0, 1), pixelOf(picture->at(0, 0))) << "pixel (0, 0) is the lower-left one";
    EXPECT_EQ(at(display, 2, 0), pixelOf(picture->at(2, 1)));
    EXPECT_EQ(at(display, 3, 0), kWhite);
    EXPECT_EQ(at(display, 0, 2), kWhite);
    EXPECT_EQ(at(display, 19, 9), kWhite);
}

TEST_F(DisplaysTest, MonochromeLevelsAsGreys)
{
    Ref<PicDisplay> display = make<PicDisplay>("MonoPicDisplay", 10, 10);
    link();
    EXPECT_TRUE(allWhite(display, 10, 10));
    inject(display, "picture",
           token(monoPicture(4, 1, {0.5f, 1.7f, -0.2f, std::numeric_limits<float>::quiet_NaN()})));
    EXPECT_EQ(at(display, 0, 0), plat::rgbPixel(128, 128, 128));
    EXPECT_EQ(at(display, 1, 0), kWhite);
    EXPECT_EQ(at(display, 2, 0), plat::rgbPixel(0, 0, 0));
    EXPECT_EQ(at(display, 3, 0), plat::rgbPixel(0, 0, 0));
    EXPECT_EQ(at(display, 4, 0), kWhite);
}

TEST_F(DisplaysTest, BufferIsRemadeOnlyForAnotherSize)
{
    for (const char* type : {"ColorPicDisplay", "MonoPicDisplay"}) {
        SCOPED_TRACE(type);
        const bool colour = type[0] == 'C';
        Ref<PicDisplay> display = make<PicDisplay>(type, 120, 90);
        auto picture = [&](int16_t width, int16_t height, uint8_t value) {
            return colour ? token(plainPicture(width, height, Col24(value, value, value)))
                          : token(monoPicture(width, height, std::vector<float>(size_t(width) * height, byteToUnit[value])));
        };
        inject(display, "picture", picture(100, 80, 200));
        WinPicture24* large = display->buffer();
        ASSERT_NE(large, nullptr);
        inject(display, "picture", picture(40, 30, 90));
        WinPicture24* small = display->buffer();
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->getDims(), (Dims{40, 30}));
        EXPECT_EQ(at(display, 39, 29), plat::rgbPixel(90, 90, 90));
        EXPECT_EQ(at(display, 40, 29), kWhite) << "the larger picture is gone";
        inject(display, "picture", picture(40, 30, 10));
        EXPECT_EQ(display->buffer(), small) << "the same size: the buffer is reused";
        EXPECT_EQ(at(display, 0, 0), plat::rgbPixel(10, 10, 10));
        EXPECT_EQ(at(display, 39, 29), plat::rgbPixel(10, 10, 10));
    }
}

TEST_F(DisplaysTest, UnconnectedDisplayShowsTheFileOfItsDefaultPicture)
{
    writeBitmap("display-default.bmp", BitmapFile{});
    Ref<PicDisplay> display = make<PicDisplay>("ColorPicDisplay", 10, 10);
    auto* named = dynamic_cast<ColorPicVarTk*>(display->findInput(Str("picture"))->getDefaultToken().get());
    ASSERT_NE(named, nullptr);
    named->setText(Str("display-default.bmp"));
    link();
    EXPECT_EQ(at(display, 0, 1), pixelOf(BitmapFile::pixelAt(0, 0)));
    EXPECT_EQ(at(display, 2, 0), pixelOf(BitmapFile::pixelAt(2, 1)));
    EXPECT_EQ(at(display, 3, 0), kWhite);
}

// Two small networks shown and dumped: a gradation straight into a colour display, and its red
// level turned negative into a monochrome display.
TEST_F(DisplaysTest, DisplaysOfANetworkMatchTheirReferenceFiles)
{
    Ref<PicDisplay> colour = make<PicDisplay>("ColorPicDisplay", 24, 16);
    Ref<PicDisplay> mono = make<PicDisplay>("MonoPicDisplay", 24, 16);
    plat::moveWindow(mono->getHostWindow(), {40, 10, 64, 26});   // beside the colour display
    pump();
    Ref<Processor> rainbow = add("Rainbow");
    Ref<Processor> split = add("RGBSplitter");
    Ref<Processor> negative = add("NegativePicture");
    connect(rainbow, "pic", colour, "picture");
    connect(rainbow, "pic", split, "colorPic");
    connect(split, "R", negative, "src");
    connect(negative, "dest", mono, "picture");
    inject(rainbow, "fromCol", color(1.0f, 0.8f, 0.0f));
    inject(rainbow, "toCol", color(0.0f, 0.2f, 1.0f));
    inject(rainbow, "direction", real(30.0f));
    inject(rainbow, "size", size(20, 12));
    expectReference(dump(colour, 24, 16), "rainbow-display.bmp");
    expectReference(dump(mono, 24, 16), "negative-red-display.bmp");
}

// --- the colour picture reader ------------------------------------------------------------------

struct ReaderCase {
    const char* name;
    BitmapFile file;
    Dims picture;                     // {-1, -1}: nothing emitted
    std::vector<std::string> logged;  // the fatal-log lines of the read
    int64_t pixelBytes = -1;          // the bytes of pixels the file holds (-1: all); the rest is black
};

const std::vector<std::string> kNoLine;

// The cause of a failed read; the line logged names the file before it.
std::vector<std::string> failed(const char* cause) { return {cause}; }
std::vector<std::string> cutShort(const char* cause) { return {std::string(cause) + ", the file is cut short"}; }

BitmapFile with(std::function<void(BitmapFile&)> change)
{
    BitmapFile file;
    change(file);
    return file;
}

TEST_F(DisplaysTest, ReaderOnEveryKindOfFile)
{
    const Dims none{-1, -1};
    const ReaderCase cases[] = {
        {"rgb24.bmp", BitmapFile{}, {3, 2}, kNoLine},
        {"core24.bmp", with([](BitmapFile& f) { f.infoSize = 12; }), {3, 2}, kNoLine},
        {"width1.bmp", with([](BitmapFile& f) { f.width = 1; f.height = 3; }), {1, 3}, kNoLine},
        {"width2.bmp", with([](BitmapFile& f) { f.width = 2; }), {2, 2}, kNoLine},
        {"width4.bmp", with([](BitmapFile& f) { f.width = 4; }), {4, 2}, kNoLine},
        {"gap.bmp", with([](BitmapFile& f) { f.gap = 6; }), {3, 2}, kNoLine},
        {"offset-inside-headers.bmp", with([](BitmapFile& f) { f.offset = 10; }), {3, 2}, kNoLine},
        {"zero.bmp", with([](BitmapFile& f) { f.width = 0; f.height = 0; }), {0, 0}, kNoLine},
        {"zero-width.bmp", with([](BitmapFile& f) { f.width = 0; f.height = 5; }), {0, 5}, kNoLine},
        {"palette1.bmp", with([](BitmapFile& f) { f.bitCount = 1; f.colors = 2; }), none, kNoLine},
        {"palette4.bmp", with([](BitmapFile& f) { f.bitCount = 4; f.colors = 16; }), none, kNoLine},
        {"palette8.bmp", with([](BitmapFile& f) { f.bitCount = 8; f.colors = 256; }), none, kNoLine},
        {"rgb16.bmp", with([](BitmapFile& f) { f.bitCount = 16; }), none, kNoLine},
        {"rgb32.bmp", with([](BitmapFile& f) { f.bitCount = 32; }), none, kNoLine},
        {"short-file-header.bmp", with([](BitmapFile& f) { f.cutTo = 9; }), none, cutShort("Can't read header")},
        {"not-bm.bmp", with([](BitmapFile& f) { f.magic = "MB"; }), none, failed("Not a Windows 3.x or PM 1.x bitmap file")},
        {"info64.bmp", with([](BitmapFile& f) { f.infoSize = 64; }), none, failed("Not a Windows 3.x or PM 1.x bitmap file")},
        {"short-info.bmp", with([](BitmapFile& f) { f.cutTo = 30; }), none, cutShort("Invalid Win 3.x DIB Header")},
        {"short-core.bmp", with([](BitmapFile& f) { f.infoSize = 12; f.cutTo = 22; }), none, cutShort("Invalid PM 1.x DIB Header")},
        {"planes2.bmp", with([](BitmapFile& f) { f.planes = 2; }), none, failed("Invalid number of planes in DIB")},
        {"short-masks.bmp", with([](BitmapFile& f) { f.compression = 3; f.bitCount = 16; f.cutTo = 60; }), none,
         cutShort("Could not read DIB color mask")},
        {"short-table.bmp", with([](BitmapFile& f) { f.bitCount = 8; f.colors = 256; f.cutTo = 100; }), none,
         cutShort("Could not read DIB color table")},
        // 24-bit files cut short: the rows held (the lowest, bottom-up) and black for the rest.
        {"short-bits.bmp", with([](BitmapFile& f) { f.cutTo = 54 + 15; }), {3, 2}, cutShort("Could not read DIB bits"), 15},
        {"rows-cut.bmp", with([](BitmapFile& f) { f.width = 2; f.height = 4; f.cutTo = 54 + 2 * 8; }), {2, 4},
         cutShort("Could not read DIB bits"), 16},
        {"offset-past-end.bmp", with([](BitmapFile& f) { f.offset = 5000; }), {3, 2}, cutShort("Could not read DIB bits"), 0},
        {"short-table24.bmp", with([](BitmapFile& f) { f.colors = 4; f.cutTo = 54 + 10; }), {3, 2},
         cutShort("Could not read DIB color table"), 0},
        {"huge-sides.bmp", with([](BitmapFile& f) { f.width = 0x7FFFFFFF; f.height = 0x7FFFFFFF; }), none,
         failed("Not enough memory")},
        {"huge-height.bmp", with([](BitmapFile& f) { f.width = 4; f.height = 0x40000000; }), none,
         failed("Not enough memory")},
        {"top-down.bmp", with([](BitmapFile& f) { f.height = -2; }), none, failed("Not enough memory")},
    };
    Ref<Processor> reader = add("ColorPicReader");
    Emissions read;
    read.watch(reader);
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeBitmap(c.name, c.file);
        vn::testing::FatalLogCapture log;
        read.clear();
        inject(reader, "fileName", Ref<Token>(makeObj<TextTk>(Str(c.name)).get()));
        std::vector<std::string> expected;
        for (const std::string& cause : c.logged)
            expected.push_back("Cannot read the picture file " + vn::testing::scratchFolder() + "/" + c.name + ": " + cause);
        EXPECT_EQ(log.lines(), expected);
        if (c.picture.width < 0) {
            EXPECT_EQ(read.count("val"), 0u);
            continue;
        }
        ASSERT_EQ(read.count("val"), 1u);
        Ref<Token> picture = read.last("val");
        EXPECT_EQ(picture->getType()->name(), std::string("PixMapPictureToken"));
        ASSERT_EQ(sizeOf(picture), c.picture);
        const int64_t stride = (int64_t(c.picture.width) * 3 + 3) & ~3;
        for (int16_t y = 0; y < c.picture.height; ++y)
            for (int16_t x = 0; x < c.picture.width; ++x) {
                const bool held = c.pixelBytes < 0 || y * stride + 3 * x + 3 <= c.pixelBytes;
                EXPECT_EQ(pixelAt(picture, x, y), held ? BitmapFile::pixelAt(x, y) : Col24(0, 0, 0)) << x << "," << y;
            }
    }
    // A missing file: nothing and no line.
    vn::testing::FatalLogCapture log;
    read.clear();
    inject(reader, "fileName", Ref<Token>(makeObj<TextTk>(Str("no-such-file.bmp")).get()));
    EXPECT_EQ(read.count("val"), 0u);
    EXPECT_EQ(log.lines(), kNoLine);
}

TEST_F(DisplaysTest, ReadPicturesOwnTheirPixelsAndShowInADisplay)
{
    writeBitmap("shown.bmp", BitmapFile{});
    Ref<Processor> reader = add("ColorPicReader");
    Ref<PicDisplay> display = make<PicDisplay>("ColorPicDisplay", 10, 10);
    Emissions read;
    read.watch(reader);
    inject(reader, "fileName", Ref<Token>(makeObj<TextTk>(Str("shown.bmp")).get()));
    EXPECT_FALSE(reader->findOutput(Str("val"))->getCurrentToken()) << "an event output keeps nothing";
    Ref<Token> picture = read.last("val");
    inject(display, "picture", picture);
    EXPECT_EQ(at(display, 0, 1), pixelOf(BitmapFile::pixelAt(0, 0)));
    // The file changing afterwards leaves the picture as it was read.
    writeBitmap("shown.bmp", with([](BitmapFile& f) { f.width = 1; }));
    EXPECT_EQ(sizeOf(picture), (Dims{3, 2}));
    EXPECT_EQ(pixelAt(picture, 2, 1), BitmapFile::pixelAt(2, 1));
}

} // namespace
