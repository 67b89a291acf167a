#include "platform/draw/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace plat {
namespace {

std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("vn_png_" + std::to_string(::getpid()) + "_" + name)).string();
}

TEST(PngTest, WrittenPictureReadsBackPixelForPixel)
{
    Surface surface(13, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            surface.setPixel(x, y, rgbPixel(uint8_t(x * 19), uint8_t(y * 37), uint8_t(x * y)));
    std::string path = tempPath("roundtrip.png");
    ASSERT_TRUE(writePng(surface, path));
    Surface back;
    ASSERT_TRUE(readPng(path, back));
    ASSERT_EQ(back.width(), 13);
    ASSERT_EQ(back.height(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(back.pixel(x, y), surface.pixel(x, y)) << x << "," << y;
    std::filesystem::remove(path);
}

TEST(PngTest, FailuresAreReportedNotCrashed)
{
    Surface empty;
    EXPECT_FALSE(writePng(empty, tempPath("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(tempPath("empty.png")));
    Surface one(1, 1, 0x123456);
    EXPECT_FALSE(writePng(one, "/nonexistent-folder/x.png"));

    Surface back(3, 3);
    EXPECT_FALSE(readPng(tempPath("missing.png"), back));
    EXPECT_TRUE(back.isEmpty());

    // A file that starts like a PNG and then breaks off.
    std::string path = tempPath("broken.png");
    ASSERT_TRUE(writePng(Surface(40, 40, 0xABCDEF), path));
    std::filesystem::resize_file(path, 60);
    EXPECT_FALSE(readPng(path, back));
    EXPECT_TRUE(back.isEmpty());
    {
        std::ofstream junk(path, std::ios::binary | std::ios::trunc);
        junk << "not a picture at all";
    }
    EXPECT_FALSE(readPng(path, back));
    std::filesystem::remove(path);
}

} // namespace
} // namespace plat
