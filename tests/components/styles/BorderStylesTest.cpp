// The border styles drawn as pixels on small canvases (one letter per pixel: '.' untouched, the
// look's shades f d s l h, 'c' a frame colour), their inner rectangles, and what they ask of
// the look.
#include "StylesTestSupport.h"

#include "components/styles/BorderStyles.h"
#include "components/styles/WidgetLooks.h"
#include "core/Exceptions.h"
#include "platform/gui/SystemColors.h"

namespace styles_test {
namespace {

using vn::testing::Canvas;

constexpr Col24 kFrameColor{200, 30, 40};

// The style drawn on (1, 1, 9, 7) of a 10 x 8 canvas with a ShadesLook.
std::vector<std::string> drawn(IBorderStyle& style, plat::Rect rect = {1, 1, 9, 7}, int32_t width = 10,
                               int32_t height = 8)
{
    Canvas canvas(width, height);
    style.draw(rect, Ref<IWidgetLook>(makeObj<ShadesLook>().get()), canvas.dc);
    return pixelRows(canvas, shadesLegend({{'c', pixelOf(kFrameColor)}}));
}

plat::Rect innerOf(IBorderStyle& style, plat::Rect outer)
{
    plat::Rect inner{-99, -99, -99, -99};
    style.getInnerRect(outer, inner);
    return inner;
}

using Rows = std::vector<std::string>;

TEST(BorderStyles, ShadedFramesRingByRing)
{
    EXPECT_EQ(drawn(*makeObj<DlgModalFrameBorderStyle>()), (Rows{
                                                                "..........",
                                                                ".llllllld.",
                                                                ".lhhhhhsd.",
                                                                ".lh....sd.",
                                                                ".lh....sd.",
                                                                ".lssssssd.",
                                                                ".dddddddd.",
                                                                "..........",
                                                            }));
    EXPECT_EQ(drawn(*makeObj<ClientEdgeBorderStyle>()), (Rows{
                                                             "..........",
                                                             ".ffffffff.",
                                                             ".fssssshf.",
                                                             ".fsdddlhf.",
                                                             ".fsllllhf.",
                                                             ".fhhhhhhf.",
                                                             ".ffffffff.",
                                                             "..........",
                                                         }));
    EXPECT_EQ(drawn(*makeObj<NullBorderStyle>()), Rows(8, ".........."));
}

TEST(BorderStyles, FrameRingsInItsColour)
{
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>(2, kFrameColor)), (Rows{
                                                                      "..........",
                                                                      ".cccccccc.",
                                                                      ".cccccccc.",
                                                                      ".cc....cc.",
                                                                      ".cc....cc.",
                                                                      ".cccccccc.",
                                                                      ".cccccccc.",
                                                                      "..........",
                                                                  }));
    // No rings for a width of 0 (as made by type name) or less.
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>()), Rows(8, ".........."));
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>(-2, kFrameColor)), Rows(8, ".........."));

    // At most the larger of half the width and half the height: 8 on 10 x 10 draws 5 rings,
    // which fill it; 4 rings leave the middle.
    const Rows full(10, "cccccccccc");
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>(8, kFrameColor), {0, 0, 10, 10}, 10, 10), full);
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>(4, kFrameColor), {0, 0, 10, 10}, 10, 10)[4], "cccc..cccc");
    // 5 on 100 x 4: the limit is 50, half the width (not 2, half the height), so five rings are
    // drawn; the rings past the middle lie on turned-over rectangles, and the fifth reaches the
    // rows just above and below the frame.
    const plat::Rect wide{0, 4, 100, 8};
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>(5, kFrameColor), wide, 100, 12)[3][50], 'c');
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>(5, kFrameColor), wide, 100, 12)[8][50], 'c');
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>(4, kFrameColor), wide, 100, 12)[3][50], '.');
    EXPECT_EQ(drawn(*makeObj<FrameBorderStyle>(4, kFrameColor), wide, 100, 12)[8][50], '.');
}

TEST(BorderStyles, InnerRectangles)
{
    const plat::Rect outer{0, 0, 100, 4};
    EXPECT_EQ(innerOf(*makeObj<NullBorderStyle>(), outer), outer);
    EXPECT_EQ(innerOf(*makeObj<FrameBorderStyle>(), outer), outer);
    EXPECT_EQ(innerOf(*makeObj<FrameBorderStyle>(5, kFrameColor), outer), (plat::Rect{5, 5, 95, -1}));
    EXPECT_EQ(innerOf(*makeObj<FrameBorderStyle>(-2, kFrameColor), outer), (plat::Rect{-2, -2, 102, 6}));
    EXPECT_EQ(innerOf(*makeObj<DlgModalFrameBorderStyle>(), outer), (plat::Rect{2, 2, 98, 2}));
    EXPECT_EQ(innerOf(*makeObj<ClientEdgeBorderStyle>(), outer), (plat::Rect{3, 3, 97, 1}));
    EXPECT_EQ(innerOf(*makeObj<OpenDlgModalFrameBorderStyle>(1), outer), (plat::Rect{2, 2, 98, 2}));
}

