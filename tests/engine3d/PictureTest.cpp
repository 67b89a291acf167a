#include "engine3d/DPicture.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Material.h"
#include "engine3d/TruePicture.h"
#include "engine3d/Universe.h"

#include "Engine3dTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vn::e3d {
namespace {

using testing::scratchFolder;

std::array<uint8_t, 3> fixturePixel(int x, int y) { return {uint8_t(10 * x + 1), uint8_t(20 * y), uint8_t(x + y)}; }

TEST(TexturePictures, A24BitBitmapLoadsWithItsPixels)
{
    std::string path = scratchFolder() + "/wood.bmp";
    testing::writeBmp24(path, 5, 3, fixturePixel);
    std::unique_ptr<TruePicture> picture = bmpPictureFactory()->createPicture(path.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 5);
    EXPECT_EQ(picture->heightMinus1, 2);
    EXPECT_EQ(picture->halfWidth, 2.5f);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            auto expected = fixturePixel(x, y);
            const uint8_t* pixel = picture->row(y) + 3 * x;
            EXPECT_EQ((std::array<uint8_t, 3>{pixel[0], pixel[1], pixel[2]}), expected) << x << "," << y;
        }
}

TEST(TexturePictures, RefusedFilesGiveNoPicture)
{
    testing::FatalLogCapture log;
    EXPECT_EQ(bmpPictureFactory()->createPicture((scratchFolder() + "/missing.bmp").c_str()), nullptr);
    std::string wide = scratchFolder() + "/wide.bmp";
    testing::writeBmp24(wide, 4097, 1, [](int, int) { return std::array<uint8_t, 3>{1, 2, 3}; });
    EXPECT_EQ(bmpPictureFactory()->createPicture(wide.c_str()), nullptr);
    std::string atLimit = scratchFolder() + "/limit.bmp";
    testing::writeBmp24(atLimit, 4096, 1, [](int, int) { return std::array<uint8_t, 3>{1, 2, 3}; });
    std::unique_ptr<TruePicture> picture = bmpPictureFactory()->createPicture(atLimit.c_str());
    EXPECT_NE(picture, nullptr);
    std::string eightBit = scratchFolder() + "/eight.bmp";
    testing::writeBmp24(eightBit, 2, 2, fixturePixel, 8);
    EXPECT_EQ(bmpPictureFactory()->createPicture(eightBit.c_str()), nullptr);
    EXPECT_EQ(log.lines().front(), "BMPPictureFactory::createPicture : picture too large");
}

TEST(UniversePictures, PathsAreBuiltFromTheBaseFolder)
{
    theApplication()->setBasePath(Str("c:\\textures"));
    const std::pair<const char*, const char*> rows[] = {
        {"wood", "c:\\textures\\wood.BMP"}, {"C:\\maps\\wood", "C:\\maps\\wood.BMP"},
        {"wood.bmp", "c:\\textures\\wood.bmp"}, {"maps\\wood.gif", "maps\\wood.gif"},
    };
    for (auto [name, path] : rows) {
        char out[256];
        DPicture::buildPath(name, out);
        EXPECT_STREQ(out, path) << name;
    }
    theApplication()->setBasePath(Str(""));
}

// A picture file that cannot be read says so in one line naming the picture, the file and why
// (also where the bitmap factory alone would have logged the size), once for each name.
TEST(UniversePictures, AFileThatCannotBeReadGivesOneLinePerName)
{
    std::string folder = scratchFolder() + "/unread";
    std::filesystem::create_directories(folder);
    testing::writeBmp24(folder + "/wide.bmp", 4097, 1, [](int, int) { return std::array<uint8_t, 3>{1, 2, 3}; });
    testing::writeBmp24(folder + "/eight.bmp", 2, 2, fixturePixel, 8);
    // Stored top-down: the same bitmap with its height negative.
    testing::writeBmp24(folder + "/top-down.bmp", 2, 2, fixturePixel);
    {
        std::fstream file(folder + "/top-down.bmp", std::ios::binary | std::ios::in | std::ios::out);
        const int32_t height = -2;
        file.seekp(22);
        file.write(reinterpret_cast<const char*>(&height), 4);
    }
    theApplication()->setBasePath(Str(folder.c_str()));
    Universe universe;
    DPicture* picture = universe.newPicture("WALL", nullptr);
    Material* material = universe.newMaterial("M", nullptr);
    material->setPicture(picture);
    const std::pair<const char*, const char*> cases[] = {
        {"nowhere.bmp", "it cannot be opened"},
        {"wide.bmp", "it is larger than 4096 pixels a side"},
        {"eight.bmp", "it is no bitmap the reader takes"},
        {"top-down.bmp", "it is stored top-down, and bitmaps stored top-down are not read"},
    };
    for (auto [name, why] : cases) {
        testing::FatalLogCapture log;
        picture->setFileName(name);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(picture->pixels(), nullptr) << name;
        material->notify();
        // The bitmap reader says what it refuses in lines of its own first. The file is named in
        // the host's form, one separator throughout.
        const std::vector<std::string> lines = log.lines();
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_EQ(lines.back(), "Universe picture WALL: the file " + folder + "/" + name + " cannot be read, " + why);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("Universe picture", 0) == 0; }),
                  1)
            << name;
        if (std::string(name) != "eight.bmp") {
            EXPECT_EQ(lines.size(), 1u) << name;
        }
    }
    theApplication()->setBasePath(Str(""));
}

TEST(UniversePictures, AMissingFileIsTriedOnceUntilTheNameChanges)
{
    std::string folder = scratchFolder() + "/pics";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder + "/late.bmp");
    theApplication()->setBasePath(Str(folder.c_str()));
    Universe universe;
    DPicture* picture = universe.newPicture("LATE", nullptr);
    Material* material = universe.newMaterial("M", nullptr);
    material->setPicture(picture);
    picture->setFileName("late.bmp");
    EXPECT_EQ(picture->pixels(), nullptr);
    testing::writeBmp24(folder + "/late.bmp", 6, 4, fixturePixel);
    EXPECT_EQ(picture->pixels(), nullptr);   // not tried again
    int32_t stamp = material->stamp;
    picture->setFileName("late.bmp");        // the same name: nothing
    EXPECT_EQ(material->stamp, stamp);
    picture->setFileName("LATE.BMP");        // another name: tried again (names ignore case on disk)
    EXPECT_NE(material->stamp, stamp);
    ASSERT_NE(picture->pixels(), nullptr);
    // The material's next refresh takes the picture's size as its tiles.
    material->notify();
    EXPECT_EQ(material->picTilesDims, (TileDims{6, 4}));
    material->setPicTilesX(2);
    material->notify();
    EXPECT_EQ(material->picTilesDims.width, 2);
    EXPECT_TRUE(picture->isInUse());

    Universe other;
    DPicture* copy = picture->copyInto(other);
    char name[64];
    copy->getFileName(name);
    EXPECT_STREQ(name, "LATE.BMP");
    EXPECT_EQ(copy->picture, nullptr);
    theApplication()->setBasePath(Str(""));
}

} // namespace
} // namespace vn::e3d
