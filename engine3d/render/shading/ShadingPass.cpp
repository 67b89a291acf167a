#include "engine3d/render/shading/ShadingPass.h"

#include "core/ColorTables.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/shading/LightingShaders.h"
#include "engine3d/render/visibility/MZBLeaf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace vn::e3d {

namespace {

constexpr float kClamp = 255.99f;
constexpr int32_t kFirstTableSize = 64;

uint32_t slotOf(const ObjectRecord* record, bool transparent, int32_t size)
{
    uint64_t key = reinterpret_cast<uintptr_t>(record) ^ (transparent ? 0x9e3779b97f4a7c15ull : 0);
    key *= 0xff51afd7ed558ccdull;
    return uint32_t(key >> 40) & uint32_t(size - 1);
}

} // namespace

ShadingPass::ShadingPass(OneShotPool& pool, SampleShader& shader, bool directShading, const float background[3],
                         float outputScale)
    : m_shader(shader),
      m_arena1(pool, "shader 1"),
      m_arena2(pool, "shader 2"),
      m_arena3(pool, "shader 3"),
      m_direct(directShading)
{
    // Bytes blue, green, red of the background colour (red, green, blue), truncated.
    for (int c = 0; c < 3; ++c) {
        float v = background[2 - c] * outputScale;
        v = v == v ? std::clamp(v, 0.0f, kClamp) : 0.0f;
        m_background[c] = uint8_t(int32_t(v));
    }
    m_tableSize = kFirstTableSize;
    m_table = arenaArray<ObjectSamples*>(m_arena3, m_tableSize);
    std::fill(m_table, m_table + m_tableSize, nullptr);
}

void ShadingPass::run(MZBNode* root)
{
    if (root)
        walk(root);
    m_shader.shade(m_first);
    composite();
}

void ShadingPass::walk(MZBNode* node)
{
    if (node->kind != MZBNode::Leaf) {
        for (MZBNode* child : asQuad(node)->children)
            if (child)
                walk(child);
        return;
    }
    auto& leaf = static_cast<MZBLeaf&>(*node);
    if (leaf.count <= 0)
        return;
    if (!leaf.hasTransparency || m_direct || !leaf.transparency)
        collectOpaque(leaf);
    else
        collectLayered(leaf);
}

void ShadingPass::writeBackground(uint8_t* pixel) const
{
    if (!pixel)
        return;
    pixel[0] = m_background[0];
    pixel[1] = m_background[1];
    pixel[2] = m_background[2];
}

uint8_t* ShadingPass::collectNearest(MZBLeaf& leaf, int32_t i, float* record)
{
    auto* pixel = leaf.targets ? static_cast<uint8_t*>(leaf.targets[i]) : nullptr;
    SampledFace* face = leaf.faces[i];
    if (!face || !face->ownerVisible)
        writeBackground(pixel);
    else
        append(face, false, leaf.x[i], leaf.y[i], pixel, record, nullptr);
    return pixel;
}

void ShadingPass::collectOpaque(MZBLeaf& leaf)
{
    for (int32_t i = 0; i < leaf.count; ++i)
        collectNearest(leaf, i, leaf.records ? leaf.records[i] : nullptr);
}

void ShadingPass::collectLayered(MZBLeaf& leaf)
{
    for (int32_t i = 0; i < leaf.count; ++i) {
        uint8_t* pixel = collectNearest(leaf, i, nullptr);
        // The nearest hits in front of the sample, nearest first; each taken hit is marked.
        TransparentHit* taken[kMaxLayers];
        int32_t layers = 0;
        while (layers < kMaxLayers) {
            TransparentHit* best = nullptr;
            float bound = leaf.depth[i];
            for (TransparentHit* hit = leaf.transparency[i]; hit; hit = hit->next)
                if (hit->depth < bound && hit->face && hit->face->ownerVisible) {
                    bound = hit->depth;
                    best = hit;
                }
            if (!best)
                break;
            best->depth = 1e20f;
            taken[layers++] = best;
        }
        if (layers == 0 || !pixel)
            continue;
        if (!m_blocks || m_blocks->count == 64) {
            auto* block = new (arenaAllocate(m_arena2, sizeof(CompositeBlock))) CompositeBlock();
            block->next = m_blocks;
            m_blocks = block;
        }
        CompositeRecord& record = m_blocks->records[m_blocks->count++];
        record.layers = layers;
        record.pixel = pixel;
        std::memset(record.colours, 0, sizeof record.colours);
        for (int32_t layer = 0; layer < layers; ++layer) {
            TransparentHit* hit = taken[layers - 1 - layer];
            SampleChunk* chunk = nullptr;
            const int32_t slot = append(hit->face, true, leaf.x[i], leaf.y[i], record.colours[layer], nullptr, &chunk);
            record.transmissions[layer] = chunk->transmission + 3 * slot;
        }
    }
}

