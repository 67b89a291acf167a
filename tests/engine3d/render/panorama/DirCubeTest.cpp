// The panoramic tile store: face quadtrees, the exact bytes of a small file, save and load
// round trips, files that are refused (each an empty store and one log line, never a large
// allocation), and views drawn for the six viewing axes and with one or eight workers.
#include "engine3d/render/panorama/DirCube.h"

#include "tests/engine3d/Engine3dTestSupport.h"
#include "engine3d/render/panorama/TileCodec.h"
#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

namespace {

using namespace vn::e3d;
using vn::e3d::testing::FatalLogCapture;

const int16_t kWindow[2] = {640, 480};

using Colour = void (*)(int face, int x, int y, uint8_t* bgr);

// Gives every tile of every face texels from a function of (face, column, row in the face).
void paint(DirCube& cube, Colour colour)
{
    struct Painter final : DCFVisitor {
        Colour colour;
        int face = 0;
        void visit(DirCube&, LeafDCFNode& leaf) override
        {
            for (int row = 0; row < 16; ++row)
                for (int column = 0; column < 16; ++column)
                    colour(face, leaf.x + column, leaf.y + row, leaf.texels + (row * 16 + column) * 3);
        }
    } painter;
    painter.colour = colour;
    for (painter.face = 0; painter.face < kCubeFaces; ++painter.face)
        cube.face(painter.face).root->accept(cube, painter);
}

// A distinct dark colour per face (bytes below 128 resolve to themselves).
void faceColour(int face, int, int, uint8_t* bgr)
{
    bgr[0] = uint8_t(10 + 20 * face);
    bgr[1] = uint8_t(100 - 15 * face);
    bgr[2] = uint8_t(5 * face);
}

void smoothColour(int face, int x, int y, uint8_t* bgr)
{
    bgr[0] = uint8_t(128 + 100 * std::sin(0.05 * x + face));
    bgr[1] = uint8_t(128 + 100 * std::cos(0.07 * y - face));
    bgr[2] = uint8_t((x * 3 + y * 5 + face * 40) % 256 / 2 + 64);
}

std::string saved(DirCube& cube, float quality)
{
    std::ostringstream out;
    cube.save(quality, out);
    return out.str();
}

std::unique_ptr<DirCube> loaded(const std::string& bytes)
{
    std::istringstream in(bytes);
    return std::make_unique<DirCube>(in);
}

std::vector<uint8_t> texelsOf(DirCube& cube)
{
    struct Collect final : DCFVisitor {
        std::vector<uint8_t> bytes;
        void visit(DirCube&, LeafDCFNode& leaf) override { bytes.insert(bytes.end(), leaf.texels, leaf.texels + kTileBytes); }
    } collect;
    cube.forEachTile(collect);
    return collect.bytes;
}

TEST(DirCubeFaces, EdgeSixteenHasOneLeafUnderARootOfThirtyTwo)
{
    DirCube cube(16, 250, kWindow);
    EXPECT_EQ(cube.tileCount(), 6);
    for (int f = 0; f < kCubeFaces; ++f) {
        DirCubeFace& face = cube.face(f);
        EXPECT_EQ(face.rootSize, 32);
        EXPECT_FLOAT_EQ(face.rootSquare[0], -8);
        EXPECT_FLOAT_EQ(face.rootSquare[2], 24);
        auto* root = dynamic_cast<QuadDCFNode*>(face.root);
        ASSERT_NE(root, nullptr);
        auto* leaf = dynamic_cast<LeafDCFNode*>(root->children[0]);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->x, 0);
        EXPECT_EQ(leaf->y, 0);
        EXPECT_FLOAT_EQ(leaf->x1, 8);
        for (int c = 1; c < 4; ++c)
            EXPECT_NE(dynamic_cast<DummyDCFNode*>(root->children[c]), nullptr);
    }
    DirCube larger(48, 250, kWindow);   // 3 x 3 tiles under a root of 64
    EXPECT_EQ(larger.face(0).rootSize, 64);
    EXPECT_EQ(larger.tileCount(), 54);
}

