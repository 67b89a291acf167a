#include "ui/ButtonWnd.h"

#include "platform/gui/Input.h"
#include "platform/gui/Paint.h"
#include "ui/GdiHelpers.h"
#include "ui/WidgetLookShades.h"

#include <cstring>
#include <utility>

namespace vn {

namespace {

Point16 toPoint16(plat::Point point) { return {int16_t(point.x), int16_t(point.y)}; }

} // namespace

ButtonWind::ButtonWind(plat::WindowHandle parent, const Ref<IButtonController>& controller, const plat::Rect& rect)
    : m_controller(controller)
{
    plat::CreateParams params;
    params.style = plat::ws::child | plat::ws::visible | plat::ws::clipSiblings;
    params.rect = rect;
    params.parent = parent;
    params.id = 0;
    create(params);
}

ButtonWind::~ButtonWind() = default;

void ButtonWind::setCaption(const Str& caption)
{
    if (std::strcmp(caption.c_str(), m_caption.c_str()) == 0)
        return;
    m_caption = caption;
    stale(handle());
}

void ButtonWind::setPushed(bool pushed)
{
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    stale(handle());
}

void ButtonWind::setLook(const Ref<IWidgetLook>& look)
{
    m_look.setSupplier(look.get());
    stale(handle());
}

void ButtonWind::setStyle(const Ref<IButtonStyle>& style)
{
    Ref<IFontDef> definition = style->getFont();   // an empty style or font raises
    m_font = plat::Font();
    m_font = createFontFromDef(definition, -1);
    m_style.setSupplier(style.get());
    stale(handle());
}

WinPicture24* ButtonWind::getFacePicture(Dims size)
{
    if (m_facePicture && !(m_facePicture->getDims() == size))
        m_facePicture.reset();
    if (!m_facePicture) {
        Picture24* made = ConcretePictureFactory::shared().createPicture(size);
        auto* picture = dynamic_cast<WinPicture24*>(made);
        if (!picture) {
            delete made;
            return nullptr;
        }
        m_facePicture.reset(picture);
    }
    m_facePicture->clear();
    return m_facePicture.get();
}

void ButtonWind::moveWindowToRect(const plat::Rect& rect) { plat::moveWindow(handle(), rect, true); }

void ButtonWind::draw(plat::DeviceContext& dc)
{
    if (!m_style || !m_look)
        return;
    plat::DeviceContextSaver saver(dc);   // font and clip region back as they were
    if (!m_font.isNull())
        dc.selectFont(m_font);

    plat::Rect client;
    plat::clientRect(handle(), client);
    WidgetShades shades = lookShades(*m_look);

    plat::Rect rect = client;
    const Col24& outerTopLeft = m_pushed ? shades.darkShadow : shades.highlight;
    const Col24& outerBottomRight = m_pushed ? shades.highlight : shades.darkShadow;
    const Col24& innerTopLeft = m_pushed ? shades.shadow : shades.light;
    const Col24& innerBottomRight = m_pushed ? shades.light : shades.shadow;
    drawTopLeftEdge(rect, outerTopLeft, dc);
    drawBottomRightEdge(rect, outerBottomRight, dc);
    rect = rect.inflate(-1, -1);
    drawTopLeftEdge(rect, innerTopLeft, dc);
    drawBottomRightEdge(rect, innerBottomRight, dc);
    plat::Rect face = rect.inflate(-1, -1);

    int32_t width = client.width();
    int32_t height = client.height();
    dc.excludeClipRect({0, 0, 2, height});
    dc.excludeClipRect({width - 2, 0, width, height});
    dc.excludeClipRect({0, 0, width, 2});
    dc.excludeClipRect({0, height - 2, width, height});

    plat::Size content;
    if (m_facePicture) {
        Dims dims = m_facePicture->getDims();
        content = {dims.width, dims.height};
    } else {
        content = dc.textExtent(m_caption.c_str());
    }
    int32_t left = face.left + (face.width() - content.cx) / 2;
    int32_t top = face.top + (face.height() - content.cy) / 2;
    if (m_pushed) {
        left += 2;
        top += 2;
    }
    plat::Rect box{left, top, left + content.cx, top + content.cy};

    if (m_facePicture) {
        TrueDisplay::drawPicture(m_facePicture.get(), {0, 0},
                                 PosDims{int16_t(box.left), int16_t(box.top), int16_t(content.cx), int16_t(content.cy)}, dc);
    } else {
        dc.setBackgroundColor(toColorRef(shades.face));
        dc.setTextColor(toColorRef(m_style->getForeCol()));
        plat::Rect textBox = box;
        dc.drawText(m_caption.c_str(), textBox, plat::textFormat::noPrefix | plat::textFormat::noClip);
    }
    dc.excludeClipRect(box);
    fillRectColor(face, toColorRef(shades.face), dc);
}

void ButtonWind::onPaint()
{
    { plat::PaintContext paint(handle()); }
    stale(handle());
}

void ButtonWind::onLeftButtonDown(uint32_t, plat::Point point)
{
    // Held from before the capture is taken: the press itself may open a box that takes it.
    m_held = true;
    plat::setCapture(handle());
    m_controller->pressed(toPoint16(point));
    defaultHandling();
}

void ButtonWind::onLeftButtonUp(uint32_t, plat::Point point)
{
    // Held no more before the capture goes, so that its loss is no release of its own.
    m_held = false;
    plat::releaseCapture();
    m_controller->released(toPoint16(point));
    defaultHandling();
}

void ButtonWind::onLeftButtonDoubleClick(uint32_t, plat::Point point)
{
    // The second press of a double click takes no capture: no capture of its to lose.
    m_controller->pressed(toPoint16(point));
    defaultHandling();
}

void ButtonWind::onCaptureChanged(plat::WindowHandle capturing)
{
    // Another window took the mouse while the button was held (a box that the press opened):
    // the release will not come here, so the button is released now and the next click is a
    // whole one. Only while the controller lives: a window outliving its processor reports
    // nothing.
    if (capturing != handle() && std::exchange(m_held, false) && m_controller) {
        plat::Point point = plat::cursorPosition();
        plat::screenToClient(handle(), point);
        m_controller->released(toPoint16(point));
    }
    defaultHandling();
}

} // namespace vn
