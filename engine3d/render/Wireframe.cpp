#include "engine3d/render/Wireframe.h"

#include "core/ColorTables.h"
#include "core/FatalLog.h"
#include "engine3d/AlignedMemory.h"
#include "engine3d/Limits.h"
#include "engine3d/Material.h"
#include "engine3d/PartTree.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/Rasters.h"
#include "engine3d/render/ScenePreparation.h"
#include "engine3d/TableShapes.h"
#include "engine3d/render/visibility/ViewVolume.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <emmintrin.h>
#include <vector>
#include <xmmintrin.h>

namespace vn::e3d {

namespace {

// Rounded under the current mode (down, in a drawing) and saturated to 16 bits, like the
// four-lane conversion and pack of the fast routine.
int16_t toScreen(float value)
{
    const int32_t rounded = _mm_cvtss_si32(_mm_set_ss(value));
    return int16_t(std::clamp<int32_t>(rounded, INT16_MIN, INT16_MAX));
}

// The six faces of a box whose corners are numbered 4 x (max x) + 2 x (max y) + (max z),
// counter-clockwise seen from outside in a right-handed frame.
const int kBoxFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};

} // namespace

// ---- the context -------------------------------------------------------------------------

WireframeContext::WireframeContext(Universe* scene, ViewVolume& volume, const ProjectionParams& projection,
                                   float detail, const Window2& window, IWireFramePicture& picture, SO* highlighted,
                                   RealTimeFactory* factory)
    : HeapAllocator(false),
      m_scene(scene),
      m_volume(volume),
      m_projection(projection),
      m_detail(detail),
      m_window(window),
      m_picture(picture),
      m_boxUniverse(std::make_unique<Universe>(nullptr, factory)),
      m_offsetX(0.5f - window.xmin),
      m_offsetY(0.5f - window.ymin),
      m_highlighted(highlighted)
{
    m_box = makeUnitBox(*m_boxUniverse);
    ensureCapacity(kWireframeVertices);
}

WireframeContext::~WireframeContext() { freeArrays(); }

void WireframeContext::freeArrays()
{
    alignedFree(m_screenX);
    alignedFree(m_screenY);
    alignedFree(m_cameraX);
    alignedFree(m_cameraY);
    alignedFree(m_cameraZ);
}

// A shape with more vertices than the arrays hold grows them (and they stay grown for the rest
// of the drawing); false when the memory cannot be had.
bool WireframeContext::ensureCapacity(int paddedCount)
{
    if (paddedCount <= m_capacity)
        return true;
    const int capacity = std::max(paddedCount, 2 * m_capacity);
    auto* screenX = static_cast<int16_t*>(alignedAlloc16(std::size_t(capacity) * sizeof(int16_t)));
    auto* screenY = static_cast<int16_t*>(alignedAlloc16(std::size_t(capacity) * sizeof(int16_t)));
    auto* cameraX = static_cast<float*>(alignedAlloc16(std::size_t(capacity) * sizeof(float)));
    auto* cameraY = static_cast<float*>(alignedAlloc16(std::size_t(capacity) * sizeof(float)));
    auto* cameraZ = static_cast<float*>(alignedAlloc16(std::size_t(capacity) * sizeof(float)));
    if (!screenX || !screenY || !cameraX || !cameraY || !cameraZ) {
        fatalLog("WireframeContext : out of memory, shape not drawn");
        for (void* block : {static_cast<void*>(screenX), static_cast<void*>(screenY), static_cast<void*>(cameraX),
                            static_cast<void*>(cameraY), static_cast<void*>(cameraZ)})
            alignedFree(block);
        return false;
    }
    freeArrays();
    m_screenX = screenX;
    m_screenY = screenY;
    m_cameraX = cameraX;
    m_cameraY = cameraY;
    m_cameraZ = cameraZ;
    m_capacity = capacity;
    return true;
}

