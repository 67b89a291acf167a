#include "components/scene3d/ImportConfig.h"

#include "engine3d/BuiltinShapes.h"

namespace vn {

TovekImportCfg::TovekImportCfg()
{
    declareInput<&TovekImportCfg::setTwoSidedFaces>(twoSidedFaces, "BooleanToken");
    declareInput<&TovekImportCfg::setAutoSmoothing>(autoSmoothing, "BooleanToken");
    declareInput<&TovekImportCfg::setSmoothingAngle>(smoothingAngle, "RealToken");
}

void TovekImportCfg::setTwoSidedFaces(Ref<BooleanToken> token) { e3d::ImportSettings::instance().setTwoSidedFaces(token->value()); }

void TovekImportCfg::setAutoSmoothing(Ref<BooleanToken> token) { e3d::ImportSettings::instance().setAutoSmoothing(token->value()); }

void TovekImportCfg::setSmoothingAngle(Ref<RealToken> token) { e3d::ImportSettings::instance().setSmoothingAngle(token->value()); }

} // namespace vn
