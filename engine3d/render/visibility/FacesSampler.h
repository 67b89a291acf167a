// Face-tree sampling: the visitor that the visibility solver walks through the face tree of
// every visible shape while one tile, or one light's sample set, is drawn. For each box of the
// tree it decides whether the box can matter: outside the view volume it is skipped; reaching
// the near plane, its faces will be clipped; wholly in front of it, its six faces are drawn with
// selection against the samples already drawn, and when no sample could still see into the box
// the subtree is skipped (occlusion culling), else the selected samples become the drawing area
// of the subtree. For each leaf it moves the vertices into camera space, clips the faces when
// needed, projects the vertices, computes the faces' camera planes (and camera corner normals for
// smooth shading) and hands the batch to the current drawing area of the scan converter.
//
// Only the near plane forces clipping: faces that cross only side planes are projected as they
// are, since the samples themselves lie inside the tile.
//
// The projection values say how camera space reaches the picture (ViewRecord, VisiSolver.h): in
// perspective through the focal factor and a pyramid view volume, orthographically through the
// view's scale and a box view volume with the depth origin behind everything drawn.
#pragma once

#include "engine3d/FaceTree.h"
#include "engine3d/render/visibility/ScanConverter.h"
#include "engine3d/render/visibility/ViewVolume.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vn::e3d {

class Material;
class TovColor;

// Scratch objects of a render worker handed to the objects a render job creates.
class Stuff {
public:
    virtual ~Stuff() = default;
};

// Three 16-byte aligned float arrays.
struct VectorArrays {
    float* x = nullptr;
    float* y = nullptr;
    float* z = nullptr;
};

// Projected vertices (x, y, -x, -y each) and their depths.
struct ProjectedVertices {
    float* records = nullptr;
    float* depths = nullptr;
};

// Camera planes per group of four faces: a0..a3, b0..b3, c0..c3; and d0..d3.
struct FacePlanes {
    float* abc = nullptr;
    float* d = nullptr;
};

inline constexpr int kSamplerVertices = 6800;
inline constexpr int kSamplerClippedFaces = 800;
inline constexpr int kSamplerCornerNormals = 4800;
inline constexpr int kSamplerPlaneGroups = 300;

// The face sampler's scratch memory, one per worker and render, reused leaf after leaf.
class FSamplerStuff : public Stuff {
public:
    static FSamplerStuff* create(OneShotPool& pool);
    ~FSamplerStuff() override;

    OneShotHeap arena;                   // "fsampler arrays"
    VectorArrays cameraVertices;         // kSamplerVertices
    VectorArrays boxCorners;             // 8
    ProjectedVertices projected;         // kSamplerVertices (its own allocation: larger than a chunk)
    ProjectedVertices projectedCorners;  // 8
    FacePlanes planes;                   // kSamplerPlaneGroups groups
    VectorArrays cameraCornerNormals;    // kSamplerCornerNormals
    FaceArrays clippedFaces;             // kSamplerClippedFaces faces, owned
    int16_t* clippedCornerQuads = nullptr;   // four per clipped piece
    int16_t* unclippedQuads = nullptr;       // the vertex quad of each piece's face
    FaceArrays unitBoxFaces;             // the six faces of a box (padded to eight)

private:
    explicit FSamplerStuff(OneShotPool& pool);
};

// What the visibility solver hands the face tree walk of one shape.
struct alignas(16) FaceWalkRecord {
    Transform3 toCamera;      // the shape's coordinates to camera space
    Vect4 viewpoint;          // the eye in the shape's coordinates
    Matrix3 normalRotation;   // camera normals from shape normals
    uint8_t pass = 0;         // the camera transform mirrors
    uint8_t backFaceCulling = 0;
    uint8_t smoothing = 0;    // the solver interpolates normals
    uint8_t transparent = 0;  // the shape's material is transparent
};

// What shading reads of a drawn object: its material and the transform from camera space to
// the material's texture space.
struct alignas(16) ObjectShading {
    Transform3 cameraToTexture;
    Material* material = nullptr;
};

