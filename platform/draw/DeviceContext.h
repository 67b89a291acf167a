// A device context: a painter over one 32-bit surface with the platform's drawing state
// (pen, brush, font, colours, background mode, mix mode, current position, clip) kept on a
// stack that save()/restore() push and pop; DeviceContextSaver does both for a scope.
//
// Coordinates. Callers draw in logical coordinates: (0, 0) is the window's client top-left,
// which lies at origin() on the surface. toSurface() is the one place that converts. Clip
// regions are held in surface coordinates: the device clip (the window's visible part, given
// by whoever makes the context, not saved or restored) meets the optional clip the caller
// selects (saved and restored with the rest of the state).
//
// Pixel rules, as the platform's callers rely on them:
// - lineTo draws a one-pixel line from the current position and leaves out its end pixel;
//   the pixels chosen between the ends do not depend on the direction of drawing.
// - rectangle(l, t, r, b) outlines l .. r-1 x t .. b-1 with the pen and fills the inside with
//   the brush; with a null pen the filled area is l .. r-2 x t .. b-2.
// - every pixel of one call is written once, so XOR drawing done twice restores the picture.
#pragma once

#include "platform/draw/Bitmap.h"
#include "platform/draw/Color.h"
#include "platform/draw/Dib.h"
#include "platform/draw/DrawingTools.h"
#include "platform/draw/Font.h"
#include "platform/draw/Geometry.h"
#include "platform/draw/Region.h"
#include "platform/draw/Surface.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace plat {

// How a pen's colour P meets the destination D (the sixteen binary raster operations).
enum class MixMode : int32_t {
    Black = 1,
    NotMergePen,  // ~(D | P)
    MaskNotPen,   // D & ~P
    NotCopyPen,   // ~P
    MaskPenNot,   // P & ~D
    Not,          // ~D
    XorPen,       // D ^ P
    NotMaskPen,   // ~(D & P)
    MaskPen,      // D & P
    NotXorPen,    // ~(D ^ P)
    Nop,          // D
    MergeNotPen,  // D | ~P
    CopyPen,      // P
    MergePenNot,  // P | ~D
    MergePen,     // D | P
    White,
};

enum class BackgroundMode : int32_t {
    Transparent = 1,
    Opaque = 2,
};

// Ternary raster operations of blits: bit (pattern << 2 | source << 1 | destination) of the
// code is the result for those input bits.
namespace rop {
constexpr uint32_t sourceCopy = 0xCC;
constexpr uint32_t sourceInvert = 0x66;
constexpr uint32_t sourceAnd = 0x88;
constexpr uint32_t sourcePaint = 0xEE;
constexpr uint32_t notSourceCopy = 0x33;
constexpr uint32_t destinationInvert = 0x55;
constexpr uint32_t patternCopy = 0xF0;
constexpr uint32_t patternInvert = 0x5A;
constexpr uint32_t blackness = 0x00;
constexpr uint32_t whiteness = 0xFF;
} // namespace rop

// Flags of drawText.
namespace textFormat {
constexpr uint32_t top = 0x0000;
constexpr uint32_t left = 0x0000;
constexpr uint32_t center = 0x0001;
constexpr uint32_t right = 0x0002;
constexpr uint32_t verticalCenter = 0x0004;
constexpr uint32_t bottom = 0x0008;
constexpr uint32_t wordBreak = 0x0010;
constexpr uint32_t singleLine = 0x0020;
constexpr uint32_t expandTabs = 0x0040;
constexpr uint32_t noClip = 0x0100;
constexpr uint32_t calculateRect = 0x0400;
constexpr uint32_t noPrefix = 0x0800;
} // namespace textFormat

class DeviceContext {
public:
    // Draws on the whole surface, client origin at (0, 0).
    explicit DeviceContext(Surface& surface);
    // Draws on the surface with the client origin at `origin` (surface coordinates), limited
    // to `deviceClip` (surface coordinates; cut to the surface).
    DeviceContext(Surface& surface, Point origin, const Region& deviceClip);
    // A memory context: draws on the selected bitmap (at first a 1 x 1 one).
    static DeviceContext createMemory();

    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    DeviceContext(DeviceContext&&) = default;
    DeviceContext& operator=(DeviceContext&&) = default;

