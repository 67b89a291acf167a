// The layout of a picture package ("IconsPack" files such as "vandra.ipk"), which the picture
// pool reads and the package writer writes: the binary file header, the picture count at
// kCountOffset, zeros up to kPackageHeadSize, then one record a picture (a length-prefixed
// name, 16-bit width and height, the pixels as blue, green, red bytes).
#pragma once

namespace vn {

constexpr int kPackageHeadSize = 64;
constexpr int kCountOffset = 48;

} // namespace vn
