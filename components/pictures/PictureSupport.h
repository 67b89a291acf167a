// What the picture processors share: clamping weights, comparing colours, mixing bytes, and
// reading and materialising pictures a piece of a row at a time.
#pragma once

#include "core/ColorTables.h"
#include "core/Token.h"
#include "tokens/PictureTokens.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <cstring>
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

// Rows of pictures are computed and read in pieces of at most this many points, in buffers on
// the stack.
inline constexpr int16_t kPictureChunk = 256;

// part(first point, offset in the row, count) for each piece of the row of count points.
template <class Part>
void inChunks(PicPoint start, int16_t count, Part&& part)
{
    for (int16_t done = 0; done < count;) {
        const int16_t length = std::min<int16_t>(kPictureChunk, int16_t(count - done));
        part(PicPoint{int16_t(start.x + done), start.y}, done, length);
        done = int16_t(done + length);
    }
}

// Sets the first size.width x size.height pixels of the picture, piece by piece:
// fillRow(start, count, out) computes count points of row start.y from start.x on.
template <class FillRow>
void fillPicture(WinPicture24& picture, Dims size, FillRow&& fillRow)
{
    Col24 colors[kPictureChunk];
    for (int16_t y = 0; y < size.height; ++y)
        inChunks(PicPoint{0, y}, size.width, [&](PicPoint from, int16_t, int16_t length) {
            fillRow(from, length, colors);
            std::memcpy(picture.getPixelAddress(Point16{from.x, from.y}), colors, size_t(length) * sizeof(Col24));
        });
}

// A new picture of that size filled by fillRow (as fillPicture does) and wrapped in a new
// PixMapPictureToken; empty when the picture cannot be made.
template <class FillRow>
Ref<Token> materialisePicture(Dims size, FillRow&& fillRow)
{
    std::unique_ptr<WinPicture24> picture = makePicture(size);
    if (!picture)
        return Ref<Token>();
    fillPicture(*picture, size, fillRow);
    return pictureToken(std::move(picture));
}

// mixCol24 inline: per component unitToByte(byteToUnit[a] x weight + byteToUnit[b] x rest),
// rest being 1 - weight rounded to float.
inline Col24 mixColors(const Col24& a, const Col24& b, float weight, float rest)
{
    return Col24(unitToByte(byteToUnit[a.red] * weight + byteToUnit[b.red] * rest),
                 unitToByte(byteToUnit[a.green] * weight + byteToUnit[b.green] * rest),
                 unitToByte(byteToUnit[a.blue] * weight + byteToUnit[b.blue] * rest));
}

} // namespace vn
