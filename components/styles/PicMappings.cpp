#include "components/styles/PicMappings.h"

#include "components/styles/OptionChoices.h"
#include "ui/Picture24.h"

#include <algorithm>

namespace vn {

namespace {

// The picture's size; none (and the invalid type logged) without a picture.
bool pictureDims(Picture24* picture, plat::DeviceContext& dc, Dims& dims)
{
    if (!picture) {
        TrueDisplay::drawPicture(nullptr, Point16{}, PosDims{}, dc);
        return false;
    }
    dims = picture->getDims();
    return true;
}

void drawAt(Picture24* picture, Dims dims, int32_t x, int32_t y, plat::DeviceContext& dc)
{
    TrueDisplay::drawPicture(picture, Point16{0, 0}, PosDims{int16_t(x), int16_t(y), dims.width, dims.height}, dc);
}

} // namespace

void SimplePicMapping::drawPicture(const PosDims& area, Picture24* picture, plat::DeviceContext& dc)
{
    Dims dims;
    if (pictureDims(picture, dc, dims))
        drawAt(picture, dims, area.x, area.y, dc);
}

void CenteredPicMapping::drawPicture(const PosDims& area, Picture24* picture, plat::DeviceContext& dc)
{
    Dims dims;
    if (!pictureDims(picture, dc, dims))
        return;
    drawAt(picture, dims, area.x + std::max(0, area.cx - dims.width) / 2, area.y + std::max(0, area.cy - dims.height) / 2,
           dc);
}

void TiledPicMapping::drawPicture(const PosDims& area, Picture24* picture, plat::DeviceContext& dc)
{
    Dims dims;
    if (!pictureDims(picture, dc, dims) || dims.width < 1 || dims.height < 1)
        return;
    // The last start positions, computed in 16 bits. The positions themselves step in 32 bits:
    // stepped in 16 bits they could wrap below the last start and never end.
    const int16_t lastX = int16_t(area.x + area.cx - 1);
    const int16_t lastY = int16_t(area.y + area.cy - 1);
    for (int32_t x = area.x; x <= lastX; x += dims.width)
        for (int32_t y = area.y; y <= lastY; y += dims.height)
            drawAt(picture, dims, x, y, dc);
}

Ref<NamedSeq> makePicMappingSeq()
{
    return makeChoiceList(makeObj<SimplePicMapping>(), makeObj<CenteredPicMapping>(), makeObj<TiledPicMapping>());
}

} // namespace vn
