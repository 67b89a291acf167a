// The two ends of a picture chain:
//   ColorPicDisplay  copies every picture arriving at "picture" into its buffer (reading each
//                    pixel once, so a lazy chain is evaluated here) and shows it at the pane's
//                    top-left on white, row 0 lowest
//   MonoPicDisplay   the same for monochrome pictures, each level shown as the grey
//                    unitToByte(level)
//   ColorPicReader   the typed reader of colour pictures: each file name at "fileName" read
//                    as a 24-bit bitmap; the picture, which owns its pixels, leaves on "val"
#pragma once

#include "components/generic/FileProcessors.h"
#include "components/widgets/gauges/Icons.h"
#include "tokens/PictureTokens.h"
#include "ui/PicDisplay.h"

namespace vn {

class ColorPicDisplay : public ColPicDisplay {
    VN_OBJ(ColorPicDisplay)
    VN_DATA_INPUT(picture);

public:
    ColorPicDisplay();
    // As showColorPic: a buffer of the picture's size, every pixel copied, then redrawn.
    void onPicture(Ref<ColorPicToken> token);
};

class MonoPicDisplay : public PicDisplay {
    VN_OBJ(MonoPicDisplay)
    VN_DATA_INPUT(picture);

public:
    MonoPicDisplay();
    void onPicture(Ref<MonoPicToken> token);
};

class ColorPicReader : public Reader {
    VN_OBJ(ColorPicReader)
public:
    ColorPicReader();
    // A PixMapPictureToken of the bitmap file; empty when the file gives no picture.
    Ref<Token> read(const Str& path) override;
};

} // namespace vn
