// The shading pass of one tile (see LightingBunch.h for how shading fits): walks the tile's depth
// quadtree, writes the background into pixels that no face covers, gathers the samples of every
// drawn object into chunks of 64 (one list per object and role, opaque or transparent layer),
// hands them to a shader, and composites at most eight transparent layers per pixel over the
// opaque colour, farthest first.
#pragma once

#include "engine3d/OneShotHeap.h"
#include "engine3d/render/shading/LightingBunch.h"

#include <cstdint>

namespace vn::e3d {

class MZBLeaf;
struct MZBNode;
class SampleShader;

inline constexpr int kMaxLayers = 8;

// The samples of one drawn object in one role, chunk after chunk.
struct ObjectSamples {
    ObjectSamples* next = nullptr;      // the record list, in the order of the first samples
    const ObjectRecord* record = nullptr;
    SampleChunk* first = nullptr;
    SampleChunk* current = nullptr;
    uint8_t transparent = 0;            // transparent layers (their chunks carry transmission bytes)
    uint8_t positions = 0;              // chunks carry position records (direct shading)
};

// The layers of one pixel: colours written by the shader, transmissions by the bunch fill.
struct CompositeRecord {
    int32_t layers = 0;
    uint8_t colours[kMaxLayers][3];     // farthest first
    uint8_t* transmissions[kMaxLayers];
    uint8_t* pixel = nullptr;
};

struct CompositeBlock {
    CompositeBlock* next = nullptr;
    int32_t count = 0;
    CompositeRecord records[64];
};

class ShadingPass {
public:
    // background: the colour of uncovered pixels before the output scale.
    ShadingPass(OneShotPool& pool, SampleShader& shader, bool directShading, const float background[3],
                float outputScale);

    // Shades the tree below root and composites its transparent layers.
    void run(MZBNode* root);

    // The record list after the walk (for tests).
    ObjectSamples* records() const { return m_first; }

private:
    void walk(MZBNode* node);
    // The sample's nearest face appended in the opaque role, or the background written; its pixel.
    uint8_t* collectNearest(MZBLeaf& leaf, int32_t i, float* record);
    void collectOpaque(MZBLeaf& leaf);
    void collectLayered(MZBLeaf& leaf);
    // Appends the sample to its face's object list in the role; the sample's chunk slot.
    // record: where direct shading writes the sample's position record (null: none).
    int32_t append(SampledFace* face, bool transparent, float x, float y, uint8_t* output, float* record,
                   SampleChunk** chunk);
    ObjectSamples* samplesOf(SampledFace* face, bool transparent);
    void writeBackground(uint8_t* pixel) const;
    void composite();

    SampleShader& m_shader;
    OneShotHeap m_arena1;   // "shader 1": sample lists and chunks
    OneShotHeap m_arena2;   // "shader 2": composite blocks
    OneShotHeap m_arena3;   // "shader 3": the lookup of object lists
    uint8_t m_background[3];
    bool m_direct;
    CompositeBlock* m_blocks = nullptr;
    ObjectSamples* m_first = nullptr;
    ObjectSamples* m_last = nullptr;
    // Open-addressed table of the object lists by (record, role).
    ObjectSamples** m_table = nullptr;
    int32_t m_tableSize = 0;
    int32_t m_tableUsed = 0;
};

} // namespace vn::e3d
