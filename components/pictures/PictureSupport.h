// What the picture processors share: clamping weights, comparing colours, and materialising a
// picture into a PixMapPictureToken row by row.
#pragma once

#include "core/Token.h"
#include "tokens/PictureTokens.h"
#include "ui/Picture24.h"

#include <memory>
#include <utility>

namespace vn {

// A weight in 0 .. 1: below 0 and NaN give 0, above 1 gives 1.
inline float clampUnit(float value)
{
    if (!(value >= 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

// How an arriving NaN component compares with the held one.
enum class NanComponent { Differs, CountsAsEqual };

// Stores all three components when one differs from the held one (exact comparison) and
// answers whether it did.
bool takeColor(float held[3], const float arriving[3], NanComponent nan = NanComponent::Differs);

// A new token of class T made from the arguments, held as the outputs take it.
template <class T, class... Args>
Ref<Token> newToken(Args&&... args)
{
    return Ref<Token>(makeObj<T>(std::forward<Args>(args)...).get());
}

// A new picture of that size from the shared picture factory; null, with a line in the
// fatal-message log, when it cannot be made (a negative size, or too large).
std::unique_ptr<WinPicture24> makePicture(Dims size);

// A new PixMapPictureToken owning the picture.
Ref<Token> pictureToken(std::unique_ptr<WinPicture24> picture);

// A picture of that size whose pixel (x, y) is pixelOf(PicPoint{x, y}), computed row by row,
// written through the row addresses and wrapped in a new PixMapPictureToken; empty when the
// picture cannot be made.
template <class PixelOf>
Ref<Token> materialisePicture(Dims size, PixelOf&& pixelOf)
{
    std::unique_ptr<WinPicture24> picture = makePicture(size);
    if (!picture)
        return Ref<Token>();
    for (int16_t y = 0; y < size.height; ++y) {
        uint8_t* at = picture->getPixelAddress(Point16{0, y});
        for (int16_t x = 0; x < size.width; ++x, at += 3) {
            const Col24 color = pixelOf(PicPoint{x, y});
            at[0] = color.blue;
            at[1] = color.green;
            at[2] = color.red;
        }
    }
    return pictureToken(std::move(picture));
}

} // namespace vn
