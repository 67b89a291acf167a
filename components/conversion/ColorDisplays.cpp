#include "components/conversion/ColorDisplays.h"

#include "core/ColorTables.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "ui/GdiHelpers.h"

namespace vn {

void ColorPanel::redraw()
{
    plat::WindowHandle pane = getPane();
    if (!pane)
        return;
    plat::WindowContext context(pane);
    plat::Rect client;
    plat::clientRect(pane, client);
    const Col24 bytes(unitToByte(m_rgb[0]), unitToByte(m_rgb[1]), unitToByte(m_rgb[2]));
    fillRectColor(client, toColorRef(bytes), context.dc());
}

void ColorPanel::getRGB(float rgb[3]) const
{
    for (int i = 0; i < 3; ++i)
        rgb[i] = m_rgb[i];
}

void ColorPanel::show(ColorToken& token)
{
    float rgb[3];
    token.getRGB(rgb);
    if (rgb[0] == m_rgb[0] && rgb[1] == m_rgb[1] && rgb[2] == m_rgb[2])
        return;
    for (int i = 0; i < 3; ++i)
        m_rgb[i] = rgb[i];
    redraw();
}

ColorDisplay::ColorDisplay() { declareInput<&ColorDisplay::onCol>(col, "ColorToken"); }

void ColorDisplay::onCol(Ref<ColorToken> token) { show(*token); }

ColorEvDisplay::ColorEvDisplay() { declareInput<&ColorEvDisplay::onSetCol>(setCol, "ColorToken"); }

void ColorEvDisplay::onSetCol(Ref<ColorToken> token) { show(*token); }

ColorBox::ColorBox() { declareOutput(evCol, "ColorToken"); }

void ColorBox::onMouseDown(MousePoint)
{
    float rgb[3];
    getRGB(rgb);
    evCol->emit(makeObj<ColorTk>(rgb));
}

} // namespace vn
