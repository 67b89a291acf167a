// Picture tokens: a size and pixels, colour (Col24) or monochrome (a level, 0 black, 1 white).
//   ColorPicToken   default ColorPicVarTk: the picture of the bitmap file named by fileName
//   MonoPicToken    default NullMonoPicToken: 0 x 0, level 0
// The pictures themselves belong to the drawing layer, which gives a ColorPicture and installs
// the file reader (setColorPictureReader); until then no file gives a picture.
#pragma once

#include "core/Atom.h"
#include "core/Col24.h"
#include "core/Token.h"
#include "tokens/Property.h"

#include <functional>
#include <memory>
#include <vector>

namespace vn {

// A picture point: x, y signed 16-bit.
struct PicPoint {
    int16_t x = 0;
    int16_t y = 0;
};

// What a colour picture token needs of a picture: its size and its pixels.
class ColorPicture {
public:
    virtual ~ColorPicture() = default;
    virtual Dims getSize() const = 0;
    // The colour at a point inside the picture; false, out untouched, outside.
    virtual bool getPixel(PicPoint point, Col24& out) const = 0;
    // The colours of count points of one row from start on, as getPixel gives them.
    virtual void getRow(PicPoint start, int16_t count, Col24* out) const;
};

// The reader of bitmap files by stored path (already resolved against the base path); null
// when the file is missing or no 24-bit bitmap.
using ColorPictureReader = std::function<std::unique_ptr<ColorPicture>(const Str& path)>;
void setColorPictureReader(ColorPictureReader reader);
std::unique_ptr<ColorPicture> readColorPicture(const Str& path);

class PictureToken : public Token {
    VN_ABSTRACT_OBJ(PictureToken)
    virtual Dims getSize() = 0;
};

// Readers of whole pictures read a row at a time with getRow, which answers what getPixel
// answers point by point; a token whose pixels come from other tokens overrides it to read its
// sources a row at a time too, so that a chain costs one call per stage and row, not per pixel.
class ColorPicToken : public PictureToken {
    VN_ABSTRACT_OBJ(ColorPicToken)
    virtual void getPixel(PicPoint point, Col24& out) = 0;
    // Points start .. start + count - 1 of one row; by default getPixel for each.
    virtual void getRow(PicPoint start, int16_t count, Col24* out);
};

class MonoPicToken : public PictureToken {
    VN_ABSTRACT_OBJ(MonoPicToken)
    virtual void getPixel(PicPoint point, float& level) = 0;
    virtual void getRow(PicPoint start, int16_t count, float* out);
};

// The picture of the file named by fileName, read at every use while none is held; without
// one: 0 x 0 and getPixel leaves the colour untouched. The text is the file name.
class ColorPicVarTk : public ColorPicToken, public IReadableProperty, public IWritableProperty {
    VN_OBJ(ColorPicVarTk)
    VN_ATOM(Str, fileName);
    ColorPicVarTk() = default;
    Dims getSize() override;
    void getPixel(PicPoint point, Col24& out) override;
    void getRow(PicPoint start, int16_t count, Col24* out) override;
    Str getText() const override { return fileName.get(); }
    // Takes the file name and drops the picture held.
    bool setText(const Str& text) override;

private:
    ColorPicture* picture();
    std::unique_ptr<ColorPicture> m_picture;
};

class NullColorPicToken : public ColorPicToken, public IReadableProperty {
    VN_OBJ(NullColorPicToken)
    NullColorPicToken() = default;
    Dims getSize() override { return Dims{}; }
    void getPixel(PicPoint, Col24& out) override { out = Col24(); }
    Str getText() const override { return dimsToText(Dims{}); }
    static Str dimsToText(Dims size);
};

class NullMonoPicToken : public MonoPicToken, public IReadableProperty {
    VN_OBJ(NullMonoPicToken)
    NullMonoPicToken() = default;
    Dims getSize() override { return Dims{}; }
    void getPixel(PicPoint, float& level) override { level = 0.0f; }
    Str getText() const override { return NullColorPicToken::dimsToText(Dims{}); }
};

// A colour picture token owning a picture given at construction.
class PixMapPictureToken : public ColorPicToken {
    VN_ABSTRACT_OBJ(PixMapPictureToken)
    explicit PixMapPictureToken(std::unique_ptr<ColorPicture> picture) : m_picture(std::move(picture)) {}
    Dims getSize() override { return m_picture ? m_picture->getSize() : Dims{}; }
    void getPixel(PicPoint point, Col24& out) override
    {
        if (m_picture)
            m_picture->getPixel(point, out);
    }
    void getRow(PicPoint start, int16_t count, Col24* out) override
    {
        if (m_picture)
            m_picture->getRow(start, count, out);
    }

private:
    std::unique_ptr<ColorPicture> m_picture;
};

} // namespace vn
