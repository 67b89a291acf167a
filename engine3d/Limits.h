// Limits of the 3D engine: every bound that protects it from what comes from outside
// (universe files, picture files, panoramic tiles) lives here, so a reader and its tests name
// one constant instead of repeating a number.
#pragma once

#include <cstdint>

namespace vn::e3d {

// Node names: longer names are refused by the name operations; lookups cut the query here.
inline constexpr int kMaxNameLength = 199;
// The buffer that holds a name and its terminator.
inline constexpr int kNameBufferSize = kMaxNameLength + 1;

// Width and height of texture pictures and IMAGE blocks.
inline constexpr int kMaxPictureSide = 4096;

// Items of one list read from a file (hooks, hot spots, neighbours, vertices, faces).
inline constexpr int32_t kMaxListItems = 1000000;

// Characters of one line of a universe file: a line is read whole, so that a token never falls
// apart where a buffer ends; the longest lines the writer makes within the list limit (a face's
// neighbours, a million numbers) stay far below.
inline constexpr int32_t kMaxLineLength = 64 * 1024 * 1024;

// Nesting of objects showing objects and of hook chains.
inline constexpr int kMaxNestingDepth = 64;

// Cuts of a face tree by space, and plane splits of a part tree, on the way down from the root;
// deeper groups are halved in list order, so that clustered faces or parts sharing one centre
// cannot make the trees (walked recursively by the renderer) as deep as their size.
inline constexpr int kMaxFaceTreeCutDepth = 48;
inline constexpr int kMaxPartTreePlaneDepth = 48;

// The farthest a point of a drawn object may lie from its origin, in any coordinate (as far as
// a part or an observer may stand): a vertex beyond it, or not finite, is too large to draw; the
// reader names its shape and the view fit leaves it out.
inline constexpr float kMaxDrawnCoordinate = 1e13f;

// Instances one render may visit.
inline constexpr int32_t kMaxRenderInstances = 1000000;

// Edge of a panoramic tile file.
inline constexpr int kMinPanoramicEdge = 16;
inline constexpr int kMaxPanoramicEdge = 16384;

// Bytes of a file read as a universe (a universe file, a proxy's object file) and of a texture
// picture file (its largest side's rows, four bytes a pixel, and its headers): a larger file is
// refused before anything of it is read.
inline constexpr uint64_t kMaxUniverseFileBytes = uint64_t(1) << 30;
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t(kMaxPictureSide) * kMaxPictureSide * 4 + 65536;

// Bytes of a panoramic tile file: its head and its 16 streams, each of at most 2^31 - 1 bits
// after a 4-byte bit count (DirCube.cpp checks the count against the format's); a larger file
// is refused before anything of it is read.
inline constexpr uint64_t kMaxPanoramicFileBytes = 72 + 16 * (4 + (uint64_t(1) << 28));

// Path buffers of picture files.
inline constexpr int kMaxPathLength = 255;

} // namespace vn::e3d
