// The picture tokens of the picture processors. Most processors answer a picture with a small
// token that links its source tokens (strongly: a chain keeps its sources alive) and copies its
// parameters; it computes a pixel only when asked for it, reading its sources at that moment,
// and caches nothing. So a chain costs no memory for intermediate pictures, and every reader
// pays one source read per stage and pixel. The materialising processors (reader, colour mixer,
// fader, colourisers) answer a PixMapPictureToken that owns its pixels instead.
//
// Every token answers a row (getRow) as it answers its pixels one by one, reading its sources
// a row at a time. No token checks a position: readers ask only inside the size. The records of these classes
// are not concrete: only their processors make them. Levels become bytes through unitToByte,
// bytes levels through byteToUnit; where a formula is "computed in extended precision" it is
// computed in double here and rounded once to float.
//
//   RotatedPictureToken          picTk turned a quarter turn counter-clockwise (as displayed)
//   MixedMonoPicsToken           pic1 x ratio + pic2 x (1 - ratio), over a size stored when made
//   SingleComponentPictureToken  one byte (0 blue, 1 green, 2 red) of picTk as a level
//   TransformedMonoPicToken      cR r + cG g + cB b + offset of picTk's levels (a YIQ row)
//   MergedRGBPicToken            three levels as the bytes red, green, blue
//   MergedYIQPicToken            Y, I, Q levels back to red, green, blue through yiqToRgb
//   ScaledPicToken               pic stretched from its lowest and highest level to 0 .. 1
//   NegativePicToken             1 - the level of pic
//   PlainMonoPicToken            one level everywhere        (generated: no source)
//   PlainColPicToken             one colour everywhere
//   RainbowToken                 a linear gradation of two colours along a direction
#pragma once

#include "core/Links.h"
#include "core/ValueTypes.h"
#include "tokens/PictureTokens.h"

#include <algorithm>
#include <array>

