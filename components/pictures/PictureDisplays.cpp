#include "components/pictures/PictureDisplays.h"

#include "components/pictures/PictureSupport.h"
#include "core/ColorTables.h"
#include "core/Vandrel.h"
#include "ui/BmpReader.h"

namespace vn {

ColorPicDisplay::ColorPicDisplay() { declareInput<&ColorPicDisplay::onPicture>(picture, "ColorPicToken"); }

MonoPicDisplay::MonoPicDisplay() { declareInput<&MonoPicDisplay::onPicture>(picture, "MonoPicToken"); }

void ColorPicDisplay::onPicture(Ref<ColorPicToken> token)
{
    ColorPicToken& source = *token;
    const Dims size = source.getSize();
    if (WinPicture24* buffer = getBuffer(size))
        fillPicture(*buffer, size, [&](PicPoint start, int16_t count, Col24* out) { source.getRow(start, count, out); });
    redraw();
}

void MonoPicDisplay::onPicture(Ref<MonoPicToken> token)
{
    MonoPicToken& source = *token;
    const Dims size = source.getSize();
    // A buffer of the right size is reused as it is: every pixel is written.
    if (WinPicture24* buffer = getBuffer(size))
        fillPicture(*buffer, size, [&](PicPoint start, int16_t count, Col24* out) {
            float levels[kPictureChunk];
            source.getRow(start, count, levels);
            for (int16_t i = 0; i < count; ++i) {
                const uint8_t grey = unitToByte(levels[i]);
                out[i] = Col24(grey, grey, grey);
            }
        });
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
