// Until the per-sample shaders exist, both lit modes are shaded like the solid mode: one colour
// per face from the work lights (or the ambient level alone in the realistic mode).
#include "engine3d/Lighting.h"
#include "engine3d/render/FlatShading.h"
#include "engine3d/render/ShadingRuns.h"
#include "engine3d/render/WorkSources.h"

namespace vn::e3d {

namespace {

void runFlat(OneShotPool& pool, MZBNode* root, const WorkSources& sources, const Vect4& background, float colourScale)
{
    // The background comes multiplied by the saturation level, which the pass applies again.
    const float s = sources.saturation != 0 ? sources.saturation : 1;
    const float colour[3] = {background.x / s, background.y / s, background.z / s};
    FlatShadingPass pass(pool, sources, colour, colourScale);
    pass.run(root);
}

} // namespace

void runWorkShading(OneShotPool& pool, MZBNode* root, const WorkSources& sources, const Vect4& background,
                    float /*projectionFactor*/, const float* /*camera*/, float colourScale, bool /*directShading*/)
{
    runFlat(pool, root, sources, background, colourScale);
}

void runRealisticShading(OneShotPool& pool, MZBNode* root, const RealLighting& lighting, const NodeList& /*lampEntries*/,
                         const Vect4& background, float /*projectionFactor*/, const Transform3& /*viewTransform*/,
                         const float* /*camera*/, float colourScale, FSamplerStuff& /*sampler*/, objet* /*shown*/,
                         bool /*directShading*/)
{
    WorkSources ambientOnly;
    ambientOnly.init(nullptr, 0, lighting.ambient, lighting.saturation);
    runFlat(pool, root, ambientOnly, background, colourScale);
    ambientOnly.release();
}

} // namespace vn::e3d