namespace vn {

class RotatedPictureToken : public ColorPicToken {
    VN_ABSTRACT_OBJ(RotatedPictureToken)
    VN_LINK(ColorPicToken, picTk);
    explicit RotatedPictureToken(const Ref<ColorPicToken>& source);
    // The source's size, width and height swapped.
    Dims getSize() override;
    // The source's pixel (y, source height - 1 - x).
    void getPixel(PicPoint point, Col24& out) override;
};

class MixedMonoPicsToken : public MonoPicToken {
    VN_ABSTRACT_OBJ(MixedMonoPicsToken)
    MixedMonoPicsToken(Dims size, float ratio, const Ref<MonoPicToken>& first, const Ref<MonoPicToken>& second);
    Dims getSize() override { return m_size; }
    // pic2 x complement + pic1 x ratio, not clamped.
    void getPixel(PicPoint point, float& level) override;
    void getRow(PicPoint start, int16_t count, float* out) override;

private:
    Dims m_size;
    float m_ratio;
    float m_complement;   // 1 - ratio, rounded to float once

public:
    VN_LINK(MonoPicToken, pic1);
    VN_LINK(MonoPicToken, pic2);
};

class SingleComponentPictureToken : public MonoPicToken {
    VN_ABSTRACT_OBJ(SingleComponentPictureToken)
    VN_LINK(ColorPicToken, picTk);
    // component: the byte of Col24 read, 0 blue, 1 green, 2 red.
    SingleComponentPictureToken(const Ref<ColorPicToken>& source, uint16_t component);
    Dims getSize() override { return picTk->getSize(); }
    void getPixel(PicPoint point, float& level) override;
    void getRow(PicPoint start, int16_t count, float* out) override;
    uint16_t component() const { return m_component; }

private:
    uint16_t m_component;
};

class TransformedMonoPicToken : public MonoPicToken {
    VN_ABSTRACT_OBJ(TransformedMonoPicToken)
    VN_LINK(ColorPicToken, picTk);
    // coefficients: cR, cG, cB (the fourth is not read).
    TransformedMonoPicToken(const Ref<ColorPicToken>& source, const std::array<float, 4>& coefficients, float offset);
    Dims getSize() override { return picTk->getSize(); }
    void getPixel(PicPoint point, float& level) override;
    void getRow(PicPoint start, int16_t count, float* out) override;

private:
    std::array<float, 4> m_coefficients;
    float m_offset;
};

// The size of the merged tokens: the smallest width and the smallest height of the three.
Dims smallestSize(MonoPicToken& first, MonoPicToken& second, MonoPicToken& third);

class MergedRGBPicToken : public ColorPicToken {
    VN_ABSTRACT_OBJ(MergedRGBPicToken)
    VN_LINK(MonoPicToken, rTk);
    VN_LINK(MonoPicToken, gTk);
    VN_LINK(MonoPicToken, bTk);
    MergedRGBPicToken(const Ref<MonoPicToken>& red, const Ref<MonoPicToken>& green, const Ref<MonoPicToken>& blue);
    Dims getSize() override { return smallestSize(*rTk, *gTk, *bTk); }
    void getPixel(PicPoint point, Col24& out) override;
    void getRow(PicPoint start, int16_t count, Col24* out) override;
};

class MergedYIQPicToken : public ColorPicToken {
    VN_ABSTRACT_OBJ(MergedYIQPicToken)
    VN_LINK(MonoPicToken, yTk);
    VN_LINK(MonoPicToken, iTk);
    VN_LINK(MonoPicToken, qTk);
    MergedYIQPicToken(const Ref<MonoPicToken>& y, const Ref<MonoPicToken>& i, const Ref<MonoPicToken>& q);
    Dims getSize() override { return smallestSize(*yTk, *iTk, *qTk); }
    void getPixel(PicPoint point, Col24& out) override;
    void getRow(PicPoint start, int16_t count, Col24* out) override;
};

class ScaledPicToken : public MonoPicToken {
    VN_ABSTRACT_OBJ(ScaledPicToken)
    VN_LINK(MonoPicToken, pic);
    // Reads every level of the source once to find its lowest and highest. The range is kept
    // as given; no level depends on it.
    ScaledPicToken(const Ref<MonoPicToken>& source, const DRange& range);
    Dims getSize() override { return pic->getSize(); }
    // (v - low) / (high - low); a source of one level everywhere keeps its level.
    void getPixel(PicPoint point, float& level) override;
    void getRow(PicPoint start, int16_t count, float* out) override;
    double low() const { return m_low; }
    double high() const { return m_high; }
    DRange range() const { return m_range; }

private:
    double m_low;
    double m_high;
    DRange m_range;
};

class NegativePicToken : public MonoPicToken {
    VN_ABSTRACT_OBJ(NegativePicToken)
    VN_LINK(MonoPicToken, pic);
    explicit NegativePicToken(const Ref<MonoPicToken>& source);
    Dims getSize() override { return pic->getSize(); }
    // 1 - v, not clamped.
    void getPixel(PicPoint point, float& level) override;
    void getRow(PicPoint start, int16_t count, float* out) override;
};

class PlainMonoPicToken : public MonoPicToken {
    VN_ABSTRACT_OBJ(PlainMonoPicToken)
    PlainMonoPicToken(Dims size, float level) : m_size(size), m_level(level) {}
    Dims getSize() override { return m_size; }
    void getPixel(PicPoint, float& level) override { level = m_level; }
    void getRow(PicPoint, int16_t count, float* out) override { std::fill(out, out + std::max<int16_t>(count, 0), m_level); }

private:
    Dims m_size;
    float m_level;
};

class PlainColPicToken : public ColorPicToken {
    VN_ABSTRACT_OBJ(PlainColPicToken)
    PlainColPicToken(Dims size, const Col24& color) : m_size(size), m_color(color) {}
    Dims getSize() override { return m_size; }
    void getPixel(PicPoint, Col24& out) override { out = m_color; }
    void getRow(PicPoint, int16_t count, Col24* out) override { std::fill(out, out + std::max<int16_t>(count, 0), m_color); }

private:
    Dims m_size;
    Col24 m_color;
};

class RainbowToken : public ColorPicToken {
    VN_ABSTRACT_OBJ(RainbowToken)
    // Colours as unit red, green, blue; direction in radians from increasing x towards
    // increasing y.
    RainbowToken(Dims size, const float from[3], const float to[3], float direction);
    Dims getSize() override { return m_size; }
    // The start colour at the corner of smallest projection on the direction, the end colour at
    // the opposite one; a picture whose projected extent is below a pixel has the mean colour.
    void getPixel(PicPoint point, Col24& out) override;
    void getRow(PicPoint start, int16_t count, Col24* out) override;

private:
    Dims m_size;
    float m_start[3];
    float m_difference[3];
    float m_cos;
    float m_sin;
    float m_centerX;
    float m_centerY;
    float m_scale;
    float m_offset;
};

} // namespace vn
