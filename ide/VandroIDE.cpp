#include "ide/VandroIDE.h"

#include "core/Vandrel.h"

namespace vn {

VandroIDE::VandroIDE()
{
    declareInput<&VandroIDE::onLabelsStyle>(labelsStyle, "LabelStyleToken");
    declareInput<&VandroIDE::onWiringStyle>(wiringStyle, "WiringStyleToken");
    declareInput<&VandroIDE::onBackground>(background, "BackgroundToken");
}

void VandroIDE::onLabelsStyle(Ref<LabelStyleToken> token) { getVandrel()->setLabelStyle(Ref<Obj>(token.get())); }
void VandroIDE::onWiringStyle(Ref<WiringStyleToken> token) { getVandrel()->setWiringStyle(Ref<Obj>(token.get())); }
void VandroIDE::onBackground(Ref<BackgroundToken> token) { getVandrel()->setBackground(Ref<Obj>(token.get())); }

// One in the whole process.
VN_REGISTER_PROCESSOR(VandroIDE, "Vandrel", "Vandrel IDE", 1, 1);

} // namespace vn
