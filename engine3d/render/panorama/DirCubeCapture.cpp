// Filling a panoramic tile store from a scene: one square picture of the store's edge is
// rendered by the render jobs for each face, with a 90-degree camera at the observer position
// turned by the face's frame, and each leaf of the face copies its 16 x 16 texels from it.
#include "core/FatalLog.h"
#include "engine3d/render/panorama/DirCube.h"
#include "engine3d/render/RenderJobs.h"
#include "engine3d/render/RenderParams.h"
#include "engine3d/render/panorama/TileCodec.h"
#include "engine3d/render/ViewState.h"
#include "ui/Picture24.h"

#include <cstring>
#include <memory>

namespace vn::e3d {

namespace {

constexpr float kCaptureNear = 0.001f;
constexpr float kCaptureFar = 1e20f;

// Copies each leaf's 16 rows of 48 bytes from the face picture.
class DirCubeColorInit final : public DCFVisitor {
public:
    explicit DirCubeColorInit(Picture24& picture) : m_picture(picture) {}
    void visit(DirCube&, LeafDCFNode& leaf) override
    {
        for (int row = 0; row < kTileSide; ++row)
            std::memcpy(leaf.texels + row * kTileSide * 3,
                        m_picture.getPixelAddress(Point16{leaf.x, int16_t(leaf.y + row)}), kTileSide * 3);
    }

private:
    Picture24& m_picture;
};

// The camera of a face: rotation F x R_o, translation -(F p), perspective with the half edge as
// projection factor (a 90-degree view of the whole face).
RenderParams faceCamera(const Matrix3& frame, const Matrix3& objectRotation, const Vect4& position, float half)
{
    RenderParams params;
    params.viewTransform.r = frame.times(objectRotation);
    const Vect4 moved = frame.apply(position);
    params.viewTransform.t = {-moved.x, -moved.y, -moved.z, 0};
    params.observerRotation = frame;
    params.view = {half, -half, 0};
    params.nearDistance = kCaptureNear;
    params.farDistance = kCaptureFar;
    return params;
}

} // namespace

bool DirCube::renderFromScene(const ViewState& view, SceneSetup& scene, float colourScale, int workers)
{
    if (m_edge <= 0 || !m_faces[0].root)
        return true;
    const Dims size{int16_t(m_edge), int16_t(m_edge)};
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture(size));
    if (!picture) {
        fatalLog("DirCube::renderFromScene : no memory for the face picture, the store is not filled");
        return false;
    }
    const Matrix3 objectRotation = view.objectRotation();
    Vect4 position = view.observerPosition;
    position.w = 0;
    for (int f = 0; f < kCubeFaces; ++f) {
        const RenderParams params = faceCamera(cubeFaceFrames[f], objectRotation, position, m_faces[f].half);
        renderTiles(scene, params, workers, colourScale, picture.get());
        DirCubeColorInit init(*picture);
        m_faces[f].root->accept(*this, init);
    }
    return true;
}

} // namespace vn::e3d
