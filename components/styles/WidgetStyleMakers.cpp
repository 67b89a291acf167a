#include "components/styles/WidgetStyleMakers.h"

#include "core/ColorTables.h"

#include <algorithm>

namespace vn {

// --- ButtonStyleMaker ---------------------------------------------------------------------------

ButtonStyleMaker::ButtonStyleMaker()
{
    declareInput<&ButtonStyleMaker::onFont>(font, "FontToken");
    declareInput<&ButtonStyleMaker::onForeCol>(foreCol, "ColorToken");
    declareOutput(style, "ButtonStyleToken");
    foreCol->setDefaultToken(makeObj<ColorVarTk>(0.0f, 0.0f, 0.0f));
}

void ButtonStyleMaker::onFont(Ref<FontToken> token)
{
    curFont = Ref<IFontDef>(token.get());
    emitStyle();
}

void ButtonStyleMaker::onForeCol(Ref<ColorToken> token)
{
    m_foreCol = token->toCol24();
    emitStyle();
}

void ButtonStyleMaker::emitStyle()
{
    if (curFont)
        style->emit(makeObj<ButtonStyleTk>(curFont, m_foreCol));
}

// --- ButtonStyleDetails -------------------------------------------------------------------------

ButtonStyleDetails::ButtonStyleDetails()
{
    declareInput<&ButtonStyleDetails::onStyle>(style, "ButtonStyleToken");
    declareOutput(font, "FontToken");
    declareOutput(foreCol, "ColorToken");
}

void ButtonStyleDetails::onStyle(Ref<ButtonStyleToken> token)
{
    const Col24 color = token->getForeCol();
    foreCol->emit(makeObj<ColorTk>(byteToUnit[color.red], byteToUnit[color.green], byteToUnit[color.blue]));
    Ref<IFontDef> definition = token->getFont();
    if (!definition)
        return;
    // Every font definition the system makes is a font token: that very object goes on.
    if (Ref<Token> fontToken = refCast<Token>(definition)) {
        font->emit(fontToken);
        return;
    }
    font->emit(makeObj<FontTk>(definition->getFaceName(), definition->getSize(), definition->isBold(),
                               definition->isItalic(), definition->isUnderline(), definition->isStrikeThrough()));
}

// --- TabStripStyleMaker -------------------------------------------------------------------------

namespace {

int32_t clampTo10(int32_t value) { return std::clamp(value, 0, 10); }

} // namespace

TabStripStyleMaker::TabStripStyleMaker()
{
    declareInput<&TabStripStyleMaker::onFont>(font, "FontToken");
    declareInput<&TabStripStyleMaker::onTextCol>(textCol, "ColorToken");
    declareInput<&TabStripStyleMaker::onMagnify>(magnify, "IntegerToken");
    declareInput<&TabStripStyleMaker::onBevel>(bevel, "IntegerToken");
    declareInput<&TabStripStyleMaker::onJustified>(justified, "BooleanToken");
    declareOutput(style, "TabStripStyleToken");
    textCol->setDefaultToken(makeObj<ColorVarTk>(0.0f, 0.0f, 0.0f));
    magnify->setDefaultToken(makeObj<IntVarTk>(2));
    bevel->setDefaultToken(makeObj<IntVarTk>(2));
    justified->setDefaultToken(makeObj<BoolVarTk>(true));
}

void TabStripStyleMaker::onFont(Ref<FontToken> token)
{
    curFont = Ref<IFontDef>(token.get());
    emitStyle();
}

void TabStripStyleMaker::onTextCol(Ref<ColorToken> token)
{
    m_textCol = token->toCol24();
    emitStyle();
}

void TabStripStyleMaker::onMagnify(Ref<IntegerToken> token)
{
    m_magnify = clampTo10(token->value());
    emitStyle();
}

void TabStripStyleMaker::onBevel(Ref<IntegerToken> token)
{
    m_bevel = clampTo10(token->value());
    emitStyle();
}

void TabStripStyleMaker::onJustified(Ref<BooleanToken> token)
{
    m_justified = token->value();
    emitStyle();
}

void TabStripStyleMaker::emitStyle()
{
    if (curFont)
        style->emit(makeObj<TabStripStyleTk>(curFont, m_textCol, m_magnify, m_bevel, m_justified));
}

// --- SliderStyleMaker ---------------------------------------------------------------------------

SliderStyleMaker::SliderStyleMaker()
{
    declareInput<&SliderStyleMaker::onBorder>(border, "BorderStyleToken");
    declareInput<&SliderStyleMaker::onKnobWidth>(knobWidth, "IntegerToken");
    declareOutput(style, "SliderStyleToken");
    knobWidth->setDefaultToken(makeObj<IntVarTk>(20));
    border->setDefaultToken(makeObj<BorderStyleVarTk>(Str("None")));
}

void SliderStyleMaker::onBorder(Ref<BorderStyleToken> token)
{
    curBorderStyle = token->getBorderStyle();
    emitStyle();
}

void SliderStyleMaker::onKnobWidth(Ref<IntegerToken> token)
{
    m_knobWidth = std::clamp(token->value(), 6, 1000);
    emitStyle();
}

void SliderStyleMaker::emitStyle()
{
    if (curBorderStyle)
        style->emit(makeObj<StdSliderStyleTk>(curBorderStyle, m_knobWidth));
}

// --- ListBoxStyleMaker --------------------------------------------------------------------------

ListBoxStyleMaker::ListBoxStyleMaker()
{
    declareInput<&ListBoxStyleMaker::onBorder>(border, "BorderStyleToken");
    declareInput<&ListBoxStyleMaker::onFont>(font, "FontToken");
    declareOutput(style, "ListBoxStyleToken");
    font->setDefaultToken(makeObj<FontVarTk>(Str("MS Sans Serif"), 14));
}

void ListBoxStyleMaker::onBorder(Ref<BorderStyleToken> token)
{
    curBorderStyle = token->getBorderStyle();
    emitStyle();
}

void ListBoxStyleMaker::onFont(Ref<FontToken> token)
{
    curFont = Ref<IFontDef>(token.get());
    emitStyle();
}

void ListBoxStyleMaker::emitStyle()
{
    if (curBorderStyle && curFont)
        style->emit(makeObj<ListBoxStyleTk>(curBorderStyle, curFont));
}

} // namespace vn
