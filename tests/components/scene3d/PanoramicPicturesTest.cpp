// The panoramic picture reader, null maker and holder, the attitude maker and the debug log.
#include "PanoramicTestSupport.h"

#include "components/ScratchFolder.h"
#include "components/scene3d/DebugLog.h"
#include "engine3d/Limits.h"
#include "engine3d/render/panorama/DirCube.h"
#include "engine3d/render/panorama/TileCodec.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace scene3d_test;

class PanoramicFiles : public component_test::ScratchFolder {
protected:
    std::vector<Ref<Token>> read(std::initializer_list<const char*> names)
    {
        GenericNetwork network;
        Ref<Processor> reader = network.add("PanPicReader");
        Ref<TokenProbe> out = network.watch(reader, "val");
        for (const char* each : names)
            network.inject(reader, "fileName", text(each));
        return out->tokens;
    }
};

// A panoramic tile file of edge 16 whose tiles are all of one colour.
std::string tileFile(uint8_t blue, uint8_t green, uint8_t red)
{
    const int16_t window[2] = {320, 240};
    e3d::DirCube cube(16, 180.0f, window);
    struct Paint final : e3d::DCFVisitor {
        uint8_t bgr[3];
        void visit(e3d::DirCube&, e3d::LeafDCFNode& leaf) override
        {
            for (int i = 0; i < e3d::kTileBytes; ++i)
                leaf.texels[i] = bgr[i % 3];
        }
    } paint;
    paint.bgr[0] = blue;
    paint.bgr[1] = green;
    paint.bgr[2] = red;
    cube.forEachTile(paint);
    std::ostringstream out;
    cube.save(1.0f, out);
    return out.str();
}

e3d::DirCube* engineStoreIn(Token* token) { return dynamic_cast<e3d::DirCube*>(storeIn(token)); }

TEST_F(PanoramicFiles, AMissingFileGivesNoTokenAndAReadableOneATokenOfItsStore)
{
    vn::testing::FatalLogCapture log;
    writeBytes(host("d/sky.dcb"), tileFile(0, 0, 0));
    std::vector<Ref<Token>> tokens = read({"D:\\missing.dcb", "D:\\sky.dcb", "D:\\sky.dcb"});
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"PanPicReader : cannot open " + host("d/missing.dcb").string()
                                                    + ": No such file or directory"});
    for (const Ref<Token>& token : tokens)
        EXPECT_STREQ(token->getType()->name(), "PanPicTk");
    auto* first = dynamic_cast<PanPicToken*>(tokens[0].get());
    auto* second = dynamic_cast<PanPicToken*>(tokens[1].get());
    EXPECT_NE(first->getDirCubeRef().get(), second->getDirCubeRef().get()) << "each read its own store";
    EXPECT_NE(storeIn(first), storeIn(second));
    e3d::DirCube* store = engineStoreIn(first);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->edge(), 16);
    EXPECT_EQ(store->tileCount(), 6);
    EXPECT_EQ(store->projectionFactor(), 180.0f);
}

TEST_F(PanoramicFiles, AnEmptyFileOrAnotherFileStillGivesATokenOfAnEmptyStore)
{
    vn::testing::FatalLogCapture log;
    writeBytes(host("d/empty.dcb"), "");
    writeBytes(host("d/other.dcb"), std::string(100, 'x'));   // a short one would be a store of edge 0
    std::vector<Ref<Token>> tokens = read({"D:\\empty.dcb", "D:\\other.dcb"});
    ASSERT_EQ(tokens.size(), 2u);
    for (const Ref<Token>& token : tokens) {
        e3d::DirCube* store = engineStoreIn(token.get());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->tileCount(), 0);
    }
    EXPECT_EQ(log.lines().size(), 1u) << "the other file is refused, the empty one is a store of edge 0";
}

// Given a pipe nobody writes, a link to a device (/dev/zero), a folder or a file larger than the
// format's largest, the reader answers at once with no token and says why, once for the two
// reads of each: never waited for, never read without end.
TEST_F(PanoramicFiles, APipeADeviceAFolderOrAFileTooLargeGivesNoTokenAndItsReasonOnce)
{
    vn::testing::FatalLogCapture log;
    ASSERT_EQ(::mkfifo(host("d/pipe.dcb").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", host("d/zero.dcb"));
    std::filesystem::create_directory(host("d/folder.dcb"));
    writeBytes(host("d/large.dcb"), tileFile(0, 0, 0));
    std::filesystem::resize_file(host("d/large.dcb"), e3d::kMaxPanoramicFileBytes + 1);   // sparse
    EXPECT_TRUE(read({"D:\\pipe.dcb", "D:\\zero.dcb", "D:\\folder.dcb", "D:\\large.dcb", "D:\\pipe.dcb",
                      "D:\\zero.dcb", "D:\\large.dcb"})
                    .empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "PanPicReader : cannot open " + host("d/pipe.dcb").string() + ": no program writes the pipe",
                               "PanPicReader : cannot open " + host("d/zero.dcb").string() + ": not a regular file (a device)",
                               "PanPicReader : cannot open " + host("d/folder.dcb").string() + ": Is a directory",
                               "PanPicReader : cannot open " + host("d/large.dcb").string() + ": larger than "
                                   + std::to_string(e3d::kMaxPanoramicFileBytes) + " bytes",
                           }));
}

