// A 3D view larger than the headless screen's usual 1024 x 768 (with the page's place on the
// screen, anything past 988 x 714): its headless picture holds the render to the view's
// corners, as a window shows it, since the headless screen is as large as what is shown on it.
#include "ToolRun.h"

#include "platform/draw/PngWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tools_test;

class HeadlessLargeView : public ::testing::TestWithParam<plat::Size> {};

TEST_P(HeadlessLargeView, IsDrawnToItsCorners)
{
    const plat::Size size = GetParam();
    const vn::testing::ScratchFolder folder("large-view");
    const std::string script = folder.file("view.vnnet");
    const std::string picture = folder.file("view.png");
    // A universe whose objects lie out of the default view: the render is its background colour.
    const std::string universe = std::string(VN_SOURCE_DIR) + "/tests/components/scene3d/fixtures/room.uni";
    ASSERT_TRUE(writeFile(script, "new V TovekView at 0 0 " + std::to_string(size.cx) + " " + std::to_string(size.cy) + "\n"
                                  "new R TovekReader\nnew H UniverseHolder\nconnect R.val H.set\nconnect H.val V.model\n"
                                  "default V.backCol 0,128,255\nlink\ninject R.fileName \"" + universe + "\"\n"
                                  "inject V.setRMd Solid\nwait 1500\n"));
    ToolRun run = runTool(VNNET_PATH, "'" + script + "'", "VN_DISPLAY=headless VN_SCREENSHOT='" + picture + "'");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    plat::Surface page;
    ASSERT_TRUE(plat::readPng(picture, page));
    ASSERT_GE(page.width(), size.cx);
    ASSERT_GE(page.height(), size.cy);
    const plat::Pixel background = plat::rgbPixel(0, 128, 255);
    int others = 0;
    std::string first;
    for (int32_t y = 0; y < size.cy; ++y)
        for (int32_t x = 0; x < size.cx; ++x)
            if (page.pixel(x, y) != background && others++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(others, 0) << "pixels of the view without the render, the first at " << first;
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeadlessLargeView, ::testing::Values(plat::Size{1200, 900}, plat::Size{1000, 700}),
                         [](const ::testing::TestParamInfo<plat::Size>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

} // namespace