    Surface& surface() { return *m_surface; }
    const Surface& surface() const { return *m_surface; }
    Point origin() const { return m_origin; }
    void setOrigin(Point origin) { m_origin = origin; }
    // Conversions between logical and surface coordinates; far-off values saturate.
    Point toSurface(Point logical) const;
    Rect toSurface(const Rect& logical) const;
    Point toLogical(Point device) const;

    // Memory contexts: draw on the bitmap's pixels from now on; answers the previous bitmap.
    // A null bitmap changes nothing and answers null.
    Bitmap selectBitmap(const Bitmap& bitmap);
    const Bitmap& bitmap() const { return m_bitmap; }

    // --- state --------------------------------------------------------------------------
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    // A null font leaves the selection as it is and answers null.
    Font selectFont(const Font& font);
    const Pen& pen() const { return m_state.pen; }
    const Brush& brush() const { return m_state.brush; }
    const Font& font() const { return m_state.font; }

    ColorRef setTextColor(ColorRef color);
    ColorRef textColor() const { return m_state.textColor; }
    ColorRef setBackgroundColor(ColorRef color);
    ColorRef backgroundColor() const { return m_state.backgroundColor; }
    BackgroundMode setBackgroundMode(BackgroundMode mode);
    BackgroundMode backgroundMode() const { return m_state.backgroundMode; }
    MixMode setMixMode(MixMode mode);
    MixMode mixMode() const { return m_state.mixMode; }

    // Pushes the state; answers the new depth (1 for the first save).
    int32_t save();
    // Pops back to the state saved at `level` (negative: relative to the top, -1 the last
    // save). False, and nothing changes, when there is no such level.
    bool restore(int32_t level = -1);
    int32_t saveDepth() const { return int32_t(m_saved.size()); }

    // --- clipping (logical coordinates unless said) -----------------------------------------
    // The device clip: where the context may draw at all, in surface coordinates.
    const Region& deviceClip() const { return m_deviceClip; }
    void setDeviceClip(const Region& region);
    // The effective clip in surface coordinates: the device clip met with the selected clip.
    const Region& clipRegion() const { return m_clip; }
    // The box of the effective clip in logical coordinates.
    Rect clipBox() const;
    bool isVisible(Point logical) const;
    bool isVisible(const Rect& logical) const;

    void excludeClipRect(const Rect& logical);
    void intersectClipRect(const Rect& logical);
    // Combines the selected clip with a region in logical coordinates; with no region and
    // RegionOp::Copy the selected clip is removed (the device clip alone remains).
    void selectClipRegion(const Region* logical, RegionOp op = RegionOp::Copy);
    void offsetClipRegion(int32_t dx, int32_t dy);

    // --- primitives ---------------------------------------------------------------------
    // Answer the previous current position.
    Point moveTo(Point p);
    Point moveTo(int32_t x, int32_t y) { return moveTo(Point{x, y}); }
    Point currentPosition() const { return m_state.position; }
    void lineTo(Point p);
    void lineTo(int32_t x, int32_t y) { lineTo(Point{x, y}); }
    // Lines through the points in turn; the current position is neither used nor changed.
    void polyline(const std::vector<Point>& points);

    void rectangle(const Rect& r);
    void rectangle(int32_t l, int32_t t, int32_t r, int32_t b) { rectangle(Rect{l, t, r, b}); }
    // Fill exactly left .. right-1 x top .. bottom-1; the mix mode is not used.
    void fillRect(const Rect& r, const Brush& brush);
    void fillSolidRect(const Rect& r, ColorRef color);
    // A one-pixel frame just inside the rectangle in the brush's colour.
    void frameRect(const Rect& r, const Brush& brush);
    void invertRect(const Rect& r);

    // Answers the colour set (the same on 32-bit surfaces), or invalidColor when the point
    // is clipped away.
    ColorRef setPixel(Point p, ColorRef color);
    ColorRef setPixel(int32_t x, int32_t y, ColorRef color) { return setPixel(Point{x, y}, color); }
    ColorRef pixel(Point p) const;
    ColorRef pixel(int32_t x, int32_t y) const { return pixel(Point{x, y}); }

