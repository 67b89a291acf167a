// Drawing a view of the panoramic tile store: the picture is cut into 100 x 100-pixel tiles
// that workers take in turn; for each tile every face's quadtree is walked with the tile's view
// pyramid (children outside one of its planes skipped, children wholly inside not tested again)
// and each visible leaf splats its texels, nearest pixel, into a 108 x 108 accumulation raster,
// which is then resolved into the tile with holes filled from their neighbours.
#include "core/ColorTables.h"
#include "core/FatalLog.h"
#include "engine3d/render/panorama/DirCube.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/Rasters.h"
#include "engine3d/render/panorama/TileCodec.h"
#include "engine3d/render/ViewState.h"
#include "engine3d/render/visibility/ViewVolume.h"
#include "ui/Picture24.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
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

// One worker's drawing state: its raster and what every tile of the view shares.
class DirCubeViewWorker {
public:
    DirCubeViewWorker(const DirCube& cube, const FaceViewContext* faces, const Window2& view, float factor,
                      Picture24& picture)
        : m_raster(Dims{kTileRasterSide, kTileRasterSide}), m_cube(cube), m_faces(faces), m_view(view),
          m_factor(factor), m_picture(picture)
    {
    }

    bool valid() const { return m_raster.width == kTileRasterSide; }

    void renderTile(const ViewTile& tile)
    {
        m_raster.fill(Vect4{kEmptyRasterWeight, 0, 0, 0}, false);
        const Window2 window{tile.x + m_view.xmin, tile.x + tile.width + m_view.xmin, tile.y + m_view.ymin,
                             tile.y + tile.height + m_view.ymin};
        const TruncatedPyramidViewVolume volume(Vect4{}, window, m_factor, kNearDistance);
        for (int f = 0; f < kCubeFaces; ++f) {
            DCFNode* root = m_cube.face(f).root;
            if (!root)
                continue;
            FaceViewContext context = m_faces[f];
            context.tileXmin = window.xmin;
            context.tileYmin = window.ymin;
            context.raster = &m_raster;
            context.volume = &volume;
            int mask = volume.allPlanes();
            root->draw(context, mask);
        }
        m_raster.resolveFilled(PosDims{1, 1, tile.width, tile.height}, kResolveScale, Point16{tile.x, tile.y}, true,
                               m_picture);
    }

private:
    HImage m_raster;
    const DirCube& m_cube;
    const FaceViewContext* m_faces;
    Window2 m_view;
    float m_factor;
    Picture24& m_picture;
};

// One 100 x 100 tile of the picture, drawn by the worker record of the thread that takes it.
class DirCubeRenderTileJob final : public Job {
public:
    DirCubeRenderTileJob(std::unique_ptr<DirCubeViewWorker>* workers, const ViewTile& tile)
        : m_workers(workers), m_tile(tile)
    {
    }
    void run(int workerIndex) override { m_workers[workerIndex]->renderTile(m_tile); }

private:
    std::unique_ptr<DirCubeViewWorker>* m_workers;
    ViewTile m_tile;
};

void DirCube::drawView(const float attitude[3], float projectionFactor, int workers, Picture24& picture)
{
    const Dims size = picture.getDims();
    if (size.width <= 0 || size.height <= 0)
        return;
    const int16_t sides[2] = {size.width, size.height};
    const Window2 view = Window2::centeredOn(sides);
    const Matrix3 rotation = observerAttitudeMatrix(Vect3{attitude[0], attitude[1], attitude[2]});

    FaceViewContext faces[kCubeFaces];
    for (int f = 0; f < kCubeFaces; ++f) {
        faces[f].faceToObserver = rotation.times(cubeFaceInverses[f]);
        const auto& m = faces[f].faceToObserver.m;
        const float h = m_faces[f].half;
        faces[f].axis = {h * m[0][2], h * m[1][2], h * m[2][2], 0};
        faces[f].factor = projectionFactor;
    }

    const int columns = (size.width + kViewTileSide - 1) / kViewTileSide;
    const int rows = (size.height + kViewTileSide - 1) / kViewTileSide;
    const int count = std::clamp(workers, 1, columns * rows);
    std::vector<std::unique_ptr<DirCubeViewWorker>> records;
    for (int w = 0; w < count; ++w) {
        records.push_back(std::make_unique<DirCubeViewWorker>(*this, faces, view, projectionFactor, picture));
        if (!records.back()->valid()) {
            fatalLog("DirCube::drawView : no memory for a raster, the view is not drawn");
            return;
        }
    }
    try {
        JobList jobs;
        for (int y = 0; y < size.height; y += kViewTileSide)
            for (int x = 0; x < size.width; x += kViewTileSide) {
                const ViewTile tile{int16_t(x), int16_t(y), int16_t(std::min(kViewTileSide, size.width - x)),
                                    int16_t(std::min(kViewTileSide, size.height - y))};
                jobs.push(jobs.make<DirCubeRenderTileJob>(records.data(), tile));
            }
        runJobs(jobs, count, 0, count > 1);
    } catch (const std::bad_alloc&) {
        fatalLog("DirCube::drawView : out of memory, the view is not drawn");
    }
}

} // namespace vn::e3d
