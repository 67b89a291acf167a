#include "engine3d/render/RenderTree.h"

#include "engine3d/Lighting.h"
#include "engine3d/SceneObject.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/shading/FlatShading.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/shading/ShadingRuns.h"
#include "engine3d/render/ViewState.h"
#include "engine3d/render/shading/WorkSources.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vn::e3d {

float orthographicDepthOrigin(const ViewState& view)
{
    objet* shown = view.shownObject();
    if (!shown)
        return 0;
    const Vect4& p = view.observerPosition;
    const float distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const float radius = shown->boundingRadius();
    const float origin = 2 * (distance + (std::isfinite(radius) ? std::fabs(radius) : 0.0f)) + 1;
    return std::isfinite(origin) ? origin : kNoFarLimit;
}

ViewRecord viewRecordFor(const ViewState& view, const Dims& picture, float depthOrigin)
{
    if (view.perspective) {
        const ProjectionParams projection = view.projection(picture);
        return {projection.factor, projection.negFactor, projection.orthographic};
    }
    return {view.scale, -view.scale, 1, depthOrigin < 0 ? orthographicDepthOrigin(view) : depthOrigin};
}

RenderParams renderParamsFor(const ViewState& view, const Dims& picture, float depthOrigin)
{
    RenderParams params;
    params.view = viewRecordFor(view, picture, depthOrigin);
    params.viewTransform = view.objectToViewTransform();
    float range[2];
    view.depthRange(nullptr, range);
    params.nearDistance = range[0];
    params.farDistance = range[1];
    params.viewTransform.t.w = 0;
    params.observerRotation = view.observerRotationMatrix();
    return params;
}

void cameraRecord(const Transform3& viewTransform, float out[16])
{
    Transform3 inverse;
    Transform3::inverse(viewTransform, &inverse);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            out[row * 4 + column] = inverse.r.m[row][column];
        out[row * 4 + 3] = 0;
    }
    out[12] = inverse.t.x;
    out[13] = inverse.t.y;
    out[14] = inverse.t.z;
    out[15] = 0;
}

namespace {

// The work lights of the set-up in camera space: minus the observer rotation of each stored
// vector (which points from the light towards the scene).
void initWorkSources(const WorkLighting& lighting, const Matrix3& observerRotation, WorkSources& sources)
{
    std::vector<Vect4> vectors;
    for (Node* node = lighting.sources.first(); node; node = lighting.sources.after(node)) {
        const Vect4 v = observerRotation.apply(static_cast<source*>(node)->direction);
        vectors.push_back({-v.x, -v.y, -v.z, 0});
    }
    sources.init(vectors.data(), int(vectors.size()), lighting.ambient, lighting.saturation);
}

// Frees the work sources on every way out of a region render.
struct SourcesRelease {
    WorkSources& sources;
    ~SourcesRelease() { sources.release(); }
};

} // namespace

void renderRegion(const RegionContext& context, const float rectangle[4], MZBNode* root)
{
    FloatModeGuard mode(kRenderFloatMode);
    SceneSetup& scene = context.scene;
    const RenderParams& params = context.params;
    OneShotHeap attributes(context.pool, "render attribs");
    VisiSolverOptions options;
    options.smoothing = !scene.solid;
    options.materialColour = scene.workLighting != nullptr;
    options.transparency = true;
    std::unique_ptr<VisiSolver> solver(createVisiSolver(context.pool, root, attributes, scene.shownObject,
                                                        scene.highlightPart, params.view, params.viewTransform,
                                                        params.nearDistance, options, rectangle, context.sampler,
                                                        nullptr));
    alignas(16) float camera[16];
    if (const WorkLighting* work = scene.workLighting) {
        WorkSources sources;
        SourcesRelease release{sources};
        initWorkSources(*work, params.observerRotation, sources);
        const float* backgroundColor = params.ownWorkBackground ? params.workBackground : work->backgroundColor;
        if (scene.solid && !context.directShading) {
            FlatShadingPass pass(context.pool, sources, backgroundColor, context.colourScale);
            pass.run(root);
        } else {
            const float s = work->saturation;
            const Vect4 background{backgroundColor[0] * s, backgroundColor[1] * s, backgroundColor[2] * s, 0};
            cameraRecord(params.viewTransform, camera);
            runWorkShading(context.pool, root, sources, background, params.view, camera, context.colourScale,
                           context.directShading);
        }
        return;
    }
    const RealLighting& lighting = scene.lighting;
    const float s = lighting.saturation;
    const Vect4 background{lighting.backgroundColor[0] * s, lighting.backgroundColor[1] * s,
                           lighting.backgroundColor[2] * s, 0};
    cameraRecord(params.viewTransform, camera);
    runRealisticShading(context.pool, root, lighting, scene.lampEntries, background, params.view,
                        params.viewTransform, camera, context.colourScale, context.sampler, scene.shownObject,
                        context.directShading);
}

void renderSampleRegion(const RegionContext& context, SampleList& samples, SampleLeafKind kind)
{
    OneShotHeap nodes(context.pool, "render tree 1"), arrays(context.pool, "render tree 2");
    float rectangle[4] = {0, 0, 0, 0};
    MZBNode* root = buildSampleTree(nodes, arrays, samples, kind, rectangle);
    renderRegion(context, rectangle, root);
}

} // namespace vn::e3d
