// One-line labels.
//   Label, IntlLabel  a caption (or a key translated through a dictionary), highlighted in the
//                     style's alternate colours while `highlight` is true; a press emits the
//                     caption shown on `select`.
//   Comment           the designer's note: a caption in the fixed CommentLabelStyle with the
//                     system look; no widget, so it shows only while its work screen is edited,
//                     and a click does nothing.
#pragma once

#include "components/widgets/labels/LabelProcessors.h"

namespace vn {

class SingleLabel : public CaptionLabel {
    VN_ABSTRACT_OBJ(SingleLabel)
public:
    VN_DATA_INPUT(highlight);
    VN_EV_OUTPUT(select);

    void onHighlight(Ref<BooleanToken> token);
    void clicked(plat::Point point) override;

protected:
    SingleLabel();
};

class Label : public TextCaption<SingleLabel> {
    VN_OBJ(Label)
    Label() = default;
};

class IntlLabel : public KeyCaption<SingleLabel> {
    VN_OBJ(IntlLabel)
    IntlLabel() = default;
};

// The comment's look: black "ms sans serif" 14 on pale yellow, centred both ways, in a grey
// one-pixel frame; white on black when highlighted.
class CommentLabelStyle : public LabelStyleTk {
    VN_OBJ(CommentLabelStyle)
    CommentLabelStyle();
};

// A label without inputs in the fixed comment look; not a widget.
class SingleLabelX : public CaptionLabel {
    VN_ABSTRACT_OBJ(SingleLabelX)
public:
    bool isWidget() override { return false; }
    bool hasOwnSize() override { return true; }

protected:
    SingleLabelX() : CaptionLabel(Inputs::None) {}
    // The window, then the fixed style (also the frame) and the system look.
    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
};

class Comment : public TextCaption<SingleLabelX> {
    VN_OBJ(Comment)
    Comment() = default;
    bool isEditableInDesign() override { return true; }
};

} // namespace vn
