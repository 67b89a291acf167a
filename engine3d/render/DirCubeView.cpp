// Drawing a view of the panoramic tile store: the picture is cut into 100 x 100-pixel tiles
// that workers take in turn; for each tile every face's quadtree is walked with the tile's view
// pyramid (children outside one of its planes skipped, children wholly inside not tested again)
// and each visible leaf splats its texels, nearest pixel, into a 108 x 108 accumulation raster,
// which is then resolved into the tile with holes filled from their neighbours.
#include "core/ColorTables.h"
#include "core/FatalLog.h"
#include "engine3d/render/DirCube.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/Rasters.h"
#include "engine3d/render/TileCodec.h"
#include "engine3d/render/ViewState.h"
#include "engine3d/render/ViewVolume.h"
#include "platform/sys/Thread.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace vn::e3d {

namespace {

constexpr int kViewTileSide = 100;
// Pixels start without weight. (A background weight of 1e-20 would let a hole whose neighbours
// are holes too gather more than the hole threshold of weight without any colour, and resolve
// black at the tile borders of a magnified view.)
constexpr float kEmptyRasterWeight = 0.0f;
constexpr float kResolveScale = 255.99f;
constexpr float kNearDistance = 1e-6f;

struct ViewTile {
    int16_t x, y, width, height;
};

// The pixel column or row a raster coordinate falls on, within the raster (NaN: 0).
inline int rasterIndex(float coordinate)
{
    const float cell = std::floor(coordinate);
    if (!(cell >= 0.0f))
        return 0;
    return cell < float(kTileRasterSide - 1) ? int(cell) : kTileRasterSide - 1;
}

} // namespace

// What drawing one face into one view tile needs.
struct FaceViewContext {
    Matrix3 faceToObserver;   // R x inverse(face frame)
    Vect4 axis;               // h x the third column: where the face plane's centre lies
    float factor;
    float tileXmin;
    float tileYmin;
    HImage* raster;
    const ViewVolume* volume;

    // A point of the face plane in observer space.
    Vect4 toObserver(float u, float v) const
    {
        const auto& m = faceToObserver.m;
        return {u * m[0][0] + v * m[0][1] + axis.x, u * m[1][0] + v * m[1][1] + axis.y,
                u * m[2][0] + v * m[2][1] + axis.z, 0};
    }
};

void QuadDCFNode::draw(FaceViewContext& context, int& planeMask)
{
    for (DCFNode* child : children) {
        int mask = planeMask;
        if (mask) {
            alignas(16) float xs[4], ys[4], zs[4];
            const float us[4] = {child->x1, child->x0, child->x0, child->x1};
            const float vs[4] = {child->y1, child->y1, child->y0, child->y0};
            for (int i = 0; i < 4; ++i) {
                const Vect4 p = context.toObserver(us[i], vs[i]);
                xs[i] = p.x;
                ys[i] = p.y;
                zs[i] = p.z;
            }
            if (context.volume->rejects(xs, ys, zs, 4, mask))
                continue;
            context.volume->narrowMask(xs, ys, zs, 4, mask);
        }
        child->draw(context, mask);
    }
}

