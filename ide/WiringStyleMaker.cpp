#include "ide/WiringStyleMaker.h"

#include "core/ColorTables.h"
#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "tokens/IdeTokens.h"

namespace vn {

namespace {

const float s_defaultColor[3] = {0.5f, 0.5f, 0.5f};

Col24 toCol24(const float (&rgb)[3])
{
    const ColorComponentConverter& converter = ColorComponentConverter::shared();
    return Col24(converter.toByte(rgb[0]), converter.toByte(rgb[1]), converter.toByte(rgb[2]));
}

} // namespace

WiringStyleMaker::WiringStyleMaker()
{
    declareInput<&WiringStyleMaker::onFlavor>(flavor, "IntegerToken");
    declareInput<&WiringStyleMaker::onWiresWidth>(wiresWidth, "IntegerToken");
    declareInput<&WiringStyleMaker::onArrowsHeight>(arrowsHeight, "IntegerToken");
    declareInput<&WiringStyleMaker::onArrowsSlope>(arrowsSlope, "IntegerToken");
    declareInput<&WiringStyleMaker::onPadsLength>(padsLength, "IntegerToken");
    declareInput<&WiringStyleMaker::onWiresCol>(wiresCol, "ColorToken");
    declareInput<&WiringStyleMaker::onArrowsCol>(arrowsCol, "ColorToken");
    declareOutput(style, "WiringStyleToken");

    wiresWidth->setDefaultToken(makeObj<IntVarTk>(0));
    arrowsHeight->setDefaultToken(makeObj<IntVarTk>(3));
    arrowsSlope->setDefaultToken(makeObj<IntVarTk>(2));
    padsLength->setDefaultToken(makeObj<IntVarTk>(10));
    wiresCol->setDefaultToken(makeObj<ColorVarTk>(s_defaultColor));
    arrowsCol->setDefaultToken(makeObj<ColorVarTk>(s_defaultColor));
}

void WiringStyleMaker::takeInteger(int32_t& current, const Ref<IntegerToken>& token)
{
    if (!token)
        throw ConcreteUndefinedExcep("WiringStyleMaker: no integer");
    const int32_t value = token->value();
    if (value == current)
        return;
    current = value;
    sendStyle();
}

void WiringStyleMaker::takeColor(float (&current)[3], const Ref<ColorToken>& token)
{
    if (!token)
        throw ConcreteUndefinedExcep("WiringStyleMaker: no colour");
    token->getRGB(current);
    sendStyle();
}

void WiringStyleMaker::sendStyle()
{
    style->emit(makeObj<WiringStyleTk>(m_curWiresWidth, m_curArrowsHeight, m_curArrowsSlope, m_curPadsLength,
                                       toCol24(m_curWiresCol), toCol24(m_curArrowsCol)));
}

VN_REGISTER_PROCESSOR(WiringStyleMaker, "Vandrel", "Wiring Style Maker (Vandrel IDE)");

} // namespace vn
