// The lamps' picture package that the build places beside vnnet: a page of a lit and an unlit
// lamp played from an empty working folder shows two different pictures, the lit one's lens red,
// the unlit one's dark, and says nothing; a package in the working folder is taken first.
#include "ToolRun.h"

#include "platform/draw/PngWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tools_test;

// The page's two grid cells, one lamp each.
const plat::Rect kLitCell{8, 8, 168, 48};
const plat::Rect kUnlitCell{176, 8, 336, 48};

int countIn(const plat::Surface& page, const plat::Rect& cell, bool (*test)(plat::Pixel))
{
    int count = 0;
    for (int32_t y = cell.top; y < cell.bottom; ++y)
        for (int32_t x = cell.left; x < cell.right; ++x)
            count += test(page.pixel(x, y));
    return count;
}

// The pixels within 6 of the cell's centre, where the lamp's lens lies.
std::vector<plat::Pixel> lensOf(const plat::Surface& page, const plat::Rect& cell)
{
    std::vector<plat::Pixel> lens;
    const int32_t cx = cell.left + cell.width() / 2, cy = cell.top + cell.height() / 2;
    for (int32_t y = cy - 6; y <= cy + 6; ++y)
        for (int32_t x = cx - 6; x <= cx + 6; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 36)
                lens.push_back(page.pixel(x, y));
    return lens;
}

int share(const std::vector<plat::Pixel>& pixels, bool (*test)(plat::Pixel))
{
    const auto count = std::count_if(pixels.begin(), pixels.end(), test);
    return pixels.empty() ? 0 : int(100 * count / int64_t(pixels.size()));
}

bool isRed(plat::Pixel p) { return plat::pixelRed(p) >= 150 && plat::pixelGreen(p) <= 90 && plat::pixelBlue(p) <= 90; }

bool isDark(plat::Pixel p) { return std::max({plat::pixelRed(p), plat::pixelGreen(p), plat::pixelBlue(p)}) < 110; }

// The page of tests/tools/lamps/lit_and_unlit.vnnet played from the folder, headless.
struct PlayedPage {
    ToolRun run;
    plat::Surface page;
    bool pictured = false;
};

PlayedPage playLampsFrom(const std::string& folder)
{
    const std::string picture = vn::testing::scratchFolder() + "/lamps.png";
    fs::remove(picture);
    const std::string script = std::string(VN_SOURCE_DIR) + "/tests/tools/lamps/lit_and_unlit.vnnet";
    PlayedPage played;
    played.run = runTool(VNNET_PATH, "'" + script + "'",
                         "cd '" + folder + "' && VN_DISPLAY=headless VN_SCREENSHOT='" + picture + "' VN_FATAL_LOG='" +
                             vn::testing::scratchFolder() + "/lamps-fatal.lst'");
    played.pictured = plat::readPng(picture, played.page);
    return played;
}

TEST(LampPackage, TheBuildPlacesItBesideThePrograms)
{
    EXPECT_TRUE(fs::is_regular_file(fs::path(VNNET_PATH).parent_path() / "vandra.ipk"));
#if defined(VN_KESTRUN)
    EXPECT_TRUE(fs::is_regular_file(fs::path(VN_KESTRUN).parent_path() / "vandra.ipk"));
#endif
}

TEST(LampPackage, LampsPlayedFromAnEmptyWorkingFolderShowTheirPictures)
{
    const std::string empty = vn::testing::scratchFolder() + "/empty-working-folder";
    fs::create_directories(empty);
    PlayedPage played = playLampsFrom(empty);
    EXPECT_EQ(played.run.status, 0);
    EXPECT_EQ(played.run.errors, "") << "no log line: the package beside vnnet was found";
    ASSERT_TRUE(played.pictured) << "no screenshot";
    EXPECT_TRUE(fs::is_empty(empty)) << "nothing is written into the working folder";
    const plat::Surface& page = played.page;
    ASSERT_GE(page.width(), kUnlitCell.right);
    ASSERT_GE(page.height(), kUnlitCell.bottom);

    int differing = 0;
    for (int32_t y = 0; y < kLitCell.height(); ++y)
        for (int32_t x = 0; x < kLitCell.width(); ++x)
            differing += page.pixel(kLitCell.left + x, kLitCell.top + y) != page.pixel(kUnlitCell.left + x, kUnlitCell.top + y);
    EXPECT_GT(differing, 100) << "the lit and the unlit lamp look alike";
    const std::vector<plat::Pixel> lit = lensOf(page, kLitCell);
    const std::vector<plat::Pixel> unlit = lensOf(page, kUnlitCell);
    EXPECT_GE(share(lit, isRed), 60) << "the lit lamp's lens is red";
    EXPECT_EQ(share(unlit, isRed), 0);
    EXPECT_GE(share(unlit, isDark), 80) << "the unlit lamp's lens is dark";
    EXPECT_LE(share(lit, isDark), 10);
}

// The lamps' test package (a flat green "GREEN_LED" of 30, 200, 40) in the working folder wins
// over the one beside vnnet.
TEST(LampPackage, APackageInTheWorkingFolderIsTakenFirst)
{
    const std::string folder = vn::testing::scratchFolder() + "/own-package";
    fs::create_directories(folder);
    fs::copy_file(std::string(VN_SOURCE_DIR) + "/tests/components/widgets/lamps/fixtures/vandra.ipk",
                  folder + "/vandra.ipk", fs::copy_options::overwrite_existing);
    PlayedPage played = playLampsFrom(folder);
    EXPECT_EQ(played.run.status, 0);
    EXPECT_EQ(played.run.errors, "");
    ASSERT_TRUE(played.pictured) << "no screenshot";
    EXPECT_GT(countIn(played.page, kUnlitCell, [](plat::Pixel p) { return p == plat::rgbPixel(30, 200, 40); }), 50);
    EXPECT_EQ(share(lensOf(played.page, kUnlitCell), isDark), 0);
}

} // namespace
