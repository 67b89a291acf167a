#include "ui/PicDisplay.h"

#include "core/ColorMath.h"
#include "core/Exceptions.h"
#include "platform/gui/Paint.h"
#include "ui/GdiHelpers.h"
#include "ui/PopupMenu.h"

#include <algorithm>

namespace vn {

namespace {

// Pixel (x, y) of the token's picture to (x, y) of the target, over the smaller of the two
// widths and heights.
void copyTokenPicture(ColorPicToken& token, Picture24& target)
{
    Dims source = token.getSize();
    Dims dims = target.getDims();
    int16_t width = std::min(source.width, dims.width);
    int16_t height = std::min(source.height, dims.height);
    for (int16_t y = 0; y < height; ++y)
        for (int16_t x = 0; x < width; ++x) {
            Col24 color;
            token.getPixel(PicPoint{x, y}, color);
            target.setPixel(Point16{x, y}, color);
        }
}

} // namespace

PicDisplay::~PicDisplay() = default;

WinPicture24* PicDisplay::getBuffer(Dims size)
{
    if (m_buffer && !(m_buffer->getDims() == size))
        m_buffer.reset();
    if (!m_buffer) {
        Picture24* made = ConcretePictureFactory::shared().createPicture(size);
        auto* picture = dynamic_cast<WinPicture24*>(made);
        if (!picture) {
            delete made;
            return nullptr;
        }
        picture->clear();
        m_buffer.reset(picture);
    }
    return m_buffer.get();
}

void PicDisplay::setBuffer(WinPicture24* picture)
{
    m_buffer.reset(picture);
    redraw();
}

void PicDisplay::showColorPic(const Ref<ColorPicToken>& picture)
{
    ColorPicToken* token = picture.get();
    if (!token)
        throwUndefined("ColorPicToken");
    if (WinPicture24* target = getBuffer(token->getSize()))
        copyTokenPicture(*token, *target);
    redraw();
}

void PicDisplay::showColorPicZoomed(const Ref<ColorPicToken>& picture, const Col24& tint, float weight, int16_t zoom)
{
    ColorPicToken* token = picture.get();
    if (!token)
        throwUndefined("ColorPicToken");
    Dims source = token->getSize();
    const int32_t factor = std::max<int32_t>(zoom, 0);
    const int32_t width = int32_t(std::max<int16_t>(source.width, 0)) * factor;
    const int32_t height = int32_t(std::max<int16_t>(source.height, 0)) * factor;
    // A zoomed size beyond 16 bits cannot be held: no buffer, as when the picture cannot be made.
    WinPicture24* target = width <= INT16_MAX && height <= INT16_MAX ? getBuffer(Dims{int16_t(width), int16_t(height)})
                                                                     : (m_buffer.reset(), nullptr);
    if (target && factor > 0)
        for (int16_t y = 0; y < source.height; ++y)
            for (int16_t x = 0; x < source.width; ++x) {
                Col24 pixel;
                token->getPixel(PicPoint{x, y}, pixel);
                Col24 mixed;
                mixCol24(&mixed, tint, pixel, weight);
                target->fillRect(PosDims{int16_t(x * factor), int16_t(y * factor), int16_t(factor), int16_t(factor)}, mixed);
            }
    redraw();
}

void PicDisplay::redraw()
{
    plat::WindowHandle pane = getPane();
    if (!pane)
        return;
    plat::WindowContext context(pane);
    if (m_buffer) {
        Dims size = m_buffer->getDims();
        TrueDisplay::drawPicture(m_buffer.get(), Point16{0, 0}, PosDims{0, 0, size.width, size.height}, context.dc());
        context.dc().excludeClipRect({0, 0, size.width, size.height});
    }
    plat::Rect client;
    plat::clientRect(pane, client);
    fillRectColor(client, plat::ColorRef(0xFFFFFF), context.dc());
}

bool PicDisplay::fillContextMenu(PopupMenu* menu)
{
    if (!m_buffer || !menu)
        return false;
    Dims size = m_buffer->getDims();
    menu->appendItem(kAutoSizingCommand, Str("Auto Sizing"), size.width >= 1 && size.height >= 1);
    return true;
}

void PicDisplay::onContextCommand(const Ref<IRefreshable>&, int commandId)
{
    if (commandId != kAutoSizingCommand || !m_buffer)
        return;
    if (Ref<IProView> view = getView())
        view->setDims(m_buffer->getDims());
}

} // namespace vn
