#include "platform/gui/controls/Static.h"

namespace plat {

void Static::paint(DeviceContext& dc, const Rect& client)
{
    dc.fillSolidRect(client, systemColor(SystemColor::ButtonFace));
    dc.selectFont(m_font);
    dc.setBackgroundMode(BackgroundMode::Transparent);
    dc.setTextColor(textColor(SystemColor::WindowText));
    uint32_t style = windowStyle(m_window);
    uint32_t format = textFormat::wordBreak | textFormat::expandTabs;
    uint32_t align = style & 0x3;
    if (align == ss::center)
        format |= textFormat::center;
    else if (align == ss::right)
        format |= textFormat::right;
    if (style & ss::noPrefix)
        format |= textFormat::noPrefix;
    Rect area = client;
    dc.drawText(windowText(m_window), area, format);
}

} // namespace plat
