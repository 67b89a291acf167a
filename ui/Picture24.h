// The engine's raster picture: 24-bit, bottom-up, three bytes a pixel in the order blue, green,
// red (the Col24 order), row 0 being the bottom row when drawn. Picture24 is the interface,
// WinPicture24 the one implementation: a 40-byte device-independent header followed by the
// rows (each padded to a multiple of 4 bytes) in one block, with a table of row starts. Pixel
// operations do no clipping: callers keep x in 0 .. width - 1 and y in 0 .. height - 1.
// A pixel whose blue byte is 0 counts as empty.
#pragma once

#include "core/Col24.h"
#include "core/ValueTypes.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Dib.h"
#include "tokens/PictureTokens.h"
#include "ui/GdiHelpers.h"

#include <cstdint>
#include <memory>

namespace vn {

class Picture24 {
public:
    virtual ~Picture24() = default;
    virtual Dims getDims() const = 0;
    virtual bool query(int32_t what) const = 0;
    // Every byte of the pixel store becomes 0 (black).
    virtual void clear() = 0;
    virtual void setPixel(Point16 position, const Col24& color) = 0;
    // Columns x .. x + cx - 1 and rows y .. y + cy - 1 become the colour.
    virtual void fillRect(const PosDims& box, const Col24& color) = 0;
    // Each pixel p of the box becomes color x weight + p x (1 - weight).
    virtual void blendRect(const PosDims& box, const Col24& color, float weight) = 0;
    // A line from a to b drawn only into empty pixels (a blue byte of 0 in the colour is
    // drawn as 1, so drawn pixels never count as empty).
    virtual void drawLineOverEmpty(Point16 a, Point16 b, const Col24& color) = 0;
    virtual void getPixel(Point16 position, Col24& color) const = 0;
    // The three bytes of pixel (x, y).
    virtual uint8_t* getPixelAddress(Point16 position) = 0;
    // True when some pixel of the box is empty; false for a box with cy of 0 or less.
    virtual bool hasEmptyPixel(const PosDims& box) const = 0;
};

// Also the colour picture that picture tokens hold (ColorPicture).
class WinPicture24 : public Picture24, public ColorPicture {
public:
    // The largest pixel store a picture may have; bigger sizes are refused by the factory.
    static constexpr int64_t kMaxBytes = int64_t(1) << 28;

    // A picture of the size, pixels 0; check isValid (a negative or too large size, or memory
    // that cannot be had, leaves it without a pixel store).
    explicit WinPicture24(Dims size);

    bool isValid() const { return m_block != nullptr; }
    int32_t stride() const { return m_stride; }
    const plat::DibHeader& header() const { return m_header; }
    const uint8_t* bits() const { return m_bits; }
    int64_t imageBytes() const { return int64_t(m_stride) * m_height; }

    Dims getDims() const override { return {m_width, m_height}; }
    bool query(int32_t) const override { return false; }
    void clear() override;
    void setPixel(Point16 position, const Col24& color) override;
    void fillRect(const PosDims& box, const Col24& color) override;
    void blendRect(const PosDims& box, const Col24& color, float weight) override;
    void drawLineOverEmpty(Point16 a, Point16 b, const Col24& color) override;
    void getPixel(Point16 position, Col24& color) const override;
    uint8_t* getPixelAddress(Point16 position) override { return m_rows[position.y] + 3 * position.x; }
    bool hasEmptyPixel(const PosDims& box) const override;

    // ColorPicture: the size, and pixels checked against it.
    Dims getSize() const override { return getDims(); }
    bool getPixel(PicPoint point, Col24& color) const override;
    // A row inside the picture is copied as it is stored; points outside are left untouched.
    void getRow(PicPoint start, int16_t count, Col24* out) const override;

private:
    int16_t m_width = 0;
    int16_t m_height = 0;
    int32_t m_stride = 0;
    plat::DibHeader m_header;
    std::unique_ptr<uint8_t[]> m_block;   // header, then the rows
    uint8_t* m_bits = nullptr;
    std::unique_ptr<uint8_t*[]> m_rows;
};

class PictureFactory {
public:
    virtual ~PictureFactory() = default;
    // A new picture owned by the caller, or null when it cannot be made.
    virtual Picture24* createPicture(Dims size) = 0;
};

class ConcretePictureFactory : public PictureFactory {
public:
    // Null for a negative size, a size beyond WinPicture24::kMaxBytes, or no memory.
    Picture24* createPicture(Dims size) override;
    // The shared factory of the picture displays and the bitmap readers.
    static ConcretePictureFactory& shared();
};

// Copies pixel (x, y) of the token's picture to (x, y) of the target for every x below the
// smaller of the two widths and y below the smaller of the two heights; an empty token raises
// ConcreteUndefinedExcep.
void copyColorPic(const Ref<ColorPicToken>& token, Picture24& target);

namespace TrueDisplay {
// Copies the picture unscaled: the source rectangle of the destination's size at srcPos
// (counted from the picture's bottom-left) goes to (dest.x, dest.y). A picture that is not a
// WinPicture24 logs "TrueDisplay::drawPicture (Picture24 *,...) : invalid picture type".
void drawPicture(Picture24* picture, Point16 srcPos, const PosDims& dest, plat::DeviceContext& dc);
} // namespace TrueDisplay

} // namespace vn
