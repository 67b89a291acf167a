// The colour widgets. ColorPanel is their shared base: a self-painted pane filled with the
// colour it holds (white when made), repainted at once when a different colour arrives (exact
// float comparison) and on every paint message. Components are kept as they arrive, without
// clamping, and drawn through the unit-to-byte table.
//   ColorDisplay    data input `col`
//   ColorEvDisplay  event input `setCol`, so it stays white until the first colour event
//   ColorBox        a ColorDisplay that emits the colour it holds on `evCol` when clicked
//   ColorConstant   a one-line text constant read as a colour and sent on `val`
#pragma once

#include "components/conversion/TextFormWidgets.h"
#include "tokens/ColorTokens.h"
#include "ui/FrameProcessor.h"

namespace vn {

class ColorPanel : public FrameProcessor {
public:
    // Fills the pane with the held colour; nothing before the pane exists.
    void redraw() override;
    // Red, green and blue as held.
    void getRGB(float rgb[3]) const;

protected:
    ColorPanel() = default;
    // Keeps and paints the token's colour when it differs from the held one.
    void show(ColorToken& token);

private:
    float m_rgb[3] = {1.0f, 1.0f, 1.0f};
};

class ColorDisplay : public ColorPanel {
    VN_OBJ(ColorDisplay)
    VN_DATA_INPUT(col);
    ColorDisplay();
    void onCol(Ref<ColorToken> token);
};

class ColorEvDisplay : public ColorPanel {
    VN_OBJ(ColorEvDisplay)
    VN_EV_INPUT(setCol);
    ColorEvDisplay();
    void onSetCol(Ref<ColorToken> token);
};

class ColorBox : public ColorDisplay {
    VN_OBJ(ColorBox)
    VN_EV_OUTPUT(evCol);
    ColorBox();
    // A press or a double click anywhere emits a new token of the held components.
    void onMouseDown(MousePoint point) override;
};

class ColorConstant : public TextFormConstant<ColorForm> {
    VN_OBJ(ColorConstant)
};

} // namespace vn