TEST_F(PanoramicFiles, TheDisplayShowsTheStoreOfAFile)
{
    writeBytes(host("d/sky.dcb"), tileFile(40, 90, 20));
    std::vector<Ref<Token>> tokens = read({"D:\\sky.dcb"});
    ASSERT_EQ(tokens.size(), 1u);
    WinPicture24 picture(Dims{120, 90});
    const float attitude[3] = {0.3f, 0.2f, 0.1f};
    storeIn(tokens[0].get())->drawView(attitude, 6.0f, 2, picture);   // about one texel a pixel
    Col24 colour;
    picture.getPixel(Point16{60, 45}, colour);
    // Flat tiles at quality 1 lose at most the rounding of their DC coefficients.
    EXPECT_NEAR(colour.red, 20, 2);
    EXPECT_NEAR(colour.green, 90, 2);
    EXPECT_NEAR(colour.blue, 40, 2);
}

TEST(NullPanPicMaker, EachSignalANewNullPicture)
{
    GenericNetwork network;
    Ref<Processor> maker = network.add("NullPanPicMaker");
    Ref<TokenProbe> out = network.watch(maker, "panPic");
    network.link();
    network.inject(maker, "send", signal());
    network.inject(maker, "send", signal());
    ASSERT_EQ(out->count(), 2u);
    EXPECT_NE(out->at(0), out->at(1));
    for (Token* token : {out->at(0), out->at(1)})
        EXPECT_STREQ(token->getType()->name(), "NullPanPic");
}

TEST(PanPicHolder, HoldsAnyPanoramicPictureToken)
{
    StoreCounts counts;
    GenericNetwork network;
    Ref<Processor> holder = network.add("PanPicHolder");
    Ref<TokenProbe> out = network.watch(holder, "val");
    Ref<Token> null = makeObj<NullPanPic>();
    Ref<Token> real = makeObj<PanPicTk>(makeObj<DirCubeRef>(new PlainStore(counts, Col24(1, 2, 3))));
    network.inject(holder, "set", null);
    network.inject(holder, "set", real);
    ASSERT_EQ(out->count(), 2u);
    EXPECT_EQ(out->at(0), null.get());
    EXPECT_EQ(out->at(1), real.get());
}

// --- attitude maker ----------------------------------------------------------------------------

TEST(AttitudeMaker, EmitsOnlyWhenAComponentChanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    GenericNetwork network;
    Ref<Processor> maker = network.add("AttitudeMaker");
    Ref<TokenProbe> out = network.watch(maker, "attitude");
    network.link();
    EXPECT_EQ(out->count(), 0u) << "no default tokens";
    struct Step {
        const char* input;
        float value;
        const char* emitted;   // null: nothing
    } steps[] = {
        {"azimuth", 1.5f, "1.5,0,0"}, {"azimuth", 1.5f, nullptr}, {"elevation", 0, nullptr},
        {"tilt", -2, "1.5,0,-2"},     {"azimuth", nan, nullptr},  {"elevation", 0.25f, "1.5,0.25,-2"},
    };
    for (const Step& step : steps) {
        const size_t before = out->count();
        network.inject(maker, step.input, real(step.value));
        if (step.emitted) {
            ASSERT_EQ(out->count(), before + 1) << step.input << " " << step.value;
            EXPECT_EQ(valueText(out->last()), step.emitted);
            EXPECT_STREQ(out->last()->getType()->name(), "AttitudeTk");
        } else {
            EXPECT_EQ(out->count(), before) << step.input << " " << step.value;
        }
    }
}

// --- debug log ---------------------------------------------------------------------------------

class DebugLogs : public ::testing::Test {
protected:
    void SetUp() override { forgetDirCubeChrono(); }
    void TearDown() override { forgetDirCubeChrono(); }
};

TEST_F(DebugLogs, NothingBeforeAClearThenZeroSharedByEveryLog)
{
    GenericNetwork network;
    Ref<Processor> first = network.add("DebugLog");
    Ref<Processor> second = network.add("DebugLog");
    Ref<TokenProbe> firstTime = network.watch(first, "time");
    Ref<TokenProbe> secondTime = network.watch(second, "time");
    network.inject(first, "dump", signal());
    EXPECT_EQ(firstTime->count(), 0u);
    network.inject(second, "clear", signal());
    ASSERT_NE(dirCubeChrono(), nullptr);
    EXPECT_STREQ(dirCubeChrono()->name(), "DirCube");
    network.inject(first, "dump", signal());
    EXPECT_EQ(valueTexts(*firstTime), std::vector<std::string>{"0"});

    // A clear at either replaces the one stopwatch.
    plat::TestClock::enable(0);
    dirCubeChrono()->start();
    plat::TestClock::advance(25);
    dirCubeChrono()->stop();
    plat::TestClock::disable();
    network.inject(second, "dump", signal());
    network.inject(first, "clear", signal());
    network.inject(second, "dump", signal());
    EXPECT_EQ(valueTexts(*secondTime), (std::vector<std::string>{"25", "0"}));
}

} // namespace
