#include "components/styles/FrameMakers.h"

#include "components/styles/BorderStyles.h"

namespace vn {

namespace {

void emitStyle(DataOutputPort& output, Ref<IBorderStyle> style) { output.emit(makeObj<BorderStyleTk>(style)); }

} // namespace

FrameMaker::FrameMaker()
{
    declareInput<&FrameMaker::onCol>(col, "ColorToken");
    declareInput<&FrameMaker::onWidth>(width, "IntegerToken");
    declareOutput(border, "BorderStyleToken");
    width->setDefaultToken(makeObj<IntVarTk>(1));
}

void FrameMaker::onCol(Ref<ColorToken> token)
{
    m_col = token->toCol24();
    emitBorder();
}

void FrameMaker::onWidth(Ref<IntegerToken> token)
{
    m_width = token->value();
    emitBorder();
}

void FrameMaker::emitBorder() { emitStyle(*border, Ref<IBorderStyle>(makeObj<FrameBorderStyle>(m_width, m_col).get())); }

OpenFrameMaker::OpenFrameMaker()
{
    declareInput<&OpenFrameMaker::onOpenEdge>(openEdge, "PlacementToken");
    declareOutput(border, "BorderStyleToken");
}

void OpenFrameMaker::onOpenEdge(Ref<PlacementToken> token)
{
    m_openEdge = token->getPlacement()->getSide();
    emitBorder();
}

void OpenFrameMaker::emitBorder()
{
    emitStyle(*border, Ref<IBorderStyle>(makeObj<OpenDlgModalFrameBorderStyle>(m_openEdge).get()));
}

} // namespace vn
