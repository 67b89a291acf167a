// The panoramic picture reader, null maker and holder, the attitude maker and the debug log.
#include "PanoramicTestSupport.h"

#include "components/ScratchFolder.h"
#include "components/scene3d/DebugLog.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

TEST_F(PanoramicFiles, AMissingFileGivesNoTokenAndAReadableOneATokenOfItsStore)
{
    PlainStoreReader installed;
    vn::testing::FatalLogCapture log;
    writeBytes(host("d/sky.dcb"), "\x10\x20\x30 tiles");
    std::vector<Ref<Token>> tokens = read({"D:\\missing.dcb", "D:\\sky.dcb", "D:\\sky.dcb"});
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"PanPicReader : cannot open D:\\missing.dcb"});
    for (const Ref<Token>& token : tokens)
        EXPECT_STREQ(token->getType()->name(), "PanPicTk");
    auto* first = dynamic_cast<PanPicToken*>(tokens[0].get());
    auto* second = dynamic_cast<PanPicToken*>(tokens[1].get());
    EXPECT_NE(first->getDirCubeRef().get(), second->getDirCubeRef().get()) << "each read its own store";
    EXPECT_NE(storeIn(first), storeIn(second));
    EXPECT_NE(storeIn(first), nullptr);

    const int deletedBefore = PlainStoreReader::counts().deleted.load();
    tokens.clear();
    EXPECT_EQ(PlainStoreReader::counts().deleted.load(), deletedBefore + 2) << "a store goes with its last token";
}

TEST_F(PanoramicFiles, AnEmptyFileStillGivesAToken)
{
    PlainStoreReader installed;
    writeBytes(host("d/empty.dcb"), "");
    std::vector<Ref<Token>> tokens = read({"D:\\empty.dcb"});
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_NE(storeIn(tokens[0].get()), nullptr);
}

TEST_F(PanoramicFiles, WithoutAStoreReaderTheTokenHoldsNoStore)
{
    DirCube::StreamReader previous = DirCube::setStreamReader(nullptr);
    writeBytes(host("d/sky.dcb"), "tiles");
    std::vector<Ref<Token>> tokens = read({"D:\\sky.dcb"});
    DirCube::setStreamReader(previous);
    ASSERT_EQ(tokens.size(), 1u);
    auto* picture = dynamic_cast<PanPicToken*>(tokens[0].get());
    ASSERT_TRUE(picture && picture->getDirCubeRef());
    EXPECT_EQ(picture->getDirCubeRef()->dirCube(), nullptr);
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
