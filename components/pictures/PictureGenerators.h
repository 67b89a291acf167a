// Pictures made from values alone, as lazy tokens that hold the values and no pixels. Each
// generator keeps its last accepted values (clamped) and emits a new picture only when an
// arriving value differs from the held one; nothing is emitted at creation.
//   PictureGenerator  their shared "size" input (each side clamped to 0 .. maxPicSide; 100 x 100
//                     at first) and "pic" output
//   PlainMonoPic      one level: "brightness" clamped to 0 .. 1 (NaN to 0); 1 at first
//   PlainColPic       one colour: "col" kept as given, turned into bytes by unitToByte; white
//                     at first
//   Rainbow           "fromCol" to "toCol" along "direction" (degrees, clamped to 0 .. 360, not
//                     wrapped); both colours black at first
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/RangeSizeTokens.h"

namespace vn {

// The size every generator starts with.
inline constexpr Dims defaultPicSize{100, 100};
// The largest width or height a generator accepts.
inline constexpr int16_t maxPicSide = 2000;

class PictureGenerator : public StdProcessor {
public:
    VN_DATA_INPUT(size);
    VN_DATA_OUTPUT(pic);

    void onSize(Ref<SizeToken> token);
    Dims currentSize() const { return m_size; }
    // A new picture of the held values on "pic".
    virtual void sendPicture() = 0;

protected:
    PictureGenerator() = default;
    // Declares "size" and "pic" (after the subclass's own inputs).
    void declareSizeAndPicture(const char* pictureTypeName);

private:
    Dims m_size = defaultPicSize;
};

class PlainMonoPic : public PictureGenerator {
    VN_OBJ(PlainMonoPic)
    VN_DATA_INPUT(brightness);

    PlainMonoPic();
    void onBrightness(Ref<RealToken> token);
    void sendPicture() override;

private:
    float m_brightness = 1.0f;
};

class PlainColPic : public PictureGenerator {
    VN_OBJ(PlainColPic)
    VN_DATA_INPUT(col);

    PlainColPic();
    void onCol(Ref<ColorToken> token);
    void sendPicture() override;

private:
    float m_color[3] = {1.0f, 1.0f, 1.0f};
};

class Rainbow : public PictureGenerator {
    VN_OBJ(Rainbow)
    VN_DATA_INPUT(fromCol);
    VN_DATA_INPUT(toCol);
    VN_DATA_INPUT(direction);

    Rainbow();
    void onFromCol(Ref<ColorToken> token);
    void onToCol(Ref<ColorToken> token);
    void onDirection(Ref<RealToken> token);
    void sendPicture() override;
    float currentDirection() const { return m_direction; }

private:
    void takeColorOf(float held[3], ColorToken& token);

    float m_from[3] = {0.0f, 0.0f, 0.0f};
    float m_to[3] = {0.0f, 0.0f, 0.0f};
    float m_direction = 0.0f;   // radians, 0 .. 2 pi
};

} // namespace vn
