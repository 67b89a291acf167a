// Backgrounds as the drawing layer makes and paints them: the constructor keeps a raster copy of
// the picture (so the background draws the picture as it was when it was made), and drawing
// fills the colour, then lays the copy out through the mapping.
#include "tokens/OptionTokens.h"
#include "ui/GdiHelpers.h"
#include "ui/Picture24.h"

namespace vn {

BackgroundTk::BackgroundTk(const Col24& color, const Ref<ColorPicToken>& picture, const Ref<IPicMapping>& mapping)
    : col(color)
{
    picTk = picture;
    picMapping = mapping;
    if (!picture)
        return;
    Dims size = picture->getSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    auto copy = std::make_unique<WinPicture24>(size);
    if (!copy->isValid())
        return;   // too large a picture: drawn as the colour alone
    copyColorPic(picture, *copy);
    m_pictureCopy = std::move(copy);
}

bool BackgroundTk::draw(plat::DeviceContext& dc, const PosDims& rect)
{
    fillRectColor(posDimsToRect(rect), toColorRef(col.get()), dc);
    auto* copy = dynamic_cast<WinPicture24*>(m_pictureCopy.get());
    if (copy && picMapping)
        picMapping->drawPicture(rect, copy, dc);
    return true;
}

} // namespace vn
