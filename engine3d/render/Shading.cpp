#include "engine3d/render/Shading.h"

#include "engine3d/render/LightingShaders.h"
#include "engine3d/render/ShadingPass.h"

namespace vn::e3d {

void runWorkShading(OneShotPool& pool, MZBNode* root, const WorkSources& sources, const float background[3],
                    float focal, const Transform3& cameraToObject, float colourScale, bool directShading)
{
    WorkLightingShader shader(sources, focal, cameraToObject, colourScale, pool);
    ShadingPass pass(pool, shader, directShading, background, colourScale);
    pass.run(root);
}

void runRealisticShading(OneShotPool& pool, MZBNode* root, const RealLighting& lighting, const NodeList& lampEntries,
                         const float background[3], float focal, const Transform3& objectToCamera,
                         const Transform3& cameraToObject, float colourScale, FSamplerStuff& sampler,
                         objet* shownObject, bool directShading)
{
    RealisticLightingShader shader(pool, lighting, lampEntries, focal, objectToCamera, cameraToObject, &sampler,
                                   shownObject, colourScale);
    ShadingPass pass(pool, shader, directShading, background, colourScale);
    pass.run(root);
}

} // namespace vn::e3d
