// The material colour (albedo) of shaded samples: from the material's picture projected onto the
// surface, else its solid texture (coloured by its colour map), else the object's plain colour
// (white without one). Coordinates that are not finite or beyond kTextureLimit are clamped first,
// so that a hostile universe file cannot drive the lookups or the noise out of their ranges.
#pragma once

#include <cstdint>

namespace vn::e3d {

class Material;
class TovColor;
class TruePicture;
struct TileDims;

// Texture-space coordinates are kept within +-kTextureLimit (NaN becomes 0).
inline constexpr float kTextureLimit = 1e6f;
float clampedTextureCoordinate(float v);

// Arrays are 16-byte aligned, padded to four, at most 64 entries; count is the padded count.
// texture: the samples' texture positions x, y, z; out: red, green, blue.
void albedoFor(const Material* material, const TovColor* colour, float* const texture[3], float* const out[3],
               int count);
void solidColour(const Material& material, const TovColor* colour, float* const texture[3], float* const out[3],
                 int count);
// False when the material's picture has no pixels (the caller falls back to the other sources).
bool pictureColour(const Material& material, float* const texture[3], float* const out[3], int count);

// (u, v) scaled by scale[] and centred on the picture; pixels outside give `outside`.
void pictureLookup(const TruePicture& picture, const float* us, const float* vs, int count, bool bilinear,
                   const float scale[2], const float outside[3], float* const out[3]);
// (u, v) scaled by scale[] and wrapped into tiles of tileWidth x tileHeight pixels, beyond the
// picture's last column and row repeating them.
void pictureLookupTiled(const TruePicture& picture, const float* us, const float* vs, int count, bool bilinear,
                        const float scale[2], int tileWidth, int tileHeight, float* const out[3]);

} // namespace vn::e3d