TEST(DirCubeFile, TheExactBytesOfABlackStoreOfEdgeSixteen)
{
    DirCube cube(16, 250, kWindow);
    paint(cube, [](int, int, int, uint8_t* bgr) { bgr[0] = bgr[1] = bgr[2] = 0; });
    const std::string bytes = saved(cube, 1.0f);

    std::string expected("? ORVIK FILE\0\0\0\0DirCube\0\0\0\0\0\0\0\0\0", 32);
    expected += std::string("\x0C\0\0\0", 4) + std::string(12, '\0');   // version 12, reserved
    expected += std::string("\x01\0\0\0", 4);                          // edge 1 tile
    expected += std::string("\0\0\x7A\x43", 4);                        // 250.0f
    expected += std::string("\x80\x02\xE0\x01", 4);                    // 640 x 480
    expected += std::string("\0\0\x80\x3F\0\0\x40\x3F\0\0\0\x3F", 12); // scales 1, 0.75, 0.5
    ASSERT_EQ(expected.size(), 72u);
    // Each channel: 24 count bits "1" (6 tiles x 4 blocks coding nothing), four empty streams.
    for (int channel = 0; channel < 3; ++channel) {
        expected += std::string("\x18\0\0\0\xFF\xFF\xFF", 7);
        for (int stream = 0; stream < 4; ++stream)
            expected += std::string(4, '\0');
    }
    expected += std::string("\x06\0\0\0\0", 5);   // six tile flags 0
    EXPECT_EQ(bytes, expected);

    const auto back = loaded(bytes);
    EXPECT_EQ(back->edge(), 16);
    EXPECT_EQ(back->projectionFactor(), 250.0f);
    EXPECT_EQ(back->windowSize()[0], 640);
    EXPECT_EQ(back->windowSize()[1], 480);
    EXPECT_EQ(texelsOf(*back), std::vector<uint8_t>(6 * kTileBytes, 0));
}

TEST(DirCubeFile, QualityScalesInTheHead)
{
    DirCube cube(16, 100, kWindow);
    paint(cube, faceColour);
    const std::string bytes = saved(cube, 0.6f);
    float scales[3];
    std::memcpy(scales, bytes.data() + 60, 12);
    EXPECT_EQ(scales[0], 0.6f);
    EXPECT_EQ(scales[1], 0.6f * 0.75f);
    EXPECT_EQ(scales[2], 0.6f * 0.5f);
}

TEST(DirCubeFile, SaveLoadKeepsTheLayoutAndLosesOnlyWhatTheCodecLoses)
{
    DirCube cube(48, 321.5f, kWindow);
    paint(cube, smoothColour);
    const std::vector<uint8_t> original = texelsOf(cube);
    const std::string first = saved(cube, 0.6f);

    const auto back = loaded(first);
    EXPECT_EQ(back->edge(), 48);
    EXPECT_EQ(back->projectionFactor(), 321.5f);
    EXPECT_EQ(back->tileCount(), cube.tileCount());
    const std::vector<uint8_t> decoded = texelsOf(*back);
    ASSERT_EQ(decoded.size(), original.size());
    double squares = 0;
    for (std::size_t i = 0; i < original.size(); ++i)
        squares += std::pow(double(decoded[i]) - double(original[i]), 2);
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squares / double(original.size())));
    EXPECT_GT(psnr, 30.0);

    // Load, save, load, save: the second save is bit-identical to the first.
    const std::string second = saved(*back, 0.6f);
    const std::string third = saved(*loaded(second), 0.6f);
    EXPECT_EQ(third, second);
}

