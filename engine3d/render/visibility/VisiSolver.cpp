#include "engine3d/render/visibility/VisiSolver.h"

#include "core/CriticalSection.h"
#include "core/FatalLog.h"
#include "engine3d/Limits.h"
#include "engine3d/Material.h"
#include "engine3d/PartTree.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Universe.h"
#include "engine3d/render/visibility/Picking.h"

namespace vn::e3d {

namespace {

// Runs `update` under the lock of the node's universe (first-time builds and placement updates
// of a scene that render workers share).
template <class Update>
void underUniverseLock(const UniNode& node, Update update)
{
    Universe* universe = node.universe();
    if (!universe) {
        update();
        return;
    }
    CriticalSectionLock lock(universe->lock());
    update();
}

void setTransformFacts(PartContext& context)
{
    context.mirror = !context.transform.r.isDirect();
    context.transform.r.cofactors(!context.mirror, &context.normals);
}

// Rotation rows (all nine elements) multiplied by the factor.
Transform3 scaledRotation(const Transform3& transform, float factor)
{
    Transform3 out = transform;
    for (auto& row : out.r.m)
        for (int c = 0; c < 3; ++c)
            row[c] *= factor;
    return out;
}

struct Projection {
    float values[4];
};

Projection projectionOf(const ViewRecord& view)
{
    return {{view.focal, view.negativeFocal, float(view.orthographic), view.depthOrigin}};
}

} // namespace

VisiSolver::VisiSolver(OneShotPool& pool, MZBNode* treeRoot, OneShotHeap& arena, objet* rootObject, SO* highlighted,
                       const ViewRecord& view, float nearDistance, const VisiSolverOptions& options,
                       const float window[4], FSamplerStuff& stuff, PickResult* pick)
    : m_sampler(pool, treeRoot, projectionOf(view).values, nearDistance, window, options.transparency, options.smoothing,
                options.skipLamps, stuff, arena),
      m_root(rootObject),
      m_pick(pick),
      m_options(options),
      m_highlighted(highlighted)
{
    if (view.orthographic)
        m_eyeDepth = view.depthOrigin;
}

Vect4 VisiSolver::eyeOf(const Transform3& cameraToSource) const
{
    if (m_eyeDepth == 0)
        return cameraToSource.t;
    Vect4 eye = cameraToSource.apply({0, 0, -m_eyeDepth, 0});
    eye.w = cameraToSource.t.w;
    return eye;
}

void VisiSolver::solve(const Transform3& camera)
{
    const float remembered = m_pick ? nearestDepth() : 0.0f;
    PartContext context;
    context.transform = camera;
    setTransformFacts(context);
    Transform3::inverse(camera, &context.cameraToTexture);
    context.eye = eyeOf(context.cameraToTexture);
    context.textureToCamera = camera;
    Universe* universe = m_root ? m_root->universe() : nullptr;
    context.material = universe ? universe->defaultMaterial : nullptr;
    if (m_root && !(m_options.skipLamps && m_root->lightRef.light)) {
        if (m_root->proxy)
            m_root->ensureLoaded();
        drawObject(m_root, context, m_sampler.initialClipState(), 0);
    }
    if (m_pick) {
        const float depth = nearestDepth();
        if (depth < remembered) {
            m_pick->finalDepth = depth;
            m_pick->finalValid = 1;
        }
    }
}

void VisiSolver::drawObject(objet* object, const PartContext& context, int32_t clipState, int depth)
{
    if (object->shape) {
        drawShape(object->shape, context, clipState);
        return;
    }
    if (object->parts.isEmpty() || depth > kMaxNestingDepth)
        return;
    object->buildPartTree();
    walkPartTree(object->partTree.get(), context, clipState, depth);
}

void VisiSolver::drawShape(Shape* shape, const PartContext& context, int32_t clipState)
{
    FaceWalkRecord walk;
    walk.toCamera = context.transform;
    walk.viewpoint = context.eye;
    walk.normalRotation = context.normals;
    walk.pass = context.mirror ? 1 : 0;
    // A one-sided face seen from its back is culled wherever it stands: the test is its plane
    // against the eye, which a face cut by the near plane answers as well as any other, so it
    // does not depend on whether a box test cleared the near plane's bit (which a lone part never
    // gets).
    walk.backFaceCulling = shape->twoSidedFaces ? 0 : 1;
    walk.smoothing = m_options.smoothing ? 1 : 0;
    walk.transparent =
        context.material && context.material->transparency >= kTransparencyThreshold ? 1 : 0;
    shape->ensureTopology();
    if (shape->topology && shape->topology->root) {
        FaceTreeQuery query;
        query.context = &walk;
        query.viewpoint = &walk.viewpoint.x;
        int32_t state = clipState;
        shape->topology->visit(&state, m_sampler, query);
    }
    bool smoothing = false;
    if (m_options.smoothing)
        underUniverseLock(*shape, [&] {
            smoothing = shape->hasNeighbourhood < 0 ? shape->checkNeighbourhood() : shape->hasNeighbourhood == 1;
        });
    ObjectShading shading;
    shading.material = context.material;
    shading.cameraToTexture = context.cameraToTexture;
    m_sampler.endObject(shading, context.colour, smoothing, context.highlight);
}

void VisiSolver::walkPartTree(SORefBinNode* node, const PartContext& context, int32_t clipState, int depth)
{
    if (!node)
        return;
    if (!node->inner) {
        if (SO* part = static_cast<SORefBinLeaf*>(node)->part)
            drawPart(part, context, clipState, depth);
        return;
    }
    auto* parent = static_cast<SORefBinParent*>(node);
    int32_t cookie = 0;
    int32_t state = clipState;
    if (parent->testFlag && parent->box.valid &&
        !m_sampler.enterObjectBox(context.transform, context.mirror ? 1 : 0, context.normals, parent->box, &state,
                                  &cookie))
        return;
    const float* plane = parent->plane;
    const Vect4& eye = context.eye;
    const bool positiveFirst = plane[0] * eye.x + plane[1] * eye.y + plane[2] * eye.z + plane[3] > 0;
    walkPartTree(positiveFirst ? parent->positiveChild.get() : parent->otherChild.get(), context, state, depth);
    walkPartTree(positiveFirst ? parent->otherChild.get() : parent->positiveChild.get(), context, state, depth);
    if (cookie)
        m_sampler.leaveBox(cookie);
}

void VisiSolver::drawPart(SO* part, const PartContext& parent, int32_t clipState, int depth)
{
    if (++m_instances > kMaxRenderInstances) {
        if (!m_instancesLogged)
            fatalLog("VisiSolver : more instances than one render may visit");
        m_instancesLogged = true;
        return;
    }
    objet* shown = part->shownObject;
    if (!shown || (m_options.skipLamps && shown->lightRef.light))
        return;
    if (part->placementState != 1)
        underUniverseLock(*part->owner, [&] { part->upToDatePlacement(); });
    PartContext context;
    if (part->unrotated) {
        context.transform.composeTranslation(part->placement, parent.transform);
        context.mirror = parent.mirror;
        context.normals = parent.normals;
    } else {
        context.transform.compose(part->placement, parent.transform);
        setTransformFacts(context);
    }
    context.colour = part->color ? part->color : parent.colour;
    const float remembered = m_pick ? nearestDepth() : 0.0f;
    context.highlight = part == m_highlighted || parent.highlight;
    MaterialInfo* binding = part->materialInfo.get();
    if (binding && binding->material) {
        if (!binding->valid)
            underUniverseLock(*part->owner, [&] {
                if (!binding->valid) {
                    binding->updatePlacement();
                    binding->valid = true;
                }
            });
        Material* material = binding->material;
        if (binding->absoluteRef)
            context.textureToCamera = scaledRotation(parent.textureToCamera, material->scale);
        else
            context.textureToCamera.compose(scaledRotation(binding->placement, material->scale), context.transform);
        Transform3::inverse(context.textureToCamera, &context.cameraToTexture);
        context.material = material;
        if (m_options.materialColour && material->workRenderCol)
            context.colour = material->workRenderCol;
    } else {
        context.textureToCamera = parent.textureToCamera;
        context.cameraToTexture = parent.cameraToTexture;
        context.material = parent.material;
    }
    if (shown->proxy)
        shown->ensureLoaded();
    Transform3 inverse;
    Transform3::inverse(context.transform, &inverse);
    context.eye = eyeOf(inverse);
    drawObject(shown, context, clipState, depth + 1);
    if (m_pick) {
        const float nearest = nearestDepth();
        if (nearest < remembered)
            m_pick->offer(part, nearest, context.transform);
    }
}

std::unique_ptr<VisiSolver> createVisiSolver(OneShotPool& pool, MZBNode* treeRoot, OneShotHeap& arena,
                                             objet* rootObject, SO* highlighted, const ViewRecord& view,
                                             const Transform3& camera, float nearDistance,
                                             const VisiSolverOptions& options, const float window[4],
                                             FSamplerStuff& stuff, PickResult* pick)
{
    auto solver = std::make_unique<VisiSolver>(pool, treeRoot, arena, rootObject, highlighted, view, nearDistance,
                                               options, window, stuff, pick);
    solver->solve(camera);
    return solver;
}

} // namespace vn::e3d