TEST(BorderStyles, OpenFrameOnEachSide)
{
    struct Case {
        int32_t side;
        Rows rows;
    };
    const Case cases[] = {
        {0,
         {"..........", ".hfffffsd.", ".hfffffsd.", ".hf....sd.", ".hf....sd.", ".hssssssd.", ".dddddddd.",
          ".........."}},
        {1,
         {"..........", ".hhhhhhhd.", ".hfffffsd.", ".hf....sd.", ".hf....sd.", ".hfffffsd.", ".hfffffsd.",
          ".........."}},
        {2,
         {"..........", ".hhhhhhhd.", ".ffffffsd.", ".ff....sd.", ".ff....sd.", ".sssssssd.", ".dddddddd.",
          ".........."}},
        {3,
         {"..........", ".hhhhhhhh.", ".hfffffff.", ".hf....ff.", ".hf....ff.", ".hsssssss.", ".dddddddd.",
          ".........."}},
        // Any other side: closed, without touch-ups.
        {7,
         {"..........", ".hhhhhhhd.", ".hfffffsd.", ".hf....sd.", ".hf....sd.", ".hssssssd.", ".dddddddd.",
          ".........."}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(drawn(*makeObj<OpenDlgModalFrameBorderStyle>(each.side)), each.rows) << "side " << each.side;
}

TEST(BorderStyles, TheStandardLooksGiveTheRingsTheirShades)
{
    // The system look with the system's 3D colours set to the five test shades draws as the
    // test look does.
    using plat::SystemColor;
    plat::setSystemColor(SystemColor::ButtonFace, plat::rgb(kFace.red, kFace.green, kFace.blue));
    plat::setSystemColor(SystemColor::DarkShadow3D, plat::rgb(kDarkShadow.red, kDarkShadow.green, kDarkShadow.blue));
    plat::setSystemColor(SystemColor::ButtonShadow, plat::rgb(kShadow.red, kShadow.green, kShadow.blue));
    plat::setSystemColor(SystemColor::Light3D, plat::rgb(kLight.red, kLight.green, kLight.blue));
    plat::setSystemColor(SystemColor::ButtonHighlight, plat::rgb(kHighlight.red, kHighlight.green, kHighlight.blue));
    Canvas system(10, 8);
    makeObj<ClientEdgeBorderStyle>()->draw({1, 1, 9, 7}, Ref<IWidgetLook>(makeObj<SystemWidgetLook>().get()),
                                           system.dc);
    plat::resetSystemColors();
    EXPECT_EQ(pixelRows(system, shadesLegend()), drawn(*makeObj<ClientEdgeBorderStyle>()));

    // A custom look on white: face, light and highlight white ('w'), dark shadow 64 and shadow
    // 168 grey.
    Canvas custom(10, 8);
    makeObj<ClientEdgeBorderStyle>()->draw(
        {1, 1, 9, 7}, Ref<IWidgetLook>(makeObj<CustomWidgetLook>(Col24(255, 255, 255)).get()), custom.dc);
    const Legend greys{{'.', vn::testing::kBackground},
                       {'w', plat::rgbPixel(255, 255, 255)},
                       {'d', plat::rgbPixel(64, 64, 64)},
                       {'s', plat::rgbPixel(168, 168, 168)}};
    EXPECT_EQ(pixelRows(custom, greys), (Rows{
                                            "..........",
                                            ".wwwwwwww.",
                                            ".wsssssww.",
                                            ".wsdddwww.",
                                            ".wswwwwww.",
                                            ".wwwwwwww.",
                                            ".wwwwwwww.",
                                            "..........",
                                        }));
}

TEST(BorderStyles, ShadesReadOnceAndAnEmptyLookRaisesBeforeDrawing)
{
    Canvas canvas(10, 8);
    Ref<ShadesLook> look = makeObj<ShadesLook>();
    const Ref<IBorderStyle> shaded[] = {
        Ref<IBorderStyle>(makeObj<DlgModalFrameBorderStyle>().get()),
        Ref<IBorderStyle>(makeObj<ClientEdgeBorderStyle>().get()),
        Ref<IBorderStyle>(makeObj<OpenDlgModalFrameBorderStyle>(2).get()),
    };
    for (const Ref<IBorderStyle>& style : shaded) {
        look->calls = 0;
        style->draw({1, 1, 9, 7}, Ref<IWidgetLook>(look.get()), canvas.dc);
        EXPECT_EQ(look->calls, 1) << style->getName().c_str();
        Canvas untouched(10, 8);
        EXPECT_THROW(style->draw({1, 1, 9, 7}, Ref<IWidgetLook>(), untouched.dc), ConcreteUndefinedExcep);
        EXPECT_TRUE(untouched.changed().empty()) << style->getName().c_str();
    }
    // None and Frame never read the look.
    look->calls = 0;
    makeObj<NullBorderStyle>()->draw({1, 1, 9, 7}, Ref<IWidgetLook>(look.get()), canvas.dc);
    makeObj<FrameBorderStyle>(1, kFrameColor)->draw({1, 1, 9, 7}, Ref<IWidgetLook>(look.get()), canvas.dc);
    EXPECT_EQ(look->calls, 0);
    EXPECT_NO_THROW(makeObj<FrameBorderStyle>(1, kFrameColor)->draw({1, 1, 9, 7}, Ref<IWidgetLook>(), canvas.dc));
    EXPECT_NO_THROW(makeObj<NullBorderStyle>()->draw({1, 1, 9, 7}, Ref<IWidgetLook>(), canvas.dc));
}

} // namespace
} // namespace styles_test
