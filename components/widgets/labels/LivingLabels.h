// Living labels: one-line labels drawn in the style's alternate colours exactly while the
// mouse cursor is over their control (the engine's hover tracking calls onMouseEnter and
// onMouseLeave at the refresh ticks); every press sends a signal on `click`, then the caption
// shown on `select`.
//   LivingLabel       the caption arrives as text.
//   IntlLivingLabel   the caption is a key translated through a dictionary.
#pragma once

#include "components/widgets/labels/LabelProcessors.h"

namespace vn {

class LivingLabelBase : public CaptionLabel {
    VN_ABSTRACT_OBJ(LivingLabelBase)
public:
    VN_EV_OUTPUT(click);
    VN_EV_OUTPUT(select);

    // Each changes the highlight only when it differs.
    void onMouseEnter() override;
    void onMouseLeave() override;
    void clicked(plat::Point point) override;

protected:
    LivingLabelBase();
};

class LivingLabel : public TextCaption<LivingLabelBase> {
    VN_OBJ(LivingLabel)
    LivingLabel() = default;
};

class IntlLivingLabel : public KeyCaption<LivingLabelBase> {
    VN_OBJ(IntlLivingLabel)
    IntlLivingLabel() = default;
};

} // namespace vn
