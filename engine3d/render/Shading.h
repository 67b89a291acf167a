// The two shading runs of the render tree for one region whose samples the visibility solver
// has filled (see LightingBunch.h for how shading fits). Both run in the render's floating-point
// mode (round down) and throw std::bad_alloc when an arena has no memory.
#pragma once

#include "engine3d/VectMath.h"

namespace vn::e3d {

class FSamplerStuff;
class NodeList;
class OneShotPool;
class RealLighting;
class objet;
struct MZBNode;
struct WorkSources;

// "Realistic": work lights. background: the work lighting's background x saturation.
void runWorkShading(OneShotPool& pool, MZBNode* root, const WorkSources& sources, const float background[3],
                    float focal, const Transform3& cameraToObject, float colourScale, bool directShading);

// "RealisticSpots": lamps, shadows and fog. background: already scaled by the saturation.
void runRealisticShading(OneShotPool& pool, MZBNode* root, const RealLighting& lighting, const NodeList& lampEntries,
                         const float background[3], float focal, const Transform3& objectToCamera,
                         const Transform3& cameraToObject, float colourScale, FSamplerStuff& sampler,
                         objet* shownObject, bool directShading);

} // namespace vn::e3d
