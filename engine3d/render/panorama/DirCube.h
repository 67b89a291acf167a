// The panoramic tile store: a cube of directions around one observer position. Each of the six
// faces (in the order of cubeFaceFrames) is edge x edge texels cut into 16 x 16-texel tiles held
// in a quadtree (DCFNode: QuadDCFNode inner nodes, LeafDCFNode tiles, DummyDCFNode squares
// outside the face). Nodes come from the store's main arena, texels from its sample arena; both
// are released together with the store.
//
// A store is read from a panoramic tile file ("DirCube", version 12: the binary file header, a
// 24-byte head, sixteen bit streams of the tile codec, TileCodec.h) or made empty for an edge and
// filled tile by tile through a DCFVisitor or from a scene (renderFromScene, DirCubeCapture.cpp);
// it is saved with DirCube::save and drawn for any observer attitude by DirCube::drawView, which
// splats the visible tiles into 100 x 100-pixel tiles of the picture as render jobs
// (DirCubeView.cpp).
//
// Files come from outside: a head of another type or version, an edge outside 16-16,384 or above
// the memory budget, a non-finite number, a stream longer than the file or too short for its
// tiles all give an empty store (six faces without tiles) and one line in the fatal log.
#pragma once

#include "engine3d/OneShotHeap.h"
#include "engine3d/VectMath.h"
#include "tokens/SceneTokens.h"

#include <cstdint>
#include <iosfwd>

namespace vn {
class Picture24;
}

namespace vn::e3d {

class DirCube;
class SceneSetup;
class ViewState;
struct FaceViewContext;
struct QuantTable;
struct TileStreamsIn;
struct TileStreamsOut;
class LeafDCFNode;

inline constexpr int kCubeFaces = 6;
inline constexpr int kDirCubeVersion = 12;
inline constexpr int kDirCubeHeadSize = 72;

// World directions -> the frame of each face camera (third row: its viewing axis), and back.
extern const Matrix3 cubeFaceFrames[kCubeFaces];
extern const Matrix3 cubeFaceInverses[kCubeFaces];

class DCFVisitor {
public:
    virtual void visit(DirCube& cube, LeafDCFNode& leaf) = 0;

protected:
    ~DCFVisitor() = default;
};

// A square of a face: x0, y0, x1, y1 in face-plane units (texels, origin at the face centre).
// Nodes live in an arena and are never destroyed one by one.
class DCFNode {
public:
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    virtual void accept(DirCube& cube, DCFVisitor& visitor) = 0;
    virtual void draw(FaceViewContext& context, int& planeMask) = 0;
    virtual void encode(const QuantTable tables[3], TileStreamsOut& out) = 0;
    virtual void decode(const QuantTable tables[3], TileStreamsIn& in) = 0;

protected:
    ~DCFNode() = default;
};

class DummyDCFNode final : public DCFNode {
public:
    void accept(DirCube&, DCFVisitor&) override {}
    void draw(FaceViewContext&, int&) override {}
    void encode(const QuantTable[3], TileStreamsOut&) override {}
    void decode(const QuantTable[3], TileStreamsIn&) override {}
};

class LeafDCFNode final : public DCFNode {
public:
    void accept(DirCube& cube, DCFVisitor& visitor) override { visitor.visit(cube, *this); }
    void draw(FaceViewContext& context, int& planeMask) override;
    void encode(const QuantTable tables[3], TileStreamsOut& out) override;
    void decode(const QuantTable tables[3], TileStreamsIn& in) override;

    uint8_t* texels = nullptr;   // 16 rows of 16 texels, blue, green, red
    int16_t x = 0;               // the pixel position of the top-left texel in the face picture
    int16_t y = 0;
};

class QuadDCFNode final : public DCFNode {
public:
    void accept(DirCube& cube, DCFVisitor& visitor) override;
    void draw(FaceViewContext& context, int& planeMask) override;
    void encode(const QuantTable tables[3], TileStreamsOut& out) override;
    void decode(const QuantTable tables[3], TileStreamsIn& in) override;

    DCFNode* children[4] = {};   // top-left, top-right, bottom-left, bottom-right
};

struct DirCubeFace {
    int32_t edge = 0;
    float half = 0;
    DCFNode* root = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // the face window (-h, -h, h, h)
    float rootSquare[4] = {};
    int16_t rootSize = 0;

    // The window and root square for the edge (root size 16 x 2^k, at least 32 and the edge).
    void setUp(int faceEdge);
    // The quadtree over the root square; false when an arena ran out of memory.
    bool build(OneShotHeap& nodes, OneShotHeap& samples);
};

class DirCube : public ::vn::DirCube {
public:
    // A store with every tile in place and its texels undefined until filled.
    DirCube(int edge, float projectionFactor, const int16_t windowSize[2]);
    // The store of a panoramic tile file; an empty store when the file is refused.
    explicit DirCube(std::istream& in);
    ~DirCube() override = default;
    DirCube(const DirCube&) = delete;
    DirCube& operator=(const DirCube&) = delete;

    // Writes the whole file; the luma, first and second chroma channels are quantised with the
    // scales quality, 0.75 x quality and 0.5 x quality.
    void save(float quality, std::ostream& out);

    // Fills every tile by rendering the scene six times around the view's observer position, one
    // 90-degree camera per face (the observer's attitude plays no part). False, with one line in
    // the fatal log and the texels left undefined, when the face picture cannot be made.
    bool renderFromScene(const ViewState& view, SceneSetup& scene, float colourScale, int workers);

    float projectionFactor() const override { return m_projectionFactor; }
    // The view for an observer attitude (azimuth, elevation, roll), spread over the workers
    // (at least one).
    void drawView(const float attitude[3], float projectionFactor, int workers, Picture24& picture) override;

    // Every tile of faces 0 to 5 in file order.
    void forEachTile(DCFVisitor& visitor);
    int edge() const { return m_edge; }
    const int16_t* windowSize() const { return m_windowSize; }
    DirCubeFace& face(int index) { return m_faces[index]; }
    const DirCubeFace& face(int index) const { return m_faces[index]; }
    // Tiles of the whole store (6 x (edge / 16)^2; 0 for an empty store).
    int64_t tileCount() const;

private:
    void setUpFaces(int edge);
    bool readTiles(std::istream& in, const float scales[3]);
    void clearFaces();

    OneShotHeap m_nodes;
    OneShotHeap m_samples;
    DirCubeFace m_faces[kCubeFaces];
    int32_t m_edge = 0;
    float m_projectionFactor = 0;
    int16_t m_windowSize[2] = {};
};

// The largest edge a store may have on a machine with that much memory: half of it (at least
// 5,000,000 bytes) as the budget, 16 x floor(sqrt(budget / 168)), and at most 16,384.
int maxPanoramicEdge(uint64_t physicalMemory);

} // namespace vn::e3d
