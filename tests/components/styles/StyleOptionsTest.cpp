// Positioners, widget looks, placements, picture mappings and the choice lists of the named
// option families.
#include "StylesTestSupport.h"

#include "components/styles/BorderStyles.h"
#include "components/styles/PicMappings.h"
#include "components/styles/Placements.h"
#include "components/styles/Positioners.h"
#include "components/styles/WidgetLooks.h"
#include "platform/gui/SystemColors.h"
#include "tokens/OptionTokens.h"
#include "ui/Picture24.h"

#include <cmath>
#include <limits>

namespace styles_test {
namespace {

using vn::testing::Canvas;

TEST(Positioners, OffsetsOfAnItemInASpace)
{
    struct Case {
        Ref<IPositioner> positioner;
        int32_t space;
        int32_t size;
        int32_t offset;
    };
    auto floating = [](float ratio) { return Ref<IPositioner>(makeObj<FloatPos>(ratio).get()); };
    const Case cases[] = {
        {Ref<IPositioner>(makeObj<MinAligner>().get()), 10, 15, 0},
        {Ref<IPositioner>(makeObj<Centerer>().get()), 10, 15, -2},   // -5 / 2 rounds toward zero
        {Ref<IPositioner>(makeObj<Centerer>().get()), 10, 3, 3},
        {Ref<IPositioner>(makeObj<MaxAligner>().get()), 10, 15, -5},
        {Ref<IPositioner>(makeObj<MaxAligner>().get()), 10, 3, 7},
        {floating(0.5f), 10, 3, 4},   // 3.5 rounds half up, where the centerer gives 3
        {floating(0.25f), 3, 10, -2},
        {floating(0.0f), 10, 3, 0},
        {floating(1.0f), 10, 3, 7},
        {floating(0.3f), 100, 20, 24},
        {floating(1.0f), std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 2147483632},
        {floating(1.0f), std::numeric_limits<int32_t>::min(), 1, -2147483632},
        {floating(std::numeric_limits<float>::quiet_NaN()), 10, 3, 0},
        {floating(3.0f), 1000000000, 0, 2147483632},   // a ratio beyond 1 read from a file
        {Ref<IPositioner>(makeObj<Centerer>().get()), std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::min(), 2147483647},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.positioner->getOffset(each.space, each.size), each.offset)
            << each.positioner->getName().c_str() << " " << each.space << " " << each.size;
}

struct Shades {
    Col24 face, darkShadow, shadow, light, highlight;
    friend bool operator==(const Shades&, const Shades&) = default;
};

Shades shadesOf(IWidgetLook& look)
{
    Shades shades;
    look.getColors(shades.face, shades.darkShadow, shades.shadow, shades.light, shades.highlight);
    return shades;
}

TEST(WidgetLooks, CustomShadesDeriveFromTheBaseColour)
{
    const Col24 white(255, 255, 255), black(0, 0, 0), grey(192, 192, 192);
    EXPECT_EQ(shadesOf(*makeObj<CustomWidgetLook>(white)),
              (Shades{white, Col24(64, 64, 64), Col24(168, 168, 168), white, white}));
    EXPECT_EQ(shadesOf(*makeObj<CustomWidgetLook>(black)), (Shades{black, black, black, black, Col24(64, 64, 64)}));
    // 192: 48 and 127 in shadow; 192 x 1.3 gives 250, mixed three quarters with white 252
    // (251.3 falls in the table entry of 252).
    EXPECT_EQ(shadesOf(*makeObj<CustomWidgetLook>(grey)),
              (Shades{grey, Col24(48, 48, 48), Col24(127, 127, 127), grey, Col24(252, 252, 252)}));
    // Each component by itself.
    EXPECT_EQ(shadesOf(*makeObj<CustomWidgetLook>(Col24(255, 0, 192))).darkShadow, Col24(64, 0, 48));
}

TEST(WidgetLooks, SystemLookReadsTheSystemColoursAtEveryCall)
{
    Ref<SystemWidgetLook> look = makeObj<SystemWidgetLook>();
    using plat::SystemColor;
    plat::setSystemColor(SystemColor::ButtonFace, plat::rgb(1, 2, 3));
    plat::setSystemColor(SystemColor::DarkShadow3D, plat::rgb(4, 5, 6));
    plat::setSystemColor(SystemColor::ButtonShadow, plat::rgb(7, 8, 9));
    plat::setSystemColor(SystemColor::Light3D, plat::rgb(10, 11, 12));
    plat::setSystemColor(SystemColor::ButtonHighlight, plat::rgb(13, 14, 15));
    const Shades changed = shadesOf(*look);
    plat::resetSystemColors();
    EXPECT_EQ(changed, (Shades{Col24(1, 2, 3), Col24(4, 5, 6), Col24(7, 8, 9), Col24(10, 11, 12), Col24(13, 14, 15)}));
    EXPECT_NE(shadesOf(*look), changed);
    // The default look token carries a system look.
    EXPECT_TRUE(refCast<SystemWidgetLook>(makeObj<WidgetLookDefaultTk>()->value()));
}

TEST(Placements, SidesByClass)
{
    EXPECT_EQ(makeObj<TopPlacement>()->getSide(), 0);
    EXPECT_EQ(makeObj<BottomPlacement>()->getSide(), 1);
    EXPECT_EQ(makeObj<LeftPlacement>()->getSide(), 2);
    EXPECT_EQ(makeObj<RightPlacement>()->getSide(), 3);
}

std::vector<std::string> namesOf(const Ref<NamedSeq>& list)
{
    std::vector<std::string> names;
    for (INamed* element : list->elts)
        names.push_back(element->getName().c_str());
    return names;
}

TEST(ChoiceLists, NewListsOfNewOptionsInListOrder)
{
    using Names = std::vector<std::string>;
    Ref<NamedSeq> first = makeBorderStyleSeq();
    Ref<NamedSeq> second = makeBorderStyleSeq();
    EXPECT_EQ(namesOf(first), (Names{"None", "Frame", "DlgModalFrame", "ClientEdge"}));
    for (int n = 1; n <= 4; ++n)
        EXPECT_NE(first->elts.at(n).get(), second->elts.at(n).get());
    Ref<FrameBorderStyle> frame = refCast<FrameBorderStyle>(first->find("Frame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->margins.get(), 1);
    EXPECT_EQ(frame->col.get(), Col24(0, 0, 0));
    EXPECT_TRUE(refCast<NullBorderStyle>(first->find("None")));
    EXPECT_TRUE(refCast<DlgModalFrameBorderStyle>(first->find("DlgModalFrame")));
    EXPECT_TRUE(refCast<ClientEdgeBorderStyle>(first->find("ClientEdge")));

    EXPECT_EQ(namesOf(makePositionerSeq()), (Names{"Min", "Center", "Max"}));
    EXPECT_EQ(namesOf(makePicMappingSeq()), (Names{"Simple", "Centered", "Tiled"}));
    EXPECT_EQ(namesOf(makePlacementSeq()), (Names{"Top", "Bottom", "Left", "Right"}));
    EXPECT_TRUE(refCast<TiledPicMapping>(makePicMappingSeq()->find("Tiled")));
    EXPECT_EQ(refCast<IPlacement>(makePlacementSeq()->find("Left"))->getSide(), 2);
}

TEST(ChoiceLists, OptionsMadeByTypeName)
{
    Ref<FrameBorderStyle> frame = refCast<FrameBorderStyle>(createObjOfType("FrameBorderStyle"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->margins.get(), 0);
    EXPECT_EQ(frame->col.get(), Col24(0, 0, 0));
    Ref<FloatPos> floating = refCast<FloatPos>(createObjOfType("FloatPos"));
    ASSERT_TRUE(floating);
    EXPECT_EQ(floating->ratio.get(), 0.5f);
    EXPECT_EQ(floating->getName(), "Floating");
    Ref<OpenDlgModalFrameBorderStyle> open = refCast<OpenDlgModalFrameBorderStyle>(createObjOfType("OpenDlgModalFrameBorderStyle"));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->openBorder.get(), 0);
    EXPECT_EQ(open->getName(), "OpenFrame");
    Ref<CustomWidgetLook> custom = refCast<CustomWidgetLook>(createObjOfType("CustomWidgetLook"));
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->base3DColor.get(), Col24(0, 0, 0));
    for (const char* name : {"NullBorderStyle", "DlgModalFrameBorderStyle", "ClientEdgeBorderStyle", "MinAligner",
                             "Centerer", "MaxAligner", "SimplePicMapping", "CenteredPicMapping", "TiledPicMapping",
                             "TopPlacement", "BottomPlacement", "LeftPlacement", "RightPlacement", "SystemWidgetLook"})
        EXPECT_TRUE(createObjOfType(name)) << name;
}

// --- picture mappings -------------------------------------------------------------------------

constexpr Col24 kLeftPixel{250, 0, 0};
constexpr Col24 kRightPixel{0, 0, 250};

// A picture two pixels wide and one high: 'a' then 'b'.
std::unique_ptr<WinPicture24> twoPixels()
{
    auto picture = std::make_unique<WinPicture24>(Dims{2, 1});
    picture->setPixel(Point16{0, 0}, kLeftPixel);
    picture->setPixel(Point16{1, 0}, kRightPixel);
    return picture;
}

std::vector<std::string> mapped(IPicMapping& mapping, const PosDims& area)
{
    Canvas canvas(8, 5);
    mapping.drawPicture(area, twoPixels().get(), canvas.dc);
    return pixelRows(canvas, {{'.', vn::testing::kBackground}, {'a', pixelOf(kLeftPixel)}, {'b', pixelOf(kRightPixel)}});
}

using Rows = std::vector<std::string>;

TEST(PicMappings, CopiesAtTheirOwnSizeWhereTheMappingPutsThem)
{
    EXPECT_EQ(mapped(*makeObj<SimplePicMapping>(), {1, 2, 6, 3}),
              (Rows{"........", "........", ".ab.....", "........", "........"}));
    // Centred: x = 1 + (6 - 2) / 2, y = 1 + (3 - 1) / 2.
    EXPECT_EQ(mapped(*makeObj<CenteredPicMapping>(), {1, 1, 6, 3}),
              (Rows{"........", "........", "...ab...", "........", "........"}));
    // Larger than the area across: at the area's start across, still centred down.
    EXPECT_EQ(mapped(*makeObj<CenteredPicMapping>(), {4, 1, 1, 3}),
              (Rows{"........", "........", "....ab..", "........", "........"}));
    // Tiled column by column while a copy starts inside: the last column reaches past x = 5.
    EXPECT_EQ(mapped(*makeObj<TiledPicMapping>(), {1, 1, 5, 3}),
              (Rows{"........", ".ababab.", ".ababab.", ".ababab.", "........"}));
}

// A picture of some size that is no raster window picture: drawing it logs and draws nothing.
class SizeOnlyPicture : public Picture24 {
public:
    explicit SizeOnlyPicture(Dims size) : m_size(size) {}
    Dims getDims() const override { return m_size; }
    bool query(int32_t) const override { return false; }
    void clear() override {}
    void setPixel(Point16, const Col24&) override {}
    void fillRect(const PosDims&, const Col24&) override {}
    void blendRect(const PosDims&, const Col24&, float) override {}
    void drawLineOverEmpty(Point16, Point16, const Col24&) override {}
    void getPixel(Point16, Col24&) const override {}
    uint8_t* getPixelAddress(Point16) override { return nullptr; }
    bool hasEmptyPixel(const PosDims&) const override { return false; }

private:
    Dims m_size;
};

// The number of copies a mapping tried, by the log lines of the invalid picture.
size_t copiesTried(IPicMapping& mapping, const PosDims& area, Dims size)
{
    vn::testing::FatalLogCapture log;
    Canvas canvas(4, 4);
    SizeOnlyPicture picture(size);
    mapping.drawPicture(area, &picture, canvas.dc);
    EXPECT_TRUE(canvas.changed().empty());
    std::vector<std::string> lines = log.lines();
    for (const std::string& line : lines)
        EXPECT_EQ(line, "TrueDisplay::drawPicture (Picture24 *,...) : invalid picture type");
    return lines.size();
}

TEST(PicMappings, TiledCopiesCountedAndBounded)
{
    Ref<TiledPicMapping> tiled = makeObj<TiledPicMapping>();
    // x = 0, 30, 60, 90 and y = 0, 20, 40.
    EXPECT_EQ(copiesTried(*tiled, {0, 0, 100, 50}, Dims{30, 20}), 12u);
    EXPECT_EQ(copiesTried(*tiled, {0, 0, 100, 50}, Dims{0, 20}), 0u);
    EXPECT_EQ(copiesTried(*tiled, {0, 0, 100, 50}, Dims{30, 0}), 0u);
    EXPECT_EQ(copiesTried(*makeObj<SimplePicMapping>(), {0, 0, 100, 50}, Dims{30, 20}), 1u);
    // Near the end of the 16-bit range the next column would wrap around below the last start;
    // the columns stop after the one copy that starts inside.
    EXPECT_EQ(copiesTried(*tiled, {32760, 0, 7, 1}, Dims{30, 1}), 1u);
}

} // namespace
} // namespace styles_test
