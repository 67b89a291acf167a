// The 8 x 8 block cosine transform of the panoramic tile codec (TileCodec.h): the orthonormal
// two-dimensional DCT-II and its exact inverse, the DCT-III, computed separably in place on 64
// floats stored row by row (element (r, c) at 8r + c) with the fast rotation factorisation
// (rotations by pi/16, 3 pi/16 and 6 pi/16; 13 multiplications per 8-point forward transform).
#pragma once

namespace vn::e3d {

// The factorisation's constants, computed once in single precision before any block is
// transformed.
struct BlockDctConstants {
    float k0;   // 1 / (2 sqrt 2)
    float r2;   // sqrt 2
    float f0, f1, f2;
    float g0, g1, g2;
    float h0, h1, h2;
};
const BlockDctConstants& blockDctConstants();

// The block becomes its orthonormal DCT-II; coefficient (0, 0) is 8 times the block's mean.
void forwardBlockDct(float block[64]);
// The coefficients become their orthonormal DCT-III; rows after lastRow must be zero and are
// not transformed (lastRow <= 0: only row 0 holds coefficients).
void inverseBlockDct(float block[64], int lastRow);

} // namespace vn::e3d