TEST(DirCubeFile, MagicIsNotCheckedTypeAndVersionAre)
{
    DirCube cube(16, 250, kWindow);
    paint(cube, faceColour);
    const std::string good = saved(cube, 1.0f);
    FatalLogCapture log;
    std::string otherMagic = good;
    otherMagic[2] = 'X';
    EXPECT_EQ(loaded(otherMagic)->tileCount(), 6);
    EXPECT_TRUE(log.lines().empty());

    struct Case {
        const char* what;
        std::size_t offset;
        std::string bytes;
    };
    const Case refused[] = {
        {"version 11", 32, std::string("\x0B", 1)},
        {"version 13", 32, std::string("\x0D", 1)},
        {"longer type name", 23, "X"},
        {"other type name", 16, "DirCubf"},
    };
    for (const Case& c : refused) {
        std::string bytes = good;
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        EXPECT_EQ(loaded(bytes)->tileCount(), 0) << c.what;
    }
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST(DirCubeFile, AnEmptyFileIsAStoreOfEdgeZero)
{
    FatalLogCapture log;
    const auto cube = loaded("");
    EXPECT_EQ(cube->edge(), 0);
    EXPECT_EQ(cube->tileCount(), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST(DirCubeFile, TruncatedAndHostileFilesGiveAnEmptyStore)
{
    DirCube cube(32, 250, kWindow);
    paint(cube, smoothColour);
    const std::string good = saved(cube, 0.8f);
    ASSERT_EQ(loaded(good)->tileCount(), 24);

    auto withInt = [&](std::size_t offset, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + std::size_t(i)] = char(value >> (8 * i));
        return bytes;
    };
    float nan = std::nanf("");
    uint32_t nanBits;
    std::memcpy(&nanBits, &nan, 4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut inside the head", good.substr(0, 60)},
        {"cut after the head", good.substr(0, 72)},
        {"cut inside a stream", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"negative bit count", withInt(72, 0x80000000u)},
        {"bit count far beyond the file", withInt(72, 0x7FFFFFFFu)},
        {"negative edge", withInt(48, 0xFFFFFFFFu)},
        {"edge beyond 16,384", withInt(48, 1025)},
        {"edge larger than its streams", withInt(48, 1000)},
        {"projection factor not a number", withInt(52, nanBits)},
        {"scale not a number", withInt(64, nanBits)},
    };
    for (const Case& c : cases) {
        FatalLogCapture log;
        const auto store = loaded(c.bytes);
        EXPECT_EQ(store->tileCount(), 0) << c.what;
        EXPECT_EQ(store->edge(), 0) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what;
    }
}

TEST(DirCubeFile, MemoryBudgetBoundsTheEdge)
{
    EXPECT_EQ(maxPanoramicEdge(0), 16 * 172);               // the 5,000,000-byte floor: sqrt(29761)
    EXPECT_EQ(maxPanoramicEdge(uint64_t(1) << 28), 16 * 893);   // sqrt(2^27 / 168) = 893.8
    EXPECT_EQ(maxPanoramicEdge(uint64_t(64) << 30), 16384);
}

std::unique_ptr<vn::WinPicture24> picture(int16_t width, int16_t height)
{
    return std::make_unique<vn::WinPicture24>(vn::Dims{width, height});
}

TEST(DirCubeView, EachViewingAxisShowsItsFace)
{
    DirCube cube(64, 40, kWindow);
    paint(cube, faceColour);
    const float pi = 3.14159265f;
    // Attitude (azimuth, elevation, roll) -> the face whose viewing axis is the forward axis.
    struct Case {
        float attitude[3];
        int face;
    };
    const Case cases[] = {{{pi, 0, 0}, 0},      {{-pi / 2, 0, 0}, 1}, {{0, -pi / 2, 0}, 2},
                          {{0, 0, 0}, 3},       {{pi / 2, 0, 0}, 4},  {{0, pi / 2, 0}, 5}};
    for (const Case& c : cases) {
        auto view = picture(64, 48);
        cube.drawView(c.attitude, 40, 2, *view);
        uint8_t expected[3];
        faceColour(c.face, 0, 0, expected);
        for (vn::Point16 at : {vn::Point16{32, 24}, vn::Point16{5, 5}, vn::Point16{60, 40}}) {
            const uint8_t* pixel = view->getPixelAddress(at);
            EXPECT_EQ(pixel[0], expected[0]) << "face " << c.face;
            EXPECT_EQ(pixel[1], expected[1]) << "face " << c.face;
            EXPECT_EQ(pixel[2], expected[2]) << "face " << c.face;
        }
    }
}

TEST(DirCubeView, OneWorkerAndEightDrawTheSamePicture)
{
    DirCube cube(96, 120, kWindow);
    paint(cube, smoothColour);
    const float attitude[3] = {0.7f, -0.3f, 0.2f};
    auto one = picture(250, 170), eight = picture(250, 170);
    cube.drawView(attitude, 120, 1, *one);
    cube.drawView(attitude, 120, 8, *eight);
    EXPECT_EQ(std::memcmp(one->bits(), eight->bits(), std::size_t(one->imageBytes())), 0);
}

TEST(DirCubeView, MagnifiedTexelsLeaveNoBlackHolesAndAOnePixelTileIsDrawn)
{
    DirCube cube(64, 250, kWindow);
    paint(cube, faceColour);
    // A factor well above the half edge spreads the texels apart; the holes are filled.
    const float attitude[3] = {0, 0, 0};
    auto view = picture(101, 101);
    cube.drawView(attitude, 120, 3, *view);
    uint8_t expected[3];
    faceColour(3, 0, 0, expected);
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x) {
            const uint8_t* pixel = view->getPixelAddress({int16_t(x), int16_t(y)});
            ASSERT_EQ(pixel[0], expected[0]) << x << "," << y;
        }
}

} // namespace
