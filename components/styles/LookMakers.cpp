#include "components/styles/LookMakers.h"

#include "components/styles/Positioners.h"
#include "components/styles/WidgetLooks.h"
#include "ui/GdiHelpers.h"

namespace vn {

// --- WidgetLookMaker ----------------------------------------------------------------------------

WidgetLookMaker::WidgetLookMaker()
{
    declareInput<&WidgetLookMaker::onBaseCol>(baseCol, "ColorToken");
    declareOutput(look, "WidgetLookToken");
    baseCol->setDefaultToken(makeObj<ColorVarTk>(0.75f, 0.75f, 0.75f));
}

void WidgetLookMaker::onBaseCol(Ref<ColorToken> token)
{
    m_baseCol = token->toCol24();
    emitLook();
}

void WidgetLookMaker::emitLook()
{
    Ref<CustomWidgetLook> custom = makeObj<CustomWidgetLook>(m_baseCol);
    look->emit(makeObj<WidgetLookTk>(Ref<IWidgetLook>(custom.get())));
}

// --- BackgroundMaker ----------------------------------------------------------------------------

BackgroundMaker::BackgroundMaker()
{
    declareInput<&BackgroundMaker::onColor>(color, "ColorToken");
    declareInput<&BackgroundMaker::onPicture>(picture, "ColorPicToken");
    declareInput<&BackgroundMaker::onMapping>(mapping, "PicMappingToken");
    declareOutput(background, "BackgroundToken");
    color->setDefaultToken(makeObj<ColorVarTk>(getBtnFaceColor().data()));
}

void BackgroundMaker::onColor(Ref<ColorToken> token)
{
    m_color = token->toCol24();
    emitBackground();
}

void BackgroundMaker::onPicture(Ref<ColorPicToken> token)
{
    curPicTk = token;
    emitBackground();
}

void BackgroundMaker::onMapping(Ref<PicMappingToken> token)
{
    curPicMapping = token->getMapping();
    emitBackground();
}

void BackgroundMaker::emitBackground() { background->emit(makeObj<BackgroundTk>(m_color, curPicTk, curPicMapping)); }

// --- FloatingPos --------------------------------------------------------------------------------

FloatingPos::FloatingPos()
{
    declareInput<&FloatingPos::onRatio>(ratio, "RealToken");
    declareOutput(pos, "PositionerToken");
}

void FloatingPos::onRatio(Ref<RealToken> token)
{
    float value = token->value();
    if (!(value >= 0.0f))
        value = 0.0f;   // below 0, or not a number
    else if (value > 1.0f)
        value = 1.0f;
    Ref<FloatPos> positioner = makeObj<FloatPos>(value);
    pos->emit(makeObj<PositionerTk>(Ref<IPositioner>(positioner.get())));
}

} // namespace vn
