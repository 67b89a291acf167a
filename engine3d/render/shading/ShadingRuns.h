// The two shadings of a region's samples that use per-sample lighting, as the render tree calls
// them after the visibility solver filled the region's depth quadtree: the work-lighting model
// ("Realistic") and the realistic model with the scene's lamps ("RealisticSpots"). Each builds
// its shader and shading pass over the worker's pool, shades every sample of the tree, writes
// the pixels through the samples' targets and frees its arenas before it returns.
//
// camera: 16 floats, 16-byte aligned: the rows of the inverse view rotation each followed by 0,
// then the translation and 0 (camera space back to the shown object's space). background: the
// colour already multiplied by the saturation level, w = 0. directShading: transparency hits are
// ignored and every sample is shaded as opaque.
#pragma once

#include "engine3d/VectMath.h"
#include "engine3d/render/ViewRecord.h"

namespace vn::e3d {

class FSamplerStuff;
class NodeList;
class OneShotPool;
class RealLighting;
class objet;
struct MZBNode;
struct WorkSources;

void runWorkShading(OneShotPool& pool, MZBNode* root, const WorkSources& sources, const Vect4& background,
                    const ViewRecord& view, const float* camera, float colourScale, bool directShading);

void runRealisticShading(OneShotPool& pool, MZBNode* root, const RealLighting& lighting, const NodeList& lampEntries,
                         const Vect4& background, const ViewRecord& view, const Transform3& viewTransform,
                         const float* camera, float colourScale, FSamplerStuff& sampler, objet* shown,
                         bool directShading);

} // namespace vn::e3d
