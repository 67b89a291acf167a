// The shading of the "Solid" mode: every face gets one colour, computed once per tile from its
// plane normal and the work lights, and every pixel takes the colour of its nearest face (or the
// background) with at most eight transparent layers in front of it blended at a fixed opacity.
// The render tree runs it over a tile's depth quadtree after the visibility solver filled the
// samples; it writes three bytes (blue, green, red) through each sample's target.
#pragma once

#include "engine3d/OneShotHeap.h"

#include <cstdint>

namespace vn::e3d {

struct MZBNode;
struct SampledFace;
struct WorkSources;

class FlatShadingPass {
public:
    // background: red, green, blue (multiplied by the sources' saturation level).
    FlatShadingPass(OneShotPool& pool, const WorkSources& sources, const float background[3], float colourScale);
    FlatShadingPass(const FlatShadingPass&) = delete;
    FlatShadingPass& operator=(const FlatShadingPass&) = delete;

    // Shades the tree below node, children 0 to 3 depth first.
    void run(MZBNode* node);

    // A transparent layer's share of the colour, and what it lets through.
    static constexpr float kLayerOpacity = 0.4f;
    static constexpr float kLayerTransmission = 0.6f;
    // Layers composited in front of a sample at most.
    static constexpr int kMaxLayers = 8;

private:
    struct alignas(16) FaceColours;
    const FaceColours& coloursOf(SampledFace* face);

    const WorkSources& m_sources;
    OneShotHeap m_arena;   // "flat shading": the colour records of the faces met
    alignas(16) float m_background[4];   // weight, blue, green, red
    float m_colourScale;
};

} // namespace vn::e3d
