// Wireframe drawing: the scene walk of the 3D view's wireframe mode. It descends the shown
// object's parts front to back (the part trees' planes against the eye position), culls whole
// objects against the view volume by their bounding boxes, replaces objects that would look
// smaller than the detail level by their bounding box, and draws every edge of the shapes it
// reaches as a line into a wireframe picture (Rasters.h), which accumulates light: brighter for
// the selected part, dimmer for the others.
//
// Objects whose box lies wholly inside the volume (an empty plane mask) are drawn by the fast
// edge routine (vertices projected four at a time, no clipping); the others clip each edge by
// the planes their box crosses. Both project and round alike, so an edge inside the volume gives
// the same pixels either way. The drawing runs under the render floating-point mode (round
// down), restored on every exit.
//
// An orthographic view's camera space is the view transform scaled by the view's scale, so
// that camera units are pixels (see scaledTransform in ViewState.h).
#pragma once

#include "engine3d/EngineHeap.h"
#include "engine3d/render/visibility/ClipPolyhedron.h"
#include "engine3d/render/ViewState.h"
#include "ui/GdiHelpers.h"

#include <cstdint>
#include <memory>

namespace vn {
class RealTimeFactory;
}

namespace vn::e3d {

class HImage;
class IWireFramePicture;
class Material;
class SORefBinNode;
class Shape;
struct ShapeVertexArrays;
class Universe;
class ViewVolume;

// Vertices of one shape the context's arrays hold at first; larger shapes grow them.
inline constexpr int kWireframeVertices = 200000;
// Screen rectangles below this many pixels are drawn only where the picture was touched.
inline constexpr int kSmallRectPixels = 5001;
// Brightness factors of the selected part's lines and of the others', when a part is selected.
inline constexpr float kHighlightFactor = 1.732f;
inline constexpr float kDimFactor = 0.577367f;
// The weight each line pixel receives.
inline constexpr float kLineWeight = 0.6f;

class WireframeContext;

// What the walk of one object's parts carries.
struct WireframeTraversal {
    Vect4 eye;   // the eye in the object's frame
    WireframeContext* context = nullptr;
    Transform3 objectToCamera;
    Material* material = nullptr;
    int* clipMask = nullptr;
    bool highlight = false;
};

// One drawing. Its heap (not thread-safe) serves the clip polyhedra.
class WireframeContext : public HeapAllocator {
public:
    WireframeContext(Universe* scene, ViewVolume& volume, const ProjectionParams& projection, float detail,
                     const Window2& window, IWireFramePicture& picture, SO* highlighted, RealTimeFactory* factory);
    ~WireframeContext();
    WireframeContext(const WireframeContext&) = delete;
    WireframeContext& operator=(const WireframeContext&) = delete;

    // One object and its parts (a shape object: its shape only).
    void drawObject(objet& object, const Transform3& objectToCamera, Material* material, int clipMask, bool highlight);
    void drawPartTree(const SORefBinNode* node, WireframeTraversal& record);
    void drawPart(WireframeTraversal& record, SO& part);
    // Sets the line colour from the material, then draws the edges.
    void drawShape(Shape& shape, const Transform3& objectToCamera, Material* material, int& clipMask, bool highlight);
    // Every edge clipped by the planes of the mask.
    void drawEdgesClipped(Shape& shape, const Transform3& objectToCamera, int clipMask);
    // Every edge, the vertices projected four at a time (the shape lies inside the volume).
    void drawEdges(Shape& shape, const Transform3& objectToCamera);

    // The 8 camera-space corners of the box, in the order (min x, min y, min z), (min x, min y,
    // max z), (min x, max y, min z) ... (max x, max y, max z).
    static void boxCorners(const BoundingBox& box, const Transform3& objectToCamera, Vect4 out[8]);
    // The projected points' bounding rectangle (inclusive bounds); invalid for no point.
    IntRect screenRectOfPoints(const Vect4* points, int count) const;
    // The box's corners as a polyhedron clipped by the planes of the mask; false when nothing
    // is left. `direct`: the transform keeps orientation.
    bool clipBox(const Vect4 corners[8], bool direct, int clipMask, PolyhedronPoints& out);

    // The screen position of a camera-space point, rounded down and saturated to 16 bits.
    Point16 project(float x, float y, float z) const;

    // Objects drawn so far (the limit of one render's instances).
    int32_t instances() const { return m_instances; }

private:
    bool ensureCapacity(int paddedCount);
    // The shape's vertices moved into the camera arrays; null when it has no edges or the
    // arrays cannot hold it.
    const ShapeVertexArrays* toCamera(Shape& shape, const Transform3& objectToCamera);
    void freeArrays();
    void setLineColour(Material* material, bool highlight);

    Universe* m_scene;
    ViewVolume& m_volume;
    ProjectionParams m_projection;
    float m_detail;
    Window2 m_window;
    IWireFramePicture& m_picture;
    int m_capacity = 0;
    int16_t* m_screenX = nullptr;
    int16_t* m_screenY = nullptr;
    float* m_cameraX = nullptr;
    float* m_cameraY = nullptr;
    float* m_cameraZ = nullptr;
    std::unique_ptr<Universe> m_boxUniverse;
    Shape* m_box = nullptr;
    float m_offsetX;
    float m_offsetY;
    SO* m_highlighted;
    int32_t m_instances = 0;
    bool m_instancesLogged = false;
};

// Draws the whole object into the picture, which it clears first.
void drawWireframeScene(objet& shown, SO* highlighted, const ViewState& view, const ProjectionParams& projection,
                        float detail, const Transform3& objectToCamera, RealTimeFactory* factory,
                        IWireFramePicture& picture);

// The 3D view's entry: the raster as a wireframe picture with the background weight of the
// density d (0.501 / (0.001 + d)), then the drawing. The view resolves the raster afterwards.
void renderWireframe(objet& shown, SO* highlighted, const ViewState& view, const ProjectionParams& projection,
                     float detail, const Transform3& objectToCamera, RealTimeFactory* factory, float density,
                     HImage& raster);

} // namespace vn::e3d
