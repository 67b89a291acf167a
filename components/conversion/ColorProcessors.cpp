#include "components/conversion/ColorProcessors.h"

namespace vn {

// --- ColorMaker ---------------------------------------------------------------------------------

ColorMaker::ColorMaker()
{
    declareInput<&ColorMaker::onR>(r, "RealToken");
    declareInput<&ColorMaker::onG>(g, "RealToken");
    declareInput<&ColorMaker::onB>(b, "RealToken");
    declareOutput(col, "ColorToken");
}

void ColorMaker::setComponent(float& component, float value)
{
    if (!(value >= 0.0f))
        value = 0.0f;   // below 0, or NaN
    else if (value > 1.0f)
        value = 1.0f;
    if (value == component)
        return;
    component = value;
    sendColor();
}

void ColorMaker::sendColor() { col->emit(makeObj<ColorTk>(m_red, m_green, m_blue)); }

// --- ColorEvSplit -------------------------------------------------------------------------------

ColorEvSplit::ColorEvSplit()
{
    declareInput<&ColorEvSplit::onCol>(col, "ColorToken");
    declareOutput(r, "RealToken");
    declareOutput(g, "RealToken");
    declareOutput(b, "RealToken");
}

void ColorEvSplit::onCol(Ref<ColorToken> token)
{
    float rgb[3];
    token->getRGB(rgb);
    r->emit(makeObj<RealTk>(rgb[0]));
    g->emit(makeObj<RealTk>(rgb[1]));
    b->emit(makeObj<RealTk>(rgb[2]));
}

// --- ColorDemux ---------------------------------------------------------------------------------

ColorDemux::ColorDemux()
{
    declareInput<&ColorDemux::onCol>(col, "ColorToken");
    declareInput<&ColorDemux::onSel>(sel, "IntegerToken");
    declareOutput(col0, "ColorToken");
    declareOutput(col1, "ColorToken");
    declareOutput(col2, "ColorToken");
    declareOutput(col3, "ColorToken");
}

void ColorDemux::onCol(Ref<ColorToken> token)
{
    const Link<DataOutputPort>* const outputs[] = {&col0, &col1, &col2, &col3};
    if (m_sel >= 0 && m_sel < 4)
        (*outputs[m_sel])->emit(Ref<Token>(token.get()));
}

void ColorDemux::onSel(Ref<IntegerToken> token)
{
    m_sel = token->value();
    col->pullToken();
}

// --- ContrastedColor ----------------------------------------------------------------------------

ContrastedColor::ContrastedColor()
{
    declareInput<&ContrastedColor::onA>(a, "ColorToken");
    declareOutput(res, "ColorToken");
}

void ContrastedColor::onA(Ref<ColorToken> token)
{
    float rgb[3];
    token->getRGB(rgb);
    for (float& component : rgb)
        component = component > 0.5f ? 0.0f : 1.0f;
    res->emit(makeObj<ColorTk>(rgb));
}

} // namespace vn
