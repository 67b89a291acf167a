#include "engine3d/render/panorama/DirCube.h"

#include "core/FatalLog.h"
#include "core/FileHeader.h"
#include "engine3d/Limits.h"
#include "engine3d/render/panorama/TileCodec.h"
#include "platform/sys/SystemInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace vn::e3d {

namespace {

constexpr Matrix3 frame(Vect4 r0, Vect4 r1, Vect4 r2)
{
    return Matrix3{{{r0.x, r0.y, r0.z, 0}, {r1.x, r1.y, r1.z, 0}, {r2.x, r2.y, r2.z, 0}}};
}

constexpr Matrix3 transposed(const Matrix3& m)
{
    Matrix3 t{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            t.m[r][c] = m.m[c][r];
    return t;
}

constexpr float kQualityScales[3] = {1.0f, 0.75f, 0.5f};
constexpr float kQuantRange = 256.0f;

// Bytes of the memory budget per (edge / 16)^2.
constexpr uint64_t kBudgetDivisor = 168;
constexpr uint64_t kBudgetFloor = 5000000;

template <class T>
T* arenaNew(OneShotHeap& arena)
{
    void* memory = arena.allocate(sizeof(T), alignof(T));
    return memory ? new (memory) T : nullptr;
}

int32_t readInt32(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

int16_t readInt16(const uint8_t* bytes) { return int16_t(uint16_t(bytes[0] | bytes[1] << 8)); }

float readFloat(const uint8_t* bytes)
{
    const uint32_t bits = uint32_t(readInt32(bytes));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void putInt32(uint8_t* bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
}

void putFloat(uint8_t* bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    putInt32(bytes, int32_t(bits));
}

void putInt16(uint8_t* bytes, int16_t value)
{
    bytes[0] = uint8_t(uint16_t(value));
    bytes[1] = uint8_t(uint16_t(value) >> 8);
}

// The head a store of edge 0 would write: the binary file header and zeros.
void prefillHead(uint8_t head[kDirCubeHeadSize])
{
    std::memset(head, 0, kDirCubeHeadSize);
    const auto header = FileHeader("DirCube", kDirCubeVersion).toBytes();
    std::memcpy(head, header.data(), header.size());
}

static_assert(kMaxPanoramicFileBytes == kDirCubeHeadSize + kTileStreams * (4 + (uint64_t(INT32_MAX) + 7) / 8),
              "the panoramic file limit is the largest file of the format");

void refuse(const char* why)
{
    fatalLog((std::string("DirCube : panoramic file refused, ") + why).c_str());
}

// One stream record: false when the file ends before it or its bit count is negative. The
// bytes are read as they arrive, so a bit count larger than the file allocates no more than
// the file holds.
bool readStream(std::istream& in, BitReader& out)
{
    uint8_t head[4];
    in.read(reinterpret_cast<char*>(head), 4);
    if (in.gcount() != 4)
        return false;
    const int32_t bitCount = readInt32(head);
    if (bitCount < 0)
        return false;
    const std::size_t size = (std::size_t(bitCount) + 7) / 8;
    std::vector<uint8_t> bytes;
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    while (bytes.size() < size) {
        const std::size_t start = bytes.size();
        const std::size_t piece = std::min(kPiece, size - start);
        bytes.resize(start + piece);
        in.read(reinterpret_cast<char*>(bytes.data() + start), std::streamsize(piece));
        if (std::size_t(in.gcount()) != piece)
            return false;
    }
    out = BitReader(std::move(bytes), bitCount);
    return true;
}

} // namespace

const Matrix3 cubeFaceFrames[kCubeFaces] = {
    frame({0, -1, 0}, {0, 0, 1}, {1, 0, 0}),  frame({1, 0, 0}, {0, 0, 1}, {0, 1, 0}),
    frame({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}),  frame({0, 1, 0}, {0, 0, 1}, {-1, 0, 0}),
    frame({-1, 0, 0}, {0, 0, 1}, {0, -1, 0}), frame({1, 0, 0}, {0, 1, 0}, {0, 0, -1}),
};

const Matrix3 cubeFaceInverses[kCubeFaces] = {
    transposed(cubeFaceFrames[0]), transposed(cubeFaceFrames[1]), transposed(cubeFaceFrames[2]),
    transposed(cubeFaceFrames[3]), transposed(cubeFaceFrames[4]), transposed(cubeFaceFrames[5]),
};

int maxPanoramicEdge(uint64_t physicalMemory)
{
    const uint64_t budget = std::max<uint64_t>(physicalMemory / 2, kBudgetFloor);
    const uint64_t tilesPerEdge = uint64_t(std::sqrt(double(budget / kBudgetDivisor)));
    return int(std::min<uint64_t>(16 * tilesPerEdge, kMaxPanoramicEdge));
}

// --- Faces and their quadtrees -----------------------------------------------------------------

void DirCubeFace::setUp(int faceEdge)
{
    edge = faceEdge;
    half = float(faceEdge) * 0.5f;
    root = nullptr;
    const int n = faceEdge / kTileSide;
    int k = 1;
    if (n > 0)
        while ((1 << k) < n)
            ++k;
    rootSize = int16_t(kTileSide << k);
    x0 = y0 = -half;
    x1 = y1 = half;
    rootSquare[0] = rootSquare[1] = -half;
    rootSquare[2] = rootSquare[3] = -half + float(rootSize);
}

bool DirCubeFace::build(OneShotHeap& nodes, OneShotHeap& samples)
{
    // Depth first with an explicit stack: each entry is a square to fill in and the slot that
    // points to it.
    struct Pending {
        float q[4];
        int size;
        int x, y;
        DCFNode** slot;
    };
    std::vector<Pending> stack;
    stack.push_back({{rootSquare[0], rootSquare[1], rootSquare[2], rootSquare[3]}, rootSize, 0, 0, &root});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        DCFNode* node = nullptr;
        if (x0 >= p.q[2] || y0 >= p.q[3] || x1 <= p.q[0] || y1 <= p.q[1]) {
            node = arenaNew<DummyDCFNode>(nodes);
        } else if (p.size <= kTileSide) {
            auto* leaf = arenaNew<LeafDCFNode>(nodes);
            if (leaf) {
                leaf->texels = samples.allocateArray<uint8_t>(kTileBytes);
                leaf->x = int16_t(p.x);
                leaf->y = int16_t(p.y);
                if (!leaf->texels)
                    leaf = nullptr;
            }
            node = leaf;
        } else {
            auto* quad = arenaNew<QuadDCFNode>(nodes);
            if (quad) {
                const int half = p.size / 2;
                const float mx = (p.q[0] + p.q[2]) * 0.5f, my = (p.q[1] + p.q[3]) * 0.5f;
                // Pushed in reverse so that the children are made in their own order.
                stack.push_back({{mx, my, p.q[2], p.q[3]}, half, p.x + half, p.y + half, &quad->children[3]});
                stack.push_back({{p.q[0], my, mx, p.q[3]}, half, p.x, p.y + half, &quad->children[2]});
                stack.push_back({{mx, p.q[1], p.q[2], my}, half, p.x + half, p.y, &quad->children[1]});
                stack.push_back({{p.q[0], p.q[1], mx, my}, half, p.x, p.y, &quad->children[0]});
            }
            node = quad;
        }
        if (!node) {
            root = nullptr;
            return false;
        }
        node->x0 = p.q[0];
        node->y0 = p.q[1];
        node->x1 = p.q[2];
        node->y1 = p.q[3];
        *p.slot = node;
    }
    return true;
}

void QuadDCFNode::accept(DirCube& cube, DCFVisitor& visitor)
{
    for (DCFNode* child : children)
        child->accept(cube, visitor);
}

void QuadDCFNode::encode(const QuantTable tables[3], TileStreamsOut& out)
{
    for (DCFNode* child : children)
        child->encode(tables, out);
}

void QuadDCFNode::decode(const QuantTable tables[3], TileStreamsIn& in)
{
    for (DCFNode* child : children)
        child->decode(tables, in);
}

void LeafDCFNode::encode(const QuantTable tables[3], TileStreamsOut& out) { encodeTile(texels, tables, out); }

void LeafDCFNode::decode(const QuantTable tables[3], TileStreamsIn& in) { decodeTile(tables, in, texels); }

// --- The store ---------------------------------------------------------------------------------

DirCube::DirCube(int edge, float projectionFactor, const int16_t windowSize[2])
    : m_nodes(oneShotPool(0), "dircube main"), m_samples(oneShotPool(0), "dircube smp"),
      m_projectionFactor(projectionFactor)
{
    m_windowSize[0] = windowSize[0];
    m_windowSize[1] = windowSize[1];
    setUpFaces(edge);
}

DirCube::DirCube(std::istream& in) : m_nodes(oneShotPool(0), "dircube main"), m_samples(oneShotPool(0), "dircube smp")
{
    uint8_t head[kDirCubeHeadSize];
    prefillHead(head);
    in.read(reinterpret_cast<char*>(head), kDirCubeHeadSize);
    const FileHeader header = FileHeader::fromBytes(head);
    if (header.typeName() != Str("DirCube") || header.version() != kDirCubeVersion) {
        refuse("not a panoramic tile file of version 12");
        return;
    }
    const int64_t edge = int64_t(readInt32(head + 48)) * kTileSide;
    const float projectionFactor = readFloat(head + 52);
    const float scales[3] = {readFloat(head + 60), readFloat(head + 64), readFloat(head + 68)};
    if (edge != 0 && (edge < kMinPanoramicEdge || edge > maxPanoramicEdge(plat::physicalMemory()))) {
        refuse("edge out of range");
        return;
    }
    if (!std::isfinite(projectionFactor) || !std::isfinite(scales[0]) || !std::isfinite(scales[1]) ||
        !std::isfinite(scales[2])) {
        refuse("number not finite");
        return;
    }
    m_projectionFactor = projectionFactor;
    m_windowSize[0] = readInt16(head + 56);
    m_windowSize[1] = readInt16(head + 58);
    m_edge = int32_t(edge);
    if (edge == 0) {
        setUpFaces(0);
        return;
    }
    if (!readTiles(in, scales)) {
        clearFaces();
        m_edge = 0;
        m_projectionFactor = 0;
        m_windowSize[0] = m_windowSize[1] = 0;
    }
}

void DirCube::setUpFaces(int edge)
{
    m_edge = edge;
    for (DirCubeFace& face : m_faces) {
        face.setUp(edge);
        if (!face.build(m_nodes, m_samples)) {
            fatalLog("DirCube : no memory for the tiles");
            clearFaces();
            return;
        }
    }
}

void DirCube::clearFaces()
{
    for (DirCubeFace& face : m_faces)
        face.root = nullptr;
}

bool DirCube::readTiles(std::istream& in, const float scales[3])
{
    const QuantTable tables[3] = {{scales[0], kQuantRange}, {scales[1], kQuantRange}, {scales[2], kQuantRange}};
    auto streams = std::make_unique<TileStreamsIn>();
    for (int i = 0; i < kTileStreams; ++i)
        if (!readStream(in, streams->stream(i))) {
            refuse("a stream ends with the file or has a negative length");
            return false;
        }
    // Each tile codes one tile flag and, in every channel, at least one count bit per block.
    const int64_t n = m_edge / kTileSide;
    const int64_t tiles = kCubeFaces * n * n;
    bool enough = streams->tileFlags.bitCount() >= tiles;
    for (const ChannelStreamsIn& channel : streams->channels)
        enough = enough && channel.streams[kCountsStream].bitCount() >= 4 * tiles;
    if (!enough) {
        refuse("streams too short for the tiles");
        return false;
    }
    setUpFaces(m_edge);
    for (DirCubeFace& face : m_faces) {
        if (!face.root)
            return false;
        face.root->decode(tables, *streams);
    }
    return true;
}

void DirCube::save(float quality, std::ostream& out)
{
    float scales[3];
    for (int c = 0; c < 3; ++c)
        scales[c] = quality * kQualityScales[c];
    uint8_t head[kDirCubeHeadSize];
    prefillHead(head);
    putInt32(head + 48, m_edge / kTileSide);
    putFloat(head + 52, m_projectionFactor);
    putInt16(head + 56, m_windowSize[0]);
    putInt16(head + 58, m_windowSize[1]);
    for (int c = 0; c < 3; ++c)
        putFloat(head + 60 + 4 * c, scales[c]);
    out.write(reinterpret_cast<const char*>(head), kDirCubeHeadSize);

    const QuantTable tables[3] = {{scales[0], kQuantRange}, {scales[1], kQuantRange}, {scales[2], kQuantRange}};
    auto streams = std::make_unique<TileStreamsOut>();
    for (DirCubeFace& face : m_faces)
        if (face.root)
            face.root->encode(tables, *streams);
    for (int i = 0; i < kTileStreams; ++i)
        streams->stream(i).writeTo(out);
}

void DirCube::forEachTile(DCFVisitor& visitor)
{
    for (DirCubeFace& face : m_faces)
        if (face.root)
            face.root->accept(*this, visitor);
}

int64_t DirCube::tileCount() const
{
    if (!m_faces[0].root)
        return 0;
    const int64_t n = m_edge / kTileSide;
    return kCubeFaces * n * n;
}

} // namespace vn::e3d