    // --- text (Windows-1252 bytes) --------------------------------------------------------
    TextMetrics textMetrics() const;
    // Width and height of one line in the selected font; line breaks and '&' count as
    // characters. An empty text is 0 wide and one line high.
    Size textExtent(std::string_view text) const;
    // One line with its cell's top-left at (x, y); in opaque mode the cell is filled with the
    // background colour first. The mix mode is not used for text.
    void textOut(int32_t x, int32_t y, std::string_view text);
    // Formatted text in a rectangle (textFormat flags). Answers the height of the text; with
    // verticalCenter or bottom, the distance from the rectangle's top to the text's bottom.
    // With calculateRect nothing is drawn and the rectangle's right and bottom are set to
    // hold the text.
    int32_t drawText(std::string_view text, Rect& rect, uint32_t format);

    // --- pictures and blits -----------------------------------------------------------------
    // Copies device-independent pixels (24 or 32 bits, uncompressed) unscaled: the source
    // rectangle of the given size at (srcX, srcY), counted from the bottom-left corner of a
    // bottom-up picture, goes to (x, y). `bits` holds the rows startScan .. startScan +
    // scanCount - 1; rows or columns outside the picture or the bytes given are not drawn.
    // Answers scanCount, or 0 when the header cannot be drawn.
    int32_t setDibBitsToDevice(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                               int32_t startScan, int32_t scanCount, std::span<const uint8_t> bits, const DibHeader& header);
    // Scales the source rectangle (nearest pixel) onto the destination one through a raster
    // operation; a negative destination width or height mirrors. Answers the number of scan
    // lines drawn (0 when nothing could be drawn).
    int32_t stretchDibBits(const Rect& destination, int32_t srcX, int32_t srcY, int32_t srcWidth, int32_t srcHeight,
                           std::span<const uint8_t> bits, const DibHeader& header, uint32_t rasterOp = rop::sourceCopy);
    // Blits from another context (or this one; overlapping areas are handled) through a
    // raster operation, the pattern being the selected brush. Source pixels outside the
    // source surface are not drawn. Operations that need no source accept a null one.
    bool bitBlt(int32_t x, int32_t y, int32_t width, int32_t height, const DeviceContext* source, int32_t srcX,
                int32_t srcY, uint32_t rasterOp = rop::sourceCopy);
    bool stretchBlt(const Rect& destination, const DeviceContext* source, const Rect& sourceRect,
                    uint32_t rasterOp = rop::sourceCopy);

private:
    struct TextLine;
    struct State {
        Pen pen;
        Brush brush;
        Font font;
        ColorRef textColor = 0;
        ColorRef backgroundColor = rgb(255, 255, 255);
        BackgroundMode backgroundMode = BackgroundMode::Opaque;
        MixMode mixMode = MixMode::CopyPen;
        Point position;
        std::optional<Region> selectedClip; // surface coordinates
    };

    void updateClip();
    // One-pixel line from a to b (surface coordinates, 64-bit so far-off points stay exact)
    // into the span collector; the end pixel is left out.
    void collectThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, std::vector<Rect>& pixels) const;
    void collectWideLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width, std::vector<Rect>& spans) const;
    void drawPath(const std::vector<Point>& logicalPoints, bool closed);
    // Writes every pixel of the rectangles (surface coordinates) once, through the clip.
    void mixRects(const std::vector<Rect>& rects, Pixel color, MixMode mode);
    void mixRegion(const Region& region, Pixel color, MixMode mode);
    void fillSurfaceRect(const Rect& surfaceRect, Pixel color);
    // Draws one line through `clip` (surface coordinates), cell top-left at (x, y) in
    // surface coordinates; underlineIndex < 0 for no prefix underline.
    void drawTextLine(int64_t x, int64_t y, std::string_view text, int32_t underlineIndex, const Region& clip);
    bool stretchPattern(const Rect& destination, uint32_t rasterOp);
    std::vector<TextLine> layoutText(std::string_view text, int32_t width, uint32_t format) const;

    Surface* m_surface;
    Bitmap m_bitmap;
    Point m_origin;
    Region m_deviceClip;
    Region m_clip;
    State m_state;
    std::vector<State> m_saved;
};

// Saves the context's state on construction and restores it on destruction.
class DeviceContextSaver {
public:
    explicit DeviceContextSaver(DeviceContext& dc) : m_dc(dc), m_level(dc.save()) {}
    ~DeviceContextSaver() { m_dc.restore(m_level); }
    DeviceContextSaver(const DeviceContextSaver&) = delete;
    DeviceContextSaver& operator=(const DeviceContextSaver&) = delete;

private:
    DeviceContext& m_dc;
    int32_t m_level;
};

} // namespace plat
