// VandroIDE: hands the IDE's label style, wiring style and work-screen background to the engine
// manager, which keeps them for the whole process (only one may exist). Unconnected, its data
// inputs receive their defaults when its view is linked, which installs the default looks.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/IdeTokens.h"
#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"

namespace vn {

class VandroIDE : public StdProcessor {
    VN_OBJ(VandroIDE)
    VN_DATA_INPUT(labelsStyle);
    VN_DATA_INPUT(wiringStyle);
    VN_DATA_INPUT(background);

    VandroIDE();

    void onLabelsStyle(Ref<LabelStyleToken> token);
    // The manager keeps the style and asks for a repaint, also when the same style comes again.
    void onWiringStyle(Ref<WiringStyleToken> token);
    void onBackground(Ref<BackgroundToken> token);
};

} // namespace vn
