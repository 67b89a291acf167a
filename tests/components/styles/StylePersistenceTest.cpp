// Styles, options, looks and skins written to a text object file and read back: the same
// classes, values and sharing, and the same drawing.
#include "StylesTestSupport.h"

#include "components/styles/BorderStyles.h"
#include "components/styles/Positioners.h"
#include "components/styles/WidgetLooks.h"
#include "core/ObjectFile.h"
#include "tokens/SkinTokens.h"

#include <sstream>

namespace styles_test {
namespace {

template <class T>
Ref<T> roundTrip(const Ref<T>& object)
{
    std::ostringstream out;
    saveObj(Ref<Obj>(static_cast<Obj*>(object.get())), out);
    std::istringstream in(out.str());
    Ref<T> loaded = refCast<T>(loadObj(in));
    EXPECT_TRUE(loaded) << out.str();
    EXPECT_NE(loaded.get(), object.get());
    return loaded;
}

std::vector<std::string> drawnFrame(const Ref<IBorderStyle>& style)
{
    vn::testing::Canvas canvas(10, 8);
    style->draw({1, 1, 9, 7}, Ref<IWidgetLook>(makeObj<ShadesLook>().get()), canvas.dc);
    return pixelRows(canvas, shadesLegend({{'c', plat::rgbPixel(30, 60, 90)}}));
}

TEST(StylePersistence, LabelStyleWithItsOptions)
{
    Ref<FontTk> font = makeObj<FontTk>(Str("Courier"), 9, true);
    Ref<LabelStyleTk> style = makeObj<LabelStyleTk>(
        Ref<IBorderStyle>(makeObj<FrameBorderStyle>(2, Col24(30, 60, 90)).get()), Ref<IFontDef>(font.get()),
        Col24(1, 2, 3), Col24(4, 5, 6), Col24(7, 8, 9), Col24(10, 11, 12), true,
        Ref<IPositioner>(makeObj<FloatPos>(0.3f).get()), Ref<IPositioner>(makeObj<MaxAligner>().get()));
    Ref<LabelStyleTk> loaded = roundTrip(style);
    ASSERT_TRUE(loaded);
    Ref<FrameBorderStyle> frame = refCast<FrameBorderStyle>(loaded->getBorderStyle());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->margins.get(), 2);
    EXPECT_EQ(drawnFrame(loaded->getBorderStyle()), drawnFrame(style->getBorderStyle()));
    EXPECT_EQ(loaded->getFont()->getFaceName(), "Courier");
    EXPECT_TRUE(loaded->getFont()->isBold());
    EXPECT_EQ(loaded->getBackCol(), Col24(1, 2, 3));
    EXPECT_EQ(loaded->getAltForeCol(), Col24(10, 11, 12));
    EXPECT_TRUE(loaded->isAutoSize());
    EXPECT_EQ(loaded->getHPosit()->getOffset(100, 20), 24);
    EXPECT_EQ(loaded->getVPosit()->getName(), "Max");
}

TEST(StylePersistence, EditAndSliderStylesWithTheirFrames)
{
    Ref<EditStyleTk> edit = makeObj<EditStyleTk>(Ref<IBorderStyle>(makeObj<OpenDlgModalFrameBorderStyle>(2).get()),
                                                 Ref<IFontDef>(makeObj<FontTk>(Str("Arial"), 11).get()), Col24(9, 9, 9),
                                                 Col24(), true, -40);
    Ref<EditStyleTk> loadedEdit = roundTrip(edit);
    ASSERT_TRUE(loadedEdit);
    EXPECT_EQ(drawnFrame(loadedEdit->getBorderStyle()), drawnFrame(edit->getBorderStyle()));
    EXPECT_EQ(loadedEdit->getTabDist(), -40);
    EXPECT_EQ(loadedEdit->getBackCol(), Col24(9, 9, 9));

    Ref<StdSliderStyleTk> slider =
        makeObj<StdSliderStyleTk>(Ref<IBorderStyle>(makeObj<ClientEdgeBorderStyle>().get()), 33);
    Ref<StdSliderStyleTk> loadedSlider = roundTrip(slider);
    ASSERT_TRUE(loadedSlider);
    EXPECT_EQ(loadedSlider->knobWidth.get(), 33);
    EXPECT_EQ(loadedSlider->getBorderStyle()->getName(), "ClientEdge");
}

TEST(StylePersistence, LooksKeepTheirShades)
{
    Ref<WidgetLookTk> look = makeObj<WidgetLookTk>(Ref<IWidgetLook>(makeObj<CustomWidgetLook>(Col24(90, 120, 200)).get()));
    Ref<WidgetLookTk> loaded = roundTrip(look);
    ASSERT_TRUE(loaded);
    Ref<CustomWidgetLook> custom = refCast<CustomWidgetLook>(loaded->value());
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->base3DColor.get(), Col24(90, 120, 200));
    Ref<WidgetLookTk> system = roundTrip(makeObj<WidgetLookTk>(makeSystemWidgetLook()));
    ASSERT_TRUE(system);
    EXPECT_TRUE(refCast<SystemWidgetLook>(system->value()));
}

TEST(StylePersistence, SkinsKeepTheirPartsAndTheirSharing)
{
    Ref<IFontDef> font(makeObj<FontTk>(Str("Courier"), 9).get());
    Ref<ButtonStyleTk> button = makeObj<ButtonStyleTk>(font, Col24(1, 2, 3));
    Ref<TabStripStyleTk> tabs = makeObj<TabStripStyleTk>(font, Col24(4, 5, 6), 3, 4, true);
    Ref<EditStyleTk> edit = makeObj<EditStyleTk>(Ref<IBorderStyle>(makeObj<DlgModalFrameBorderStyle>().get()), font,
                                                 Col24(), Col24(), false, 7);
    Ref<SkinTk> skin = makeObj<SkinTk>(Ref<IButtonStyle>(button.get()), Ref<ILabelStyle>(makeObj<LabelStyleDefaultTk>().get()),
                                       Ref<IEditStyle>(edit.get()), Ref<IEditStyle>(edit.get()),
                                       Ref<IListBoxStyle>(makeObj<ListBoxStyleDefaultTk>().get()),
                                       Ref<ISliderStyle>(makeObj<SliderStyleDefaultTk>().get()),
                                       Ref<ITabStripStyle>(tabs.get()), Ref<IColor>(makeObj<ColorTk>(0.0f, 1.0f, 0.0f).get()));
    Ref<SkinTk> loaded = roundTrip(skin);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getButtonStyle()->getForeCol(), Col24(1, 2, 3));
    EXPECT_EQ(loaded->getTabStripStyle()->getBevel(), 4);
    EXPECT_TRUE(loaded->getTabStripStyle()->isJustified());
    EXPECT_EQ(loaded->getEditStyle()->getBorderStyle()->getName(), "DlgModalFrame");
    // Shared objects stay shared: one edit style for both parts, one font for all styles.
    EXPECT_EQ(loaded->getEditStyle().get(), loaded->getDisplayStyle().get());
    EXPECT_EQ(loaded->getButtonStyle()->getFont().get(), loaded->getTabStripStyle()->getFont().get());
    EXPECT_EQ(loaded->getSliderStyle()->getTrackLength(Dims{100, 10}, true), 80);
}

} // namespace
} // namespace styles_test
