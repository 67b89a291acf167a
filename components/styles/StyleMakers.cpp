#include "components/styles/StyleMakers.h"

#include "core/ColorMath.h"
#include "tokens/StyleTokens.h"
#include "ui/GdiHelpers.h"

namespace vn {

namespace {

// The held colour token's colour as bytes; black when none is held.
Col24 colorOf(const Link<ColorToken>& held) { return held ? held->toCol24() : Col24(); }

} // namespace

// --- StyleMaker ---------------------------------------------------------------------------------

StyleMaker::StyleMaker(const Str& borderName, const float backColor[3], const float foreColor[3])
{
    declareInput<&StyleMaker::onBorder>(border, "BorderStyleToken");
    border->setDefaultToken(makeObj<BorderStyleVarTk>(borderName));
    declareInput<&StyleMaker::onFont>(font, "FontToken");
    declareInput<&StyleMaker::onBackCol>(backCol, "ColorToken");
    backCol->setDefaultToken(makeObj<ColorVarTk>(backColor));
    declareInput<&StyleMaker::onForeCol>(foreCol, "ColorToken");
    foreCol->setDefaultToken(makeObj<ColorVarTk>(foreColor));
}

void StyleMaker::onBorder(Ref<BorderStyleToken> token)
{
    curBorderStyle = token->getBorderStyle();
    makeStyle();
}

void StyleMaker::onFont(Ref<FontToken> token)
{
    curFont = Ref<IFontDef>(token.get());
    makeStyle();
}

void StyleMaker::onBackCol(Ref<ColorToken> token)
{
    curBackCol = token;
    makeStyle();
}

void StyleMaker::onForeCol(Ref<ColorToken> token)
{
    curForeCol = token;
    makeStyle();
}

// --- LabelStyleMaker ----------------------------------------------------------------------------

LabelStyleMaker::LabelStyleMaker() : StyleMaker(Str("None"), getBtnFaceColor().data(), getBtnTextColor().data())
{
    declareInput<&LabelStyleMaker::onAltBackCol>(altBackCol, "ColorToken");
    altBackCol->setDefaultToken(makeObj<ColorVarTk>(getBtnTextColor().data()));
    declareInput<&LabelStyleMaker::onAltForeCol>(altForeCol, "ColorToken");
    altForeCol->setDefaultToken(makeObj<ColorVarTk>(getBtnFaceColor().data()));
    declareInput<&LabelStyleMaker::onAutoSize>(autoSize, "BooleanToken");
    autoSize->setDefaultToken(makeObj<BoolVarTk>(true));
    declareInput<&LabelStyleMaker::onHPos>(hPos, "PositionerToken");
    declareInput<&LabelStyleMaker::onVPos>(vPos, "PositionerToken");
    declareOutput(style, "LabelStyleToken");
}

void LabelStyleMaker::onAltBackCol(Ref<ColorToken> token)
{
    curAltBackCol = token;
    makeStyle();
}

void LabelStyleMaker::onAltForeCol(Ref<ColorToken> token)
{
    curAltForeCol = token;
    makeStyle();
}

void LabelStyleMaker::onAutoSize(Ref<BooleanToken> token)
{
    curAutoSize = token->value();
    makeStyle();
}

void LabelStyleMaker::onHPos(Ref<PositionerToken> token)
{
    curHPositioner = token->getPositioner();
    makeStyle();
}

void LabelStyleMaker::onVPos(Ref<PositionerToken> token)
{
    curVPositioner = token->getPositioner();
    makeStyle();
}

void LabelStyleMaker::makeStyle()
{
    if (!curBorderStyle || !curFont || !curHPositioner || !curVPositioner)
        return;
    style->emit(makeObj<LabelStyleTk>(curBorderStyle, curFont, colorOf(curBackCol), colorOf(curForeCol),
                                      colorOf(curAltBackCol), colorOf(curAltForeCol), curAutoSize.get(), curHPositioner,
                                      curVPositioner));
}

// --- TextEdStyleMaker, EditStyleMaker -----------------------------------------------------------

TextEdStyleMaker::TextEdStyleMaker() : StyleMaker(Str("Frame"), editBackColor, blackColor)
{
    declareInput<&TextEdStyleMaker::onAutoSize>(autoSize, "BooleanToken");
    autoSize->setDefaultToken(makeObj<BoolVarTk>(true));
    declareInput<&TextEdStyleMaker::onTabDist>(tabDist, "IntegerToken");
    tabDist->setDefaultToken(makeObj<IntVarTk>(3000));
}

void TextEdStyleMaker::onAutoSize(Ref<BooleanToken> token)
{
    curAutoSize = token->value();
    makeStyle();
}

void TextEdStyleMaker::onTabDist(Ref<IntegerToken> token)
{
    curTabDist = token->value();
    makeStyle();
}

EditStyleMaker::EditStyleMaker() { declareOutput(style, "EditStyleToken"); }

void EditStyleMaker::makeStyle()
{
    if (!curBorderStyle || !curFont)
        return;
    style->emit(makeObj<EditStyleTk>(curBorderStyle, curFont, colorOf(curBackCol), colorOf(curForeCol),
                                     curAutoSize.get(), curTabDist.get()));
}

} // namespace vn