void LeafDCFNode::draw(FaceViewContext& context, int&)
{
    const Vect4 topLeft = context.toObserver(x0 + 0.5f, y0 + 0.5f);
    const Vect4 topRight = context.toObserver(x1 - 0.5f, y0 + 0.5f);
    const Vect4 bottomLeft = context.toObserver(x0 + 0.5f, y1 - 0.5f);
    const Vect4 bottomRight = context.toObserver(x1 - 0.5f, y1 - 0.5f);

    // Where each texel of a row lies between the row's ends after the perspective divide,
    // from the first row; every row uses the same fractions.
    float fractions[kTileSide];
    {
        const float start = topLeft.x / topLeft.z, end = topRight.x / topRight.z;
        const float span = end - start;
        for (int i = 0; i < kTileSide; ++i) {
            const float t = float(i) / 15.0f;
            const float xt = topLeft.x + (topRight.x - topLeft.x) * t;
            const float zt = topLeft.z + (topRight.z - topLeft.z) * t;
            const float s = (xt / zt - start) / span;
            fractions[i] = std::isfinite(s) ? s : t;
        }
    }
    const float f = context.factor;
    const float offsetX = 1.0f - context.tileXmin, offsetY = 1.0f - context.tileYmin;
    HImage& raster = *context.raster;
    for (int j = 0; j < kTileSide; ++j) {
        const float t = float(j) / 15.0f;
        auto along = [t](const Vect4& a, const Vect4& b) {
            return Vect4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, 0};
        };
        const Vect4 left = along(topLeft, bottomLeft), right = along(topRight, bottomRight);
        const float lx = left.x * f / left.z + offsetX, ly = left.y * f / left.z + offsetY;
        const float rx = right.x * f / right.z + offsetX, ry = right.y * f / right.z + offsetY;
        const uint8_t* texel = texels + j * kTileSide * 3;
        for (int i = 0; i < kTileSide; ++i, texel += 3) {
            const int px = rasterIndex(lx + fractions[i] * (rx - lx));
            const int py = rasterIndex(ly + fractions[i] * (ry - ly));
            Vect4& pixel = raster.rows[py][px];
            pixel.x += 1.0f;
            pixel.y += byteToUnit[texel[0]];
            pixel.z += byteToUnit[texel[1]];
            pixel.w += byteToUnit[texel[2]];
        }
    }
}

void DirCube::drawView(const float attitude[3], float projectionFactor, int workers, Picture24& picture)
{
    const Dims size = picture.getDims();
    if (size.width <= 0 || size.height <= 0)
        return;
    const int16_t sides[2] = {size.width, size.height};
    const Window2 view = Window2::centeredOn(sides);
    const Matrix3 rotation = observerAttitudeMatrix(Vect3{attitude[0], attitude[1], attitude[2]});

    std::vector<ViewTile> tiles;
    for (int y = 0; y < size.height; y += kViewTileSide)
        for (int x = 0; x < size.width; x += kViewTileSide)
            tiles.push_back({int16_t(x), int16_t(y), int16_t(std::min(kViewTileSide, size.width - x)),
                             int16_t(std::min(kViewTileSide, size.height - y))});

    FaceViewContext faces[kCubeFaces];
    for (int f = 0; f < kCubeFaces; ++f) {
        faces[f].faceToObserver = rotation.times(cubeFaceInverses[f]);
        const auto& m = faces[f].faceToObserver.m;
        const float h = m_faces[f].half;
        faces[f].axis = {h * m[0][2], h * m[1][2], h * m[2][2], 0};
        faces[f].factor = projectionFactor;
    }

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        FloatModeGuard mode(kRenderFloatMode);
        HImage raster(Dims{kTileRasterSide, kTileRasterSide});
        if (raster.width != kTileRasterSide) {
            fatalLog("DirCube::drawView : no memory for a raster");
            return;
        }
        for (std::size_t i = next++; i < tiles.size(); i = next++) {
            const ViewTile& tile = tiles[i];
            raster.fill(Vect4{kEmptyRasterWeight, 0, 0, 0}, false);
            const Window2 window{tile.x + view.xmin, tile.x + tile.width + view.xmin, tile.y + view.ymin,
                                 tile.y + tile.height + view.ymin};
            const TruncatedPyramidViewVolume volume(Vect4{}, window, projectionFactor, kNearDistance);
            for (int f = 0; f < kCubeFaces; ++f) {
                if (!m_faces[f].root)
                    continue;
                FaceViewContext context = faces[f];
                context.tileXmin = window.xmin;
                context.tileYmin = window.ymin;
                context.raster = &raster;
                context.volume = &volume;
                int mask = volume.allPlanes();
                m_faces[f].root->draw(context, mask);
            }
            raster.resolveFilled(PosDims{1, 1, tile.width, tile.height}, kResolveScale, Point16{tile.x, tile.y}, true,
                                 picture);
        }
    };
    const int count = std::clamp<int>(workers, 1, int(tiles.size()));
    std::vector<std::unique_ptr<plat::Thread>> threads;
    for (int w = 1; w < count; ++w)
        threads.push_back(std::make_unique<plat::Thread>(work));
    work();
    for (auto& thread : threads)
        thread->join();
}

} // namespace vn::e3d
