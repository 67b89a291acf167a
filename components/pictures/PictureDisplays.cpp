#include "components/pictures/PictureDisplays.h"

#include "components/pictures/PictureSupport.h"
#include "core/ColorTables.h"
#include "core/Vandrel.h"
#include "ui/BmpReader.h"

namespace vn {

ColorPicDisplay::ColorPicDisplay() { declareInput<&ColorPicDisplay::onPicture>(picture, "ColorPicToken"); }

MonoPicDisplay::MonoPicDisplay() { declareInput<&MonoPicDisplay::onPicture>(picture, "MonoPicToken"); }

void MonoPicDisplay::onPicture(Ref<MonoPicToken> token)
{
    MonoPicToken& source = *token;
    const Dims size = source.getSize();
    // A buffer of the right size is reused as it is: every pixel is written.
    if (WinPicture24* buffer = getBuffer(size))
        for (int16_t y = 0; y < size.height; ++y) {
            uint8_t* row = buffer->getPixelAddress(Point16{0, y});
            for (int16_t x = 0; x < size.width; ++x, row += 3) {
                float level = 0.0f;
                source.getPixel(PicPoint{x, y}, level);
                row[0] = row[1] = row[2] = unitToByte(level);
            }
        }
    redraw();
}

ColorPicReader::ColorPicReader() : Reader(getVandrel()->findTokenType(Str("ColorPicToken"))) {}

Ref<Token> ColorPicReader::read(const Str& path)
{
    std::unique_ptr<Picture24> read(readBmpPicture(path, ConcretePictureFactory::shared()));
    auto* picture = dynamic_cast<WinPicture24*>(read.get());
    if (!picture)
        return Ref<Token>();
    read.release();
    return pictureToken(std::unique_ptr<WinPicture24>(picture));
}

} // namespace vn