// The record of one drawn object; its samples' faces point at its visible flag.
struct alignas(16) ObjectRecord {
    int32_t visible = 0;
    ObjectShading shading;
    TovColor* colour = nullptr;
    uint8_t highlight = 0;
    uint8_t smoothing = 0;
};

// Cookies of enterBox.
enum : int32_t {
    kBoxHidden = 0x1000,    // outside the view or behind what is drawn: not walked
    kBoxClipped = 0x2000,   // reaches the near plane: walked, leaves clipped
    kBoxBunched = 0x3000,   // walked into the bunch of its selected samples
};

class FacesSampler : public IFacesSampler {
public:
    // The scan converter over the pool and the tree; the view volume of the picture window
    // (x0, y0, x1, y1), cut at the near distance. The projection values: focal factor (the scale
    // of an orthographic view), its negative, orthographic flag (0 or 1), depth origin.
    FacesSampler(OneShotPool& pool, MZBNode* treeRoot, const float (&projection)[4], float nearDistance,
                 const float window[4], bool transparency, bool smoothing, bool removal, FSamplerStuff& stuff,
                 OneShotHeap& renderArena);
    FacesSampler(const FacesSampler&) = delete;
    FacesSampler& operator=(const FacesSampler&) = delete;

    bool enterBox(const BoundingBox& box, int32_t* clipState, const FaceTreeQuery& query, int32_t* cookie) override;
    int32_t leaveBox(int32_t cookie) override;
    int32_t sampleLeaf(const LeafFaceData& data, int32_t* clipState, const FaceTreeQuery& query) override;

    // The test of enterBox for a box in the given coordinates (an object's, before its tree).
    bool enterObjectBox(const Transform3& toCamera, uint8_t pass, const Matrix3& normalRotation,
                        const BoundingBox& box, int32_t* clipState, int32_t* cookie);
    // After an object's faces: when one got a sample, the current object record takes these
    // attributes and a new record becomes current.
    void endObject(const ObjectShading& shading, TovColor* colour, bool smoothing, bool highlight);
    int32_t initialClipState() const { return m_volume->allPlanes(); }
    // The greatest depth of the tree once the bunches' leaves are brought up to date.
    float finish() { return m_scan->finish(); }

    ScanConv& scanConverter() { return *m_scan; }
    const ObjectRecord* currentObject() const { return m_object; }

private:
    void transformVertices(const PointArrays& vertices, const FaceWalkRecord& walk);
    void project(int32_t count);
    // Projects count camera points (a multiple of 4) with the sampler's projection.
    void projectPoints(const VectorArrays& points, int count, ProjectedVertices& out) const;
    // The batch fields that carry the projection.
    void setProjection(FaceBatch& batch) const;
    void facePlanes(const FaceArrays& faces, const Matrix3& normalRotation);
    // The clipped pieces of the leaf's faces into the stuff's clipped arrays; their count.
    int32_t clipFaces(const LeafFaceData& data, int32_t clipState);
    void drawFaces(const FaceArrays& faces, const PointArrays& cornerNormals, const int16_t* vertexQuads,
                   const int16_t* cornerQuads, int32_t transparency, const FaceWalkRecord& walk);

    FSamplerStuff& m_stuff;
    std::unique_ptr<ScanConv> m_scan;
    SampledFace* m_face;
    ObjectRecord* m_object;
    float m_projection[4];
    uint8_t m_transparency;
    uint8_t m_smoothing;
    uint8_t m_removal;
    int32_t m_mode = 0;   // the drawing mode handed to the areas: 0 opaque, 1 transparent
    std::optional<TruncatedPyramidViewVolume> m_pyramid;   // perspective
    std::optional<BoxViewVolume> m_box;                    // orthographic
    ViewVolume* m_volume;                                  // the one made
    OneShotHeap& m_renderArena;
};

} // namespace vn::e3d
