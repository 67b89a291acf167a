// The visibility solver: draws one scene object, with all its parts and sub-objects, into a
// depth quadtree of samples (a tile's pixel tree, or the sample tree of a light pass or a pick).
// It walks the object's part tree front to back, composes every part's placement, skips groups
// of parts whose boxes the drawn samples already hide, hands the faces of each shape to the face
// sampler through the shape's face tree, and leaves, for the faces that got samples, the part's
// shading attributes (material and texture frame, colour, smoothing and highlight) in the
// object records of the sampler.
#pragma once

#include "engine3d/render/ViewRecord.h"
#include "engine3d/render/visibility/FacesSampler.h"

#include <cstdint>
#include <memory>

namespace vn::e3d {

class Material;
class SO;
class SORefBinNode;
class Shape;
class TovColor;
class objet;
struct PickResult;

class VisibilitySolver {
public:
    virtual ~VisibilitySolver() = default;
    virtual float nearestDepth() = 0;
};

// What the solver hands from a part to what it shows.
struct alignas(16) PartContext {
    Transform3 transform;       // the object's coordinates to camera space
    Vect4 eye;                  // the eye in the object's coordinates
    Matrix3 normals;            // camera normals from object normals
    Transform3 textureToCamera; // the material's texture frame in camera space
    Transform3 cameraToTexture;
    Material* material = nullptr;
    TovColor* colour = nullptr;
    bool mirror = false;
    bool highlight = false;
};

struct VisiSolverOptions {
    bool skipLamps = false;       // objects carrying a light source are not drawn (also: removal)
    bool smoothing = false;       // normals are interpolated where shapes have neighbourhoods
    bool materialColour = false;  // a part's material colour takes precedence over its colour
    bool transparency = false;    // transparent materials are drawn as transparent layers
};

class VisiSolver : public VisibilitySolver {
public:
    VisiSolver(OneShotPool& pool, MZBNode* treeRoot, OneShotHeap& arena, objet* rootObject, SO* highlighted,
               const ViewRecord& view, float nearDistance, const VisiSolverOptions& options, const float window[4],
               FSamplerStuff& stuff, PickResult* pick);

    // Draws the root object seen through the camera transform (its coordinates to camera space).
    void solve(const Transform3& camera);
    float nearestDepth() override { return m_sampler.finish(); }
    FacesSampler& sampler() { return m_sampler; }

private:
    void walkPartTree(SORefBinNode* node, const PartContext& context, int32_t clipState, int depth);
    void drawPart(SO* part, const PartContext& parent, int32_t clipState, int depth);
    void drawObject(objet* object, const PartContext& context, int32_t clipState, int depth);
    void drawShape(Shape* shape, const PartContext& context, int32_t clipState);
    // The eye in the coordinates of the camera transform's source: the camera origin, or, for
    // an orthographic view, a point as far behind it as the depth origin lies ahead (where the
    // front-to-back orders of the part and face trees are those of the parallel view).
    Vect4 eyeOf(const Transform3& cameraToSource) const;

    FacesSampler m_sampler;
    float m_eyeDepth = 0;   // orthographic: how far behind the camera origin the eye is taken
    objet* m_root;
    PickResult* m_pick;
    VisiSolverOptions m_options;
    SO* m_highlighted;
    int32_t m_instances = 0;
    bool m_instancesLogged = false;
};

// Creates the solver and draws at once; the caller keeps it while it needs the tree's samples
// (they point at the records in its arena).
std::unique_ptr<VisiSolver> createVisiSolver(OneShotPool& pool, MZBNode* treeRoot, OneShotHeap& arena, objet* rootObject,
                             SO* highlighted, const ViewRecord& view, const Transform3& camera, float nearDistance,
                             const VisiSolverOptions& options, const float window[4], FSamplerStuff& stuff,
                             PickResult* pick);

// A material counts as transparent from this transparency on.
inline constexpr float kTransparencyThreshold = 0.001f;

} // namespace vn::e3d
