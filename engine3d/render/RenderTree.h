// The render tree: the step of a render that turns one region of the picture into pixels. Given
// the depth quadtree of the region (a tile's pixel tree, or the sample tree of an irregular set
// of samples), it runs the visibility solver to find the nearest surface of every sample and then
// shades the samples with the model the scene set-up asks for: the flat shading pass for a
// solid set-up with work lighting, the work-lighting shader otherwise, and the realistic shader
// with the scene's lamps when the set-up has no work lighting. It runs on a render worker, in the
// renderer's floating-point mode, with memory from the worker's pool only.
#pragma once

#include "engine3d/render/RenderParams.h"

namespace vn::e3d {

class FSamplerStuff;
class OneShotPool;
class SceneSetup;
struct MZBNode;
struct SampleList;
enum class SampleLeafKind : uint8_t;

// What a region render needs besides its tree.
struct RegionContext {
    OneShotPool& pool;
    SceneSetup& scene;
    FSamplerStuff& sampler;
    const RenderParams& params;
    bool directShading = false;   // false from the tile path
    float colourScale = 255.99f;
};

// Renders the region (x0, y0, x1, y1 on the view plane) whose depth quadtree is root.
void renderRegion(const RegionContext& context, const float rectangle[4], MZBNode* root);

// Builds the sample tree of the list (which it consumes; leaves of the kind) and renders it.
void renderSampleRegion(const RegionContext& context, SampleList& samples, SampleLeafKind kind);

// The camera record: camera space back to object space as 16 floats (the rows of the inverse
// view rotation each followed by 0, then the translation and 0). A singular rotation keeps its
// undivided cofactor matrix.
void cameraRecord(const Transform3& viewTransform, float out[16]);

} // namespace vn::e3d
