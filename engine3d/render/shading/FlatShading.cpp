#include "engine3d/render/shading/FlatShading.h"

#include "engine3d/TovColor.h"
#include "engine3d/render/visibility/FacesSampler.h"
#include "engine3d/render/visibility/MZBLeaf.h"
#include "engine3d/render/shading/WorkSources.h"

#include <algorithm>
#include <cstddef>
#include <immintrin.h>

namespace vn::e3d {

namespace {

constexpr float kClamp = 255.99f;
constexpr float kHighlightPull = 0.25f;
constexpr float kHighlightGain = 1.5f;

// (weight, blue, green, red) from red, green, blue.
__m128 laneColour(float red, float green, float blue) { return _mm_setr_ps(1, blue, green, red); }

} // namespace

// The colour of a face as a sample's own (highlighted when its object is) and as a layer. A face
// is normally met in one role only, but both are kept so that either is right.
struct alignas(16) FlatShadingPass::FaceColours {
    __m128 opaque;
    __m128 layer;
};

FlatShadingPass::FlatShadingPass(OneShotPool& pool, const WorkSources& sources, const float background[3],
                                 float colourScale)
    : m_sources(sources), m_arena(pool, "flat shading"), m_colourScale(colourScale)
{
    const float s = sources.saturation;
    m_background[0] = 1;
    m_background[1] = background[2] * s;
    m_background[2] = background[1] * s;
    m_background[3] = background[0] * s;
}

const FlatShadingPass::FaceColours& FlatShadingPass::coloursOf(SampledFace* face)
{
    if (face->colourRecord)
        return *static_cast<const FaceColours*>(face->colourRecord);
    const ObjectRecord* object = reinterpret_cast<const ObjectRecord*>(face->ownerVisible);
    float k[3] = {1, 1, 1};
    if (object && object->colour) {
        k[0] = object->colour->red;
        k[1] = object->colour->green;
        k[2] = object->colour->blue;
    }
    float level = m_sources.ambient;
    for (int32_t i = 0; i < m_sources.count; ++i) {
        const float* v = m_sources.vectors + 4 * i;
        float d = v[0] * face->plane[0];
        d += v[1] * face->plane[1];
        d += v[2] * face->plane[2];
        if (d > 0)
            level += d;
    }
    float c[3] = {k[0] * level, k[1] * level, k[2] * level};
    auto* record = static_cast<FaceColours*>(arenaAllocate(m_arena, sizeof(FaceColours), 16));
    record->layer = laneColour(c[0], c[1], c[2]);
    if (object && object->highlight) {
        const float z = kClamp / (m_colourScale + 1e-20f);
        for (float& q : c) {
            const float h = kHighlightGain * q;
            q = h + std::max(0.0f, (z - h) * kHighlightPull);
        }
    }
    record->opaque = laneColour(c[0], c[1], c[2]);
    face->colourRecord = record;
    return *record;
}

void FlatShadingPass::run(MZBNode* node)
{
    if (node->kind != MZBNode::Leaf) {
        QuadMZBNode* quad = asQuad(node);
        for (MZBNode* child : quad->children)
            if (child)
                run(child);
        return;
    }
    MZBLeaf* leaf = static_cast<MZBLeaf*>(node);
    if (leaf->count == 0 || !leaf->targets)
        return;
    const __m128 background = _mm_load_ps(m_background);
    const __m128 scale = _mm_set1_ps(m_colourScale);
    const __m128 clamp = _mm_set1_ps(kClamp);
    const __m128 zero = _mm_setzero_ps();
    const __m128 opacity = _mm_set1_ps(kLayerOpacity);
    const __m128 transmission = _mm_set1_ps(kLayerTransmission);
    // The pixel bytes (blue, green, red) of a colour.
    auto pixelOf = [&](__m128 v, uint8_t pixel[3]) {
        // Divided exactly by the weight lane, so that pictures are the same on every machine.
        const __m128 weight = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
        __m128 o = _mm_mul_ps(_mm_div_ps(v, weight), scale);
        o = _mm_max_ps(_mm_min_ps(o, clamp), zero);   // NaN becomes 255.99 by min's rule, never garbage
        alignas(16) int32_t bytes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm_cvttps_epi32(o));
        pixel[0] = uint8_t(bytes[1]);
        pixel[1] = uint8_t(bytes[2]);
        pixel[2] = uint8_t(bytes[3]);
    };
    auto put = [](const uint8_t pixel[3], void* target) {
        if (target)   // a sample without a target: a sample set's point without a holder
            std::copy(pixel, pixel + 3, static_cast<uint8_t*>(target));
    };
    uint8_t pixel[3];
    const int32_t padded = leaf->paddedCount();
    // The leaf's face records were written while the faces were drawn, long before: their loads
    // are started together here, not one after each change of face.
    for (int32_t i = 0; i < padded; i += 4)
        for (int lane = 0; lane < 4; ++lane)
            _mm_prefetch(reinterpret_cast<const char*>(leaf->faces[i + lane]) + offsetof(SampledFace, colourRecord),
                         _MM_HINT_T0);
    if (!leaf->hasTransparency) {
        // Neighbouring samples mostly show one face: its pixel is worked out once per run.
        SampledFace* shown = leaf->faces[0];
        pixelOf(shown ? coloursOf(shown).opaque : background, pixel);
        for (int32_t i = 0; i < padded; ++i) {
            SampledFace* face = leaf->faces[i];
            if (face != shown) {
                shown = face;
                pixelOf(face ? coloursOf(face).opaque : background, pixel);
            }
            put(pixel, leaf->targets[i]);
        }
        return;
    }
    TransparentHit* selected[kMaxLayers];
    for (int32_t i = 0; i < leaf->count; ++i) {
        SampledFace* face = leaf->faces[i];
        __m128 acc = face ? coloursOf(face).opaque : background;
        int layers = 0;
        while (layers < kMaxLayers) {
            float bound = leaf->depth[i];
            TransparentHit* chosen = nullptr;
            for (TransparentHit* hit = leaf->transparency[i]; hit; hit = hit->next)
                if (hit->depth < bound) {
                    bound = hit->depth;
                    chosen = hit;
                }
            if (!chosen)
                break;
            chosen->depth = kBoxInfinity;
            selected[layers++] = chosen;
        }
        while (layers > 0) {
            const __m128 colour = coloursOf(selected[--layers]->face).layer;
            acc = _mm_add_ps(_mm_mul_ps(acc, transmission), _mm_mul_ps(colour, opacity));
        }
        pixelOf(acc, pixel);
        put(pixel, leaf->targets[i]);
    }
}

} // namespace vn::e3d
