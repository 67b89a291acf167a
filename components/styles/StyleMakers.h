// The makers of framed widget styles. StyleMaker collects the four parts every framed style has
// (border style, font, background and text colour) from its first four inputs and keeps the
// latest of each: the border style object the token hands out, the font and colour tokens
// themselves (colours are read only when a style is built, missing ones make black). Every
// token on any input calls makeStyle, which emits a new style on `style` once the values the
// subclass requires are there; the maker never compares with what it sent before.
//   LabelStyleMaker  "Style Maker (Labels)": label styles; requires border style, font and the
//                    two positioners; defaults "None" and the system button face and text
//                    colours, the alternative pair exchanged
//   EditStyleMaker   "Style Maker (Text Based Editors and Displays)": edit styles; requires
//                    border style and font; defaults "Frame", the edit background and black,
//                    automatic size on, tab distance 3000 (passed on unbounded)
// TextEdStyleMaker is the base of the text widgets' makers: the automatic size and tab distance.
#pragma once

#include "core/Atom.h"
#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/FontTokens.h"
#include "tokens/OptionTokens.h"

namespace vn {

class StyleMaker : public StdProcessor {
public:
    VN_DATA_INPUT(border);
    VN_DATA_INPUT(font);
    VN_DATA_INPUT(backCol);
    VN_DATA_INPUT(foreCol);
    VN_DATA_OUTPUT(style);   // made by the subclass: its token type
    VN_LINK(IBorderStyle, curBorderStyle);
    VN_LINK(IFontDef, curFont);
    VN_LINK(ColorToken, curBackCol);
    VN_LINK(ColorToken, curForeCol);

    void onBorder(Ref<BorderStyleToken> token);
    void onFont(Ref<FontToken> token);
    void onBackCol(Ref<ColorToken> token);
    void onForeCol(Ref<ColorToken> token);
    // Builds and emits one style when the required values are there.
    virtual void makeStyle() = 0;

protected:
    StyleMaker(const Str& borderName, const float backColor[3], const float foreColor[3]);
};

class LabelStyleMaker : public StyleMaker {
    VN_OBJ(LabelStyleMaker)
    VN_DATA_INPUT(altBackCol);
    VN_DATA_INPUT(altForeCol);
    VN_DATA_INPUT(autoSize);
    VN_DATA_INPUT(hPos);
    VN_DATA_INPUT(vPos);
    VN_LINK(ColorToken, curAltBackCol);
    VN_LINK(ColorToken, curAltForeCol);
    VN_ATOM(bool, curAutoSize, false);
    VN_LINK(IPositioner, curHPositioner);
    VN_LINK(IPositioner, curVPositioner);

    // The system colours of this moment become the colour defaults.
    LabelStyleMaker();
    void onAltBackCol(Ref<ColorToken> token);
    void onAltForeCol(Ref<ColorToken> token);
    void onAutoSize(Ref<BooleanToken> token);
    void onHPos(Ref<PositionerToken> token);
    void onVPos(Ref<PositionerToken> token);
    void makeStyle() override;
};

class TextEdStyleMaker : public StyleMaker {
public:
    VN_DATA_INPUT(autoSize);
    VN_DATA_INPUT(tabDist);
    VN_ATOM(bool, curAutoSize, false);
    VN_ATOM(int32_t, curTabDist, 0);

    void onAutoSize(Ref<BooleanToken> token);
    void onTabDist(Ref<IntegerToken> token);

protected:
    TextEdStyleMaker();
};

class EditStyleMaker : public TextEdStyleMaker {
    VN_OBJ(EditStyleMaker)
    EditStyleMaker();
    void makeStyle() override;
};

} // namespace vn
