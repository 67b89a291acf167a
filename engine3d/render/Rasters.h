// Float accumulation rasters. Some drawings add weighted colour instead of writing finished
// pixels, and resolve the sums into a 24-bit picture at the end: the wireframe view (lines add
// light, so dense regions glow), the view drawing of the panoramic tile store and the swarm
// drawing of image-based rendering. A raster pixel is four floats, 16-byte aligned: the weight,
// then the colour sums in the picture's byte order (blue, green, red); resolving divides the
// sums by the weight, scales, clamps to 255 and converts under the thread's rounding mode (or
// round to nearest on request).
//
// HImage is the row raster (at most kMaxRasterRows rows, rows of an even number of pixels,
// allocated in blocks of 16 rows); TileRaster the fixed 108 x 108 raster of one swarm tile;
// WireFrameHImage the adapter through which the wireframe drawing (Wireframe.h) draws lines into
// an HImage.
#pragma once

#include "core/ValueTypes.h"
#include "engine3d/VectMath.h"
#include "ui/GdiHelpers.h"

#include <cstdint>

namespace vn {
class Picture24;
}

namespace vn::e3d {

inline constexpr int kMaxRasterRows = 4096;
inline constexpr int kRasterBlockRows = 16;
inline constexpr int kTileRasterSide = 108;
// A pixel whose weight is below this holds nothing.
inline constexpr float kEmptyWeight = 1e-19f;

// Writes one resolved pixel: min(p x scale / weight, 255) per colour lane, converted under the
// current rounding mode, into the three bytes blue, green, red.
void resolvePixel(const Vect4& pixel, float scale, uint8_t* bytes);

class HImage {
public:
    // Heights above kMaxRasterRows are cut to it. A raster whose memory cannot be had is empty
    // (width and height 0, one line in the fatal log).
    explicit HImage(const Dims& size);
    ~HImage();
    HImage(const HImage&) = delete;
    HImage& operator=(const HImage&) = delete;

    Vect4* row(int y) { return rows[y]; }
    const Vect4* row(int y) const { return rows[y]; }
    Dims dims() const { return {width, height}; }

    // Every pixel of every row (rowLength per row) becomes the value; with nonTemporal the
    // stores bypass the cache.
    void fill(const Vect4& value, bool nonTemporal);
    // Whether some pixel of the rectangle (cut to the raster) has a weight of at least 1e-19.
    bool anyWeightAtLeast(const PosDims& rect) const;
    // Adds the value along the line, both ends included; pixels off the raster are skipped.
    void drawLine(Point16 from, Point16 to, const Vect4& value);
    // Writes the rectangle into the picture at the destination position; roundToNearest
    // resolves under round to nearest, else under the thread's mode.
    void resolve(const PosDims& rect, float scale, Point16 destination, bool roundToNearest, Picture24& picture) const;
    // The same, holes (weight below 1e-19) filled from their neighbours first.
    void resolveFilled(const PosDims& rect, float scale, Point16 destination, bool roundToNearest,
                       Picture24& picture) const;
    // Adds the neighbours of (x, y) in the inner part of the raster, ring by ring, to the pixel
    // until its weight exceeds the threshold; mid grey when four rings are not enough.
    void gatherNeighbours(int x, int y, float threshold, Vect4& pixel) const;

    Vect4* rows[kMaxRasterRows] = {};
    int maxX = -1;
    int maxY = -1;
    int16_t width = 0;
    int16_t height = 0;
    int rowLength = 0;   // width rounded up to an even number of pixels

private:
    void resolveRows(const PosDims& rect, float scale, Point16 destination, bool roundToNearest, bool fillHoles,
                     Picture24& picture) const;
    void freeBlocks();
};

class TileRaster {
public:
    TileRaster();
    ~TileRaster();
    TileRaster(const TileRaster&) = delete;
    TileRaster& operator=(const TileRaster&) = delete;

    bool isValid() const { return m_pixels != nullptr; }
    Vect4* row(int y) { return m_pixels + y * kTileRasterSide; }
    const Vect4* row(int y) const { return m_pixels + y * kTileRasterSide; }

    void fill(const Vect4& value);
    // Under round to nearest: resolves the rectangle into the picture and leaves the whole
    // raster holding clearValue, ready for the next tile.
    void resolveAndClear(const PosDims& rect, float scale, Point16 destination, Picture24& picture,
                         const Vect4& clearValue);

private:
    Vect4* m_pixels;
};

// A picture the wireframe drawing writes into.
class IWireFramePicture {
public:
    virtual ~IWireFramePicture() = default;
    virtual Dims getDims() const = 0;
    virtual void clear() = 0;
    virtual void setColour(const Vect4& colour) = 0;
    virtual void drawLine(Point16 from, Point16 to) = 0;
    // Whether something was drawn in the area already.
    virtual bool isAreaTouched(const PosDims& area) const = 0;
};

class WireFrameHImage : public IWireFramePicture {
public:
    WireFrameHImage(HImage& raster, float backgroundWeight) : raster(&raster), backgroundWeight(backgroundWeight) {}

    Dims getDims() const override { return raster->dims(); }
    // Every pixel becomes (backgroundWeight, 0, 0, 0).
    void clear() override;
    void setColour(const Vect4& value) override { colour = value; }
    void drawLine(Point16 from, Point16 to) override { raster->drawLine(from, to, colour); }
    // Background weights of 1e-19 and more count as touched.
    bool isAreaTouched(const PosDims& area) const override { return raster->anyWeightAtLeast(area); }

    Vect4 colour{1, 1, 1, 1};   // what a line adds to each pixel it passes
    HImage* raster;             // not owned
    float backgroundWeight;
};

} // namespace vn::e3d
