// The face tree of a shape: a binary tree over its faces of three or four vertices, built once
// per shape (Shape::ensureTopology, under the universe lock) and then only read, by any number of
// render workers at a time. Leaves hold up to kFaceTreeLeafFaces faces as four-lane data: the
// distinct vertices of the leaf as separate aligned x, y, z arrays, per face its normal and four
// 16-bit vertex indices (a triangle repeats its third), and the distinct smoothed corner normals
// with four indices per face. Inner nodes hold the union of their children's boxes; a walk
// (FTNode::visit) asks its visitor (IFacesSampler) whether to enter each box, visits the nearer
// child first and hands each leaf's data to the visitor.
//
// A list is cut at the middle of its box's longest axis by the first vertex of each face; when a
// side would get fewer than ten faces, or the cut has been made kMaxFaceTreeCutDepth times on the
// way down, the list is halved in its own order instead, which bounds the tree's depth. The
// build and the destruction are iterative.
#pragma once

#include "engine3d/EngineHeap.h"
#include "engine3d/Limits.h"
#include "engine3d/VectMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vn::e3d {

struct ShapeFace;

inline constexpr int kFaceTreeLeafFaces = 200;
inline constexpr int kFaceTreeMinSide = 10;

// n points as three 16-byte aligned arrays padded to a multiple of four.
struct PointArrays {
    int32_t count = 0;
    float* x = nullptr;
    float* y = nullptr;
    float* z = nullptr;
};

// m faces: normals as three aligned arrays and four vertex indices per face (8 bytes), padded to
// a multiple of four faces (padding: indices 0, normal 0).
struct FaceArrays {
    int32_t count = 0;
    float* normalX = nullptr;
    float* normalY = nullptr;
    float* normalZ = nullptr;
    int16_t* quads = nullptr;
};

struct LeafFaceData {
    PointArrays vertices;
    FaceArrays faces;
    PointArrays cornerNormals;      // padding (1, 0, 0)
    int16_t* cornerQuads = nullptr; // four per face; -1 for a face without corner normals
};

// The faces handed to a build, in the shape's order.
class FaceList {
public:
    // Only faces of 3 or 4 vertices are taken.
    void appendFace(ShapeFace* face);
    int32_t count() const { return int32_t(m_faces.size()); }
    const std::vector<ShapeFace*>& faces() const { return m_faces; }
    std::vector<ShapeFace*>& faces() { return m_faces; }

private:
    std::vector<ShapeFace*> m_faces;
};

// What a walk hands its visitor along with every call: the visitor's own context and the
// viewpoint (x, y, z) in the shape's coordinates.
struct FaceTreeQuery {
    void* context = nullptr;
    const float* viewpoint = nullptr;
};

class IFacesSampler {
public:
    virtual ~IFacesSampler() = default;
    // Whether the box must be visited; may change the clip state its subtree inherits and set
    // the cookie (0 on entry).
    virtual bool enterBox(const BoundingBox& box, int32_t* clipState, const FaceTreeQuery& query, int32_t* cookie) = 0;
    // The result of a node that was entered.
    virtual int32_t leaveBox(int32_t cookie) = 0;
    virtual int32_t sampleLeaf(const LeafFaceData& data, int32_t* clipState, const FaceTreeQuery& query) = 0;
};

class FTNode : public SceneHeapObject {
public:
    FTNode() = default;
    virtual ~FTNode() = default;
    FTNode(const FTNode&) = delete;
    FTNode& operator=(const FTNode&) = delete;

    virtual int32_t visit(int32_t* clipState, IFacesSampler& visitor, const FaceTreeQuery& query) = 0;
    virtual bool isLeaf() const = 0;

    BoundingBox box;
    Vect4 centre;
};

class FTParent : public FTNode {
public:
    // Deletes both subtrees (iteratively).
    ~FTParent() override;
    int32_t visit(int32_t* clipState, IFacesSampler& visitor, const FaceTreeQuery& query) override;
    bool isLeaf() const override { return false; }
    // Box = union of the children's boxes, centre its middle.
    void fitChildren();

    std::unique_ptr<FTNode> first;
    std::unique_ptr<FTNode> second;
};

class FTLeaf : public FTNode {
public:
    // Builds the leaf's arrays from the faces (at most kFaceTreeLeafFaces).
    explicit FTLeaf(const std::vector<ShapeFace*>& faces);
    ~FTLeaf() override;
    int32_t visit(int32_t* clipState, IFacesSampler& visitor, const FaceTreeQuery& query) override;
    bool isLeaf() const override { return true; }

    LeafFaceData data;
};

// Owns the root of a shape's tree.
class FaceTreeHolder : public SceneHeapObject {
public:
    explicit FaceTreeHolder(std::unique_ptr<FTNode> treeRoot) : root(std::move(treeRoot)) {}
    FaceTreeHolder(const FaceTreeHolder&) = delete;
    FaceTreeHolder& operator=(const FaceTreeHolder&) = delete;

    int32_t visit(int32_t* clipState, IFacesSampler& visitor, const FaceTreeQuery& query)
    {
        return root->visit(clipState, visitor, query);
    }

    std::unique_ptr<FTNode> root;
};

// The tree over the list's faces (an empty leaf for an empty list); consumes the list.
std::unique_ptr<FTNode> buildFaceTree(FaceList& list);

// The box of the faces' vertices, widened on every side by 1e-4 of its diagonal.
BoundingBox faceListBox(const ShapeFace* const* faces, int32_t count);

} // namespace vn::e3d
