// TovekImportCfg: each value at its three data inputs is stored at once in the process's one
// importer settings record (e3d::ImportSettings), shared by every TovekImportCfg; the
// value that arrived last wins. It has no output.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

class TovekImportCfg : public StdProcessor {
    VN_OBJ(TovekImportCfg)
    VN_DATA_INPUT(twoSidedFaces);
    VN_DATA_INPUT(autoSmoothing);
    VN_DATA_INPUT(smoothingAngle);

public:
    TovekImportCfg();
    void setTwoSidedFaces(Ref<BooleanToken> token);
    void setAutoSmoothing(Ref<BooleanToken> token);
    // Clamped to 0 .. 180 degrees; not a number gives 0.
    void setSmoothingAngle(Ref<RealToken> token);
};

} // namespace vn
