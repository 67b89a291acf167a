// The makers of the button, tab-strip, slider and list-box styles, and the button style details.
// A maker keeps the latest of each part (the font and border style objects themselves, the
// plain values as copies) and emits a new style on `style` for every token once its required
// part is there; it never compares with what it sent before.
//   ButtonStyleMaker    "Style Maker (Buttons)": font and text colour; requires a font
//   ButtonStyleDetails  "Style Details (Buttons)": a button style's text colour, then its font
//   TabStripStyleMaker  "Style Maker (Tab Strips)": font, caption colour, magnification and bevel
//                       (each clamped to 0..10), justification; requires a font
//   SliderStyleMaker    "Style Maker (Sliders)": border style and knob width (clamped to
//                       6..1000); requires a border style
//   ListBoxStyleMaker   "Style Maker (ListBoxes)": border style and font; requires both
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/FontTokens.h"
#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"

namespace vn {

class ButtonStyleMaker : public StdProcessor {
    VN_OBJ(ButtonStyleMaker)
    VN_DATA_INPUT(font);
    VN_DATA_INPUT(foreCol);
    VN_DATA_OUTPUT(style);
    VN_LINK(IFontDef, curFont);

    ButtonStyleMaker();
    void onFont(Ref<FontToken> token);
    void onForeCol(Ref<ColorToken> token);
    void emitStyle();

private:
    Col24 m_foreCol;   // curForeCol: not stored
};

class ButtonStyleDetails : public StdProcessor {
    VN_OBJ(ButtonStyleDetails)
    VN_DATA_INPUT(style);
    VN_DATA_OUTPUT(font);
    VN_DATA_OUTPUT(foreCol);

    ButtonStyleDetails();
    void onStyle(Ref<ButtonStyleToken> token);
};

class TabStripStyleMaker : public StdProcessor {
    VN_OBJ(TabStripStyleMaker)
    VN_DATA_INPUT(font);
    VN_DATA_INPUT(textCol);
    VN_DATA_INPUT(magnify);
    VN_DATA_INPUT(bevel);
    VN_DATA_INPUT(justified);
    VN_DATA_OUTPUT(style);
    VN_LINK(IFontDef, curFont);

    TabStripStyleMaker();
    void onFont(Ref<FontToken> token);
    void onTextCol(Ref<ColorToken> token);
    void onMagnify(Ref<IntegerToken> token);
    void onBevel(Ref<IntegerToken> token);
    void onJustified(Ref<BooleanToken> token);
    void emitStyle();

private:
    // The plain values (curTextCol ...): not stored.
    Col24 m_textCol;
    int32_t m_magnify = 0;
    int32_t m_bevel = 0;
    bool m_justified = false;
};

class SliderStyleMaker : public StdProcessor {
    VN_OBJ(SliderStyleMaker)
    VN_DATA_INPUT(border);
    VN_DATA_INPUT(knobWidth);
    VN_DATA_OUTPUT(style);
    VN_LINK(IBorderStyle, curBorderStyle);

    SliderStyleMaker();
    void onBorder(Ref<BorderStyleToken> token);
    void onKnobWidth(Ref<IntegerToken> token);
    void emitStyle();

private:
    int32_t m_knobWidth = 0;   // curKnobWidth: not stored
};

class ListBoxStyleMaker : public StdProcessor {
    VN_OBJ(ListBoxStyleMaker)
    VN_DATA_INPUT(border);
    VN_DATA_INPUT(font);
    VN_DATA_OUTPUT(style);
    VN_LINK(IFontDef, curFont);
    VN_LINK(IBorderStyle, curBorderStyle);

    ListBoxStyleMaker();
    void onBorder(Ref<BorderStyleToken> token);
    void onFont(Ref<FontToken> token);
    void emitStyle();
};

} // namespace vn
