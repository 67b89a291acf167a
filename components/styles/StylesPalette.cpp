// The palette entries of the style, look, skin, font and border-style makers, one row per class
// in palette order, all in "UI Style"; the family stands after the conversions.
#include "components/styles/FontMaker.h"
#include "components/styles/FrameMakers.h"
#include "components/styles/LookMakers.h"
#include "components/styles/SkinMakers.h"
#include "components/styles/StyleMakers.h"
#include "components/styles/WidgetStyleMakers.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct StylesPaletteRegistration {
    StylesPaletteRegistration()
    {
        const char* const style = "UI Style";
        const PaletteRow rows[] = {
            paletteRow<LabelStyleMaker>(style, "Style Maker (Labels)"),
            paletteRow<EditStyleMaker>(style, "Style Maker (Text Based Editors and Displays)"),
            paletteRow<ButtonStyleMaker>(style, "Style Maker (Buttons)"),
            paletteRow<ButtonStyleDetails>(style, "Style Details (Buttons)"),
            paletteRow<TabStripStyleMaker>(style, "Style Maker (Tab Strips)"),
            paletteRow<SliderStyleMaker>(style, "Style Maker (Sliders)"),
            paletteRow<ListBoxStyleMaker>(style, "Style Maker (ListBoxes)"),
            paletteRow<WidgetLookMaker>(style, "Widget Look Maker"),
            paletteRow<BackgroundMaker>(style, "Background Maker"),
            paletteRow<FloatingPos>(style, "Floating Positioner"),
            paletteRow<SkinMaker>(style, "Skin Maker"),
            paletteRow<SkinDetails>(style, "Skin Details"),
            paletteRow<FontMaker>(style, "Font Maker"),
            paletteRow<FrameMaker>(style, "Frame (Border Style) Maker"),
            paletteRow<OpenFrameMaker>(style, "Open Frame (Border Style) Maker"),
        };
        registerPaletteRows(PaletteFamily::Styles, rows);
    }
};

const StylesPaletteRegistration s_stylesPaletteRegistration;

} // namespace

} // namespace vn
