// The processors that make or combine whole universes:
//   TovekDefaultUni  each signal at "generate" emits a new empty universe (its default colour
//                    and material only) on "model"; it keeps none
//   TovekMergeUni    keeps the universe token at "model"; each universe at "add" is moved into
//                    it (nodes whose names are taken there get new unique names), the model is
//                    marked changed for every holder, and "done" fires once
#pragma once

#include "core/StdProcessor.h"
#include "tokens/SceneTokens.h"

namespace vn {

class TovekDefaultUni : public StdProcessor {
    VN_OBJ(TovekDefaultUni)
    VN_EV_INPUT(generate);
    VN_EV_OUTPUT(model);

public:
    TovekDefaultUni();
    void onGenerate();
};

class TovekMergeUni : public StdProcessor {
    VN_OBJ(TovekMergeUni)
    VN_DATA_INPUT(model);
    VN_EV_INPUT(add);
    VN_EV_OUTPUT(done);
    VN_LINK(UniverseToken, lastUni);   // the model token; empty until one arrives

public:
    TovekMergeUni();
    void setModel(Ref<UniverseToken> token);
    // With no model, nothing (no "done"). A model or an added token without a universe, or both
    // carrying the same universe, merge nothing, and "done" fires as after a failed merge.
    void addUniverse(Ref<UniverseToken> token);
};

} // namespace vn