Point16 WireframeContext::project(float x, float y, float z) const
{
    if (m_projection.orthographic)
        return {toScreen(x + m_offsetX), toScreen(y + m_offsetY)};
    return {toScreen(x * m_projection.factor / z + m_offsetX), toScreen(y * m_projection.factor / z + m_offsetY)};
}

// ---- boxes -------------------------------------------------------------------------------

void WireframeContext::boxCorners(const BoundingBox& box, const Transform3& objectToCamera, Vect4 out[8])
{
    for (int i = 0; i < 8; ++i) {
        const Vect4 corner{i & 4 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                           i & 1 ? box.max.z : box.min.z, 0};
        out[i] = objectToCamera.apply(corner);
    }
}

IntRect WireframeContext::screenRectOfPoints(const Vect4* points, int count) const
{
    IntRect rect;
    for (int i = 0; i < count; ++i) {
        const Point16 p = project(points[i].x, points[i].y, points[i].z);
        if (!rect.valid) {
            rect = {p.x, p.x, p.y, p.y, 1};
            continue;
        }
        rect.left = std::min(rect.left, p.x);
        rect.right = std::max(rect.right, p.x);
        rect.top = std::min(rect.top, p.y);
        rect.bottom = std::max(rect.bottom, p.y);
    }
    return rect;
}

bool WireframeContext::clipBox(const Vect4 corners[8], bool direct, int clipMask, PolyhedronPoints& out)
{
    ClipPolyhedron polyhedron(*this);
    CPVertex* vertices[8];
    for (int i = 0; i < 8; ++i)
        if (!(vertices[i] = polyhedron.addVertex(corners[i])))
            return false;
    for (const auto& face : kBoxFaces) {
        CPVertex* ring[4] = {vertices[face[0]], vertices[face[1]], vertices[face[2]], vertices[face[3]]};
        if (!polyhedron.addFace(ring, 4, !direct))
            return false;
    }
    if (!m_volume.clipPolyhedron(polyhedron, clipMask))
        return false;
    polyhedron.exportVertices(out);
    return true;
}

// ---- the walk ----------------------------------------------------------------------------

