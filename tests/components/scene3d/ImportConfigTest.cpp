// The importers configuration: values stored in the one settings record, the angle clamped.
#include "Scene3dTestSupport.h"

#include "engine3d/BuiltinShapes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace scene3d_test;

// The process's record, put back as it was afterwards.
class ImportSettingsRecord : public ::testing::Test {
protected:
    void SetUp() override { m_saved = e3d::ImportSettings::instance(); }
    void TearDown() override { e3d::ImportSettings::instance() = m_saved; }
    static e3d::ImportSettings& settings() { return e3d::ImportSettings::instance(); }

private:
    e3d::ImportSettings m_saved;
};

TEST_F(ImportSettingsRecord, TheAngleIsClampedToHalfATurn)
{
    component_test::ComponentNetwork network;
    Ref<Processor> config = network.add("TovekImportCfg");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {{-10, 0}, {200, 180}, {45.5f, 45.5f}, {180, 180},
                                             {0, 0},   {nan, 0},   {infinity, 180}};
    for (auto [given, stored] : cases) {
        network.inject(config, "smoothingAngle", real(given));
        EXPECT_EQ(settings().smoothingAngle, stored) << given;
    }
}

TEST_F(ImportSettingsRecord, TheLastValueWinsWhicheverProcessorGotIt)
{
    component_test::ComponentNetwork network;
    Ref<Processor> first = network.add("TovekImportCfg");
    Ref<Processor> second = network.add("TovekImportCfg");
    network.inject(first, "smoothingAngle", real(30));
    network.inject(second, "smoothingAngle", real(90));
    EXPECT_EQ(settings().smoothingAngle, 90);
    network.inject(second, "twoSidedFaces", boolean(false));
    network.inject(first, "autoSmoothing", boolean(false));
    EXPECT_FALSE(settings().twoSidedFaces);
    EXPECT_FALSE(settings().autoSmoothing);
    network.inject(first, "twoSidedFaces", boolean(true));
    EXPECT_TRUE(settings().twoSidedFaces);
    EXPECT_FALSE(settings().autoSmoothing) << "each input sets its own value only";
}

TEST(ImportSettings, ANewRecordHoldsTheDefaults)
{
    e3d::ImportSettings fresh;
    EXPECT_TRUE(fresh.twoSidedFaces);
    EXPECT_TRUE(fresh.autoSmoothing);
    EXPECT_EQ(fresh.smoothingAngle, 60);
}

} // namespace