ObjectSamples* ShadingPass::samplesOf(SampledFace* face, bool transparent)
{
    auto* cached = static_cast<ObjectSamples*>(face->colourRecord);
    if (cached && (cached->transparent != 0) == transparent)
        return cached;
    const auto* record = reinterpret_cast<const ObjectRecord*>(face->ownerVisible);
    uint32_t slot = slotOf(record, transparent, m_tableSize);
    while (ObjectSamples* entry = m_table[slot]) {
        if (entry->record == record && (entry->transparent != 0) == transparent) {
            face->colourRecord = entry;
            return entry;
        }
        slot = (slot + 1) & uint32_t(m_tableSize - 1);
    }
    auto* samples = new (arenaAllocate(m_arena1, sizeof(ObjectSamples))) ObjectSamples();
    samples->record = record;
    samples->transparent = transparent ? 1 : 0;
    samples->positions = m_direct && !transparent ? 1 : 0;
    if (m_last)
        m_last->next = samples;
    else
        m_first = samples;
    m_last = samples;
    m_table[slot] = samples;
    if (++m_tableUsed * 2 > m_tableSize) {
        // Twice the size, every list placed anew.
        const int32_t size = m_tableSize * 2;
        auto** table = arenaArray<ObjectSamples*>(m_arena3, size);
        std::fill(table, table + size, nullptr);
        for (ObjectSamples* entry = m_first; entry; entry = entry->next) {
            uint32_t at = slotOf(entry->record, entry->transparent != 0, size);
            while (table[at])
                at = (at + 1) & uint32_t(size - 1);
            table[at] = entry;
        }
        m_table = table;
        m_tableSize = size;
    }
    face->colourRecord = samples;
    return samples;
}

int32_t ShadingPass::append(SampledFace* face, bool transparent, float x, float y, uint8_t* output, float* record,
                            SampleChunk** chunkOut)
{
    ObjectSamples* samples = samplesOf(face, transparent);
    SampleChunk* chunk = samples->current;
    if (!chunk || chunk->count == kChunkCapacity) {
        auto* fresh = new (arenaAllocate(m_arena1, sizeof(SampleChunk))) SampleChunk();
        if (transparent) {
            fresh->transmission = arenaArray<uint8_t>(m_arena1, 3 * kChunkCapacity);
            std::memset(fresh->transmission, 0, 3 * kChunkCapacity);
        }
        if (samples->positions)
            fresh->positions = arenaArray<float*>(m_arena1, kChunkCapacity);
        if (chunk)
            chunk->next = fresh;
        else
            samples->first = fresh;
        samples->current = chunk = fresh;
    }
    const int32_t slot = chunk->count++;
    chunk->x[slot] = x;
    chunk->y[slot] = y;
    chunk->faces[slot] = face;
    chunk->outputs[slot] = output;
    if (chunk->positions)
        chunk->positions[slot] = record;
    if (chunkOut)
        *chunkOut = chunk;
    return slot;
}

void ShadingPass::composite()
{
    for (CompositeBlock* block = m_blocks; block; block = block->next)
        for (int32_t r = 0; r < block->count; ++r) {
            const CompositeRecord& record = block->records[r];
            uint8_t* pixel = record.pixel;
            float g[3] = {byteToUnit[pixel[0]], byteToUnit[pixel[1]], byteToUnit[pixel[2]]};
            for (int32_t layer = 0; layer < record.layers; ++layer)
                for (int c = 0; c < 3; ++c)
                    g[c] = g[c] * byteToUnit[record.transmissions[layer][c]] + byteToUnit[record.colours[layer][c]];
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t(int32_t(std::min(g[c] * kClamp, kClamp)));
        }
}

} // namespace vn::e3d