void WireframeContext::drawObject(objet& object, const Transform3& objectToCamera, Material* material, int clipMask,
                                  bool highlight)
{
    if (++m_instances > kMaxRenderInstances) {
        if (!m_instancesLogged)
            fatalLog("drawWireframeScene : too many instances, the rest is not drawn");
        m_instancesLogged = true;
        return;
    }
    object.ensureLoaded();
    if (object.shape) {
        drawShape(*object.shape, objectToCamera, material, clipMask, highlight);
        return;
    }
    if (object.parts.isEmpty())
        return;
    if (!object.computed)
        object.computeBounds();
    const BoundingBox bounds = object.bounds;

    // Only the planes the box crosses (or lies beyond) are tested further down.
    Vect4 corners[8];
    boxCorners(bounds, objectToCamera, corners);
    if (clipMask) {
        int crossed = 0;
        for (const Vect4& corner : corners)
            crossed |= m_volume.outsideMask(corner, clipMask);
        clipMask = crossed;
    }

    // The box's rectangle on the picture; a box wholly outside has none.
    IntRect rect;
    if (clipMask) {
        PolyhedronPoints points;
        if (!clipBox(corners, objectToCamera.r.isDirect(), clipMask, points))
            return;
        rect = screenRectOfPoints(points.points, points.count);
    } else {
        rect = screenRectOfPoints(corners, 8);
    }
    if (!rect.valid)
        return;
    const int64_t area = (int64_t(rect.right) - rect.left + 1) * (int64_t(rect.bottom) - rect.top + 1);
    if (area < kSmallRectPixels) {
        int16_t place[4];
        rect.toOriginAndSize(place);
        if (!m_picture.isAreaTouched({place[0], place[1], place[2], place[3]}))
            return;
    }

    // Objects smaller on the picture than the detail level are drawn as their box.
    BoundingBox moved;
    moved.transformFrom(bounds, objectToCamera);
    float diagonal = 0;
    if (moved.valid) {
        const float dx = moved.max.x - moved.min.x, dy = moved.max.y - moved.min.y, dz = moved.max.z - moved.min.z;
        diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    bool small;
    if (m_projection.orthographic) {
        small = diagonal < m_detail;
    } else {
        const float centreDepth = (moved.min.z + moved.max.z) * 0.5f;
        small = centreDepth > 0 && diagonal * m_projection.factor / centreDepth < m_detail;
    }
    if (small) {
        m_box->setBoxCorners(bounds);
        drawShape(*m_box, objectToCamera, material, clipMask, highlight);
        return;
    }

    Transform3 cameraToObject;
    Transform3::inverse(objectToCamera, &cameraToObject);
    object.buildPartTree();
    WireframeTraversal record;
    record.eye = cameraToObject.t;
    record.context = this;
    record.objectToCamera = objectToCamera;
    record.material = material;
    record.clipMask = &clipMask;
    record.highlight = highlight;
    drawPartTree(object.partTree.get(), record);
}

void WireframeContext::drawPartTree(const SORefBinNode* node, WireframeTraversal& record)
{
    if (!node)
        return;
    if (!node->inner) {
        if (SO* part = static_cast<const SORefBinLeaf*>(node)->part)
            drawPart(record, *part);
        return;
    }
    const auto* parent = static_cast<const SORefBinParent*>(node);
    const Vect4& e = record.eye;
    const float side = parent->plane[0] * e.x + parent->plane[1] * e.y + parent->plane[2] * e.z + parent->plane[3];
    const bool positiveFirst = side > 0;
    drawPartTree(positiveFirst ? parent->positiveChild.get() : parent->otherChild.get(), record);
    drawPartTree(positiveFirst ? parent->otherChild.get() : parent->positiveChild.get(), record);
}

void WireframeContext::drawPart(WireframeTraversal& record, SO& part)
{
    if (!part.shownObject)
        return;
    const bool highlight = record.highlight || &part == m_highlighted;
    Transform3 partToCamera;
    partToCamera.compose(part.upToDatePlacement(), record.objectToCamera);
    Material* own = part.materialInfo ? part.materialInfo->material : nullptr;
    drawObject(*part.shownObject, partToCamera, own ? own : record.material, *record.clipMask, highlight);
}

// ---- shapes ------------------------------------------------------------------------------

void WireframeContext::setLineColour(Material* material, bool highlight)
{
    float rgb[3] = {1, 1, 1};
    if (material && material->workRenderCol) {
        rgb[0] = material->workRenderCol->red;
        rgb[1] = material->workRenderCol->green;
        rgb[2] = material->workRenderCol->blue;
    }
    const float factor = !m_highlighted ? 1.0f : highlight ? kHighlightFactor : kDimFactor;
    for (float& component : rgb)
        component = byteToUnit[unitToByte(component)] * factor;
    m_picture.setColour({kLineWeight, rgb[2], rgb[1], rgb[0]});
}

void WireframeContext::drawShape(Shape& shape, const Transform3& objectToCamera, Material* material, int& clipMask,
                                 bool highlight)
{
    if (!shape.firstFace)
        return;
    if (!material && m_scene)
        material = m_scene->defaultMaterial;
    setLineColour(material, highlight);
    if (clipMask)
        drawEdgesClipped(shape, objectToCamera, clipMask);
    else
        drawEdges(shape, objectToCamera);
}

const ShapeVertexArrays* WireframeContext::toCamera(Shape& shape, const Transform3& objectToCamera)
{
    shape.ensureVertexArrays();
    const ShapeVertexArrays* arrays = shape.vertexArrays.get();
    if (!arrays || !arrays->edges || !ensureCapacity(arrays->paddedCount))
        return nullptr;
    objectToCamera.applyToArrays(arrays->x, arrays->y, arrays->z, arrays->paddedCount, m_cameraX, m_cameraY,
                                 m_cameraZ);
    return arrays;
}

void WireframeContext::drawEdgesClipped(Shape& shape, const Transform3& objectToCamera, int clipMask)
{
    const ShapeVertexArrays* arrays = toCamera(shape, objectToCamera);
    if (!arrays)
        return;
    for (int32_t e = 0; e < arrays->edgeCount; ++e) {
        const int32_t a = arrays->edges[2 * e], b = arrays->edges[2 * e + 1];
        ClipSegment segment{{m_cameraX[a], m_cameraY[a], m_cameraZ[a], 0}, {m_cameraX[b], m_cameraY[b], m_cameraZ[b], 0}};
        if (!m_volume.clipSegment(segment, clipMask))
            continue;
        m_picture.drawLine(project(segment.from.x, segment.from.y, segment.from.z),
                           project(segment.to.x, segment.to.y, segment.to.z));
    }
}

void WireframeContext::drawEdges(Shape& shape, const Transform3& objectToCamera)
{
    const ShapeVertexArrays* arrays = toCamera(shape, objectToCamera);
    if (!arrays)
        return;
    const __m128 factor = _mm_set1_ps(m_projection.factor);
    const __m128 offsetX = _mm_set1_ps(m_offsetX), offsetY = _mm_set1_ps(m_offsetY);
    const bool orthographic = m_projection.orthographic != 0;
    for (int i = 0; i < arrays->paddedCount; i += 4) {
        __m128 x = _mm_load_ps(m_cameraX + i);
        __m128 y = _mm_load_ps(m_cameraY + i);
        if (!orthographic) {
            const __m128 z = _mm_load_ps(m_cameraZ + i);
            x = _mm_div_ps(_mm_mul_ps(x, factor), z);
            y = _mm_div_ps(_mm_mul_ps(y, factor), z);
        }
        const __m128i sx = _mm_cvtps_epi32(_mm_add_ps(x, offsetX));
        const __m128i sy = _mm_cvtps_epi32(_mm_add_ps(y, offsetY));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(m_screenX + i), _mm_packs_epi32(sx, sx));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(m_screenY + i), _mm_packs_epi32(sy, sy));
    }
    for (int32_t e = 0; e < arrays->edgeCount; ++e) {
        const int32_t a = arrays->edges[2 * e], b = arrays->edges[2 * e + 1];
        m_picture.drawLine({m_screenX[a], m_screenY[a]}, {m_screenX[b], m_screenY[b]});
    }
}

