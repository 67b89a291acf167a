#include "platform/gui/SystemColors.h"

#include <gtest/gtest.h>

#include <set>

namespace plat {
namespace {

TEST(RasterSystemColorsTest, ClassicSchemeValues)
{
    resetSystemColors();
    const std::pair<SystemColor, ColorRef> table[] = {
        {SystemColor::ButtonFace, rgb(192, 192, 192)},   {SystemColor::ButtonText, rgb(0, 0, 0)},
        {SystemColor::ButtonShadow, rgb(128, 128, 128)}, {SystemColor::ButtonHighlight, rgb(255, 255, 255)},
        {SystemColor::DarkShadow3D, rgb(0, 0, 0)},       {SystemColor::Light3D, rgb(192, 192, 192)},
        {SystemColor::Window, rgb(255, 255, 255)},       {SystemColor::WindowText, rgb(0, 0, 0)},
        {SystemColor::Highlight, rgb(0, 0, 128)},        {SystemColor::HighlightText, rgb(255, 255, 255)},
        {SystemColor::GrayText, rgb(128, 128, 128)},     {SystemColor::InfoBackground, rgb(255, 255, 225)},
        {SystemColor::ActiveCaption, rgb(0, 0, 128)},    {SystemColor::Background, rgb(0, 128, 128)},
    };
    for (auto [index, value] : table)
        EXPECT_EQ(systemColor(index), value) << int(index);
    // The indices callers pass by number.
    EXPECT_EQ(int32_t(SystemColor::ButtonFace), 15);
    EXPECT_EQ(int32_t(SystemColor::InfoBackground), 24);
    EXPECT_EQ(systemColor(15), rgb(192, 192, 192));
    // Red sits in the low byte.
    EXPECT_EQ(systemColor(SystemColor::InfoBackground), 0x00E1FFFFu);
}

TEST(RasterSystemColorsTest, ChangesShowAtTheNextReadAndReset)
{
    setSystemColor(SystemColor::ButtonFace, rgb(1, 2, 3));
    EXPECT_EQ(systemColor(SystemColor::ButtonFace), rgb(1, 2, 3));
    setSystemColor(SystemColor::Window, 0xFF123456u);
    EXPECT_EQ(systemColor(SystemColor::Window), 0x00123456u) << "the unused byte is cleared";
    resetSystemColors();
    EXPECT_EQ(systemColor(SystemColor::ButtonFace), rgb(192, 192, 192));
    EXPECT_EQ(systemColor(SystemColor::Window), rgb(255, 255, 255));
}

TEST(RasterSystemColorsTest, IndicesOutsideTheTable)
{
    EXPECT_EQ(systemColor(-1), 0u);
    EXPECT_EQ(systemColor(25), 0u);
    EXPECT_EQ(systemColor(INT32_MAX), 0u);
    setSystemColor(SystemColor(99), rgb(9, 9, 9));
    std::set<ColorRef> seen;
    for (int32_t i = 0; i < systemColorCount; ++i)
        seen.insert(systemColor(i));
    EXPECT_FALSE(seen.count(rgb(9, 9, 9)));
}

} // namespace
} // namespace plat