// ---- entries -----------------------------------------------------------------------------

void drawWireframeScene(objet& shown, SO* highlighted, const ViewState& view, const ProjectionParams& projection,
                        float detail, const Transform3& objectToCamera, RealTimeFactory* factory,
                        IWireFramePicture& picture)
{
    FloatModeGuard mode(kRenderFloatMode);
    const Dims dims = picture.getDims();
    const int16_t size[2] = {dims.width, dims.height};
    Window2 window = Window2::centeredOn(size);
    window.shrink(0.5f);
    std::unique_ptr<ViewVolume> volume;
    Transform3 camera = objectToCamera;
    if (view.perspective) {
        volume = std::make_unique<TruncatedPyramidViewVolume>(Vect4{}, window, projection.factor, view.clipDistance);
    } else {
        camera = scaledTransform(objectToCamera, view.scale);
        volume = std::make_unique<BoxViewVolume>(window, view.scale * view.clipDistance);
    }
    picture.clear();
    loadProxiesBelow(shown);
    WireframeContext context(shown.universe(), *volume, projection, detail, window, picture, highlighted, factory);
    context.drawObject(shown, camera, nullptr, volume->allPlanes(), false);
}

void renderWireframe(objet& shown, SO* highlighted, const ViewState& view, const ProjectionParams& projection,
                     float detail, const Transform3& objectToCamera, RealTimeFactory* factory, float density,
                     HImage& raster)
{
    WireFrameHImage picture(raster, 0.501f / (0.001f + density));
    drawWireframeScene(shown, highlighted, view, projection, detail, objectToCamera, factory, picture);
}

} // namespace vn::e3d
