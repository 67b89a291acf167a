// Shading of the samples of a tile, how the pieces fit:
//
//   ShadingPass.h       walks a tile's depth quadtree, gathers the samples of every drawn object
//                       into chunks of 64 (and the transparent layers of each pixel), runs a
//                       shader over them and composites the layers.
//   LightingShaders.h   the two lighting models: work lighting ("Realistic") and the realistic
//                       model with the scene's lamps and fog ("RealisticSpots").
//   LightSources.h      the lamps of the realistic model: point and spot lights, with shadows
//                       drawn from the light through the visibility solver.
//   LightingBunch.h     (this file) turns a chunk into per-sample positions, normals, eye
//                       vectors and material colours, and writes the finished pixel bytes.
//   MaterialColour.h    the material colour of a sample: picture, solid texture or plain colour.
//   ShadingRuns.h       the two calls the render tree makes per tile (shadeWithWorkLights and
//                       shadeRealistic of LightingShaders.h behind them).
//
// Camera space has z along the view direction; a sample at picture-plane point (x, y) lies on
// the ray (x, y, f), or, in an orthographic view of scale s, on the line (x / s, y / s, z) along
// the view direction. Colours are floats red, green, blue; pixel bytes are blue, green, red.
#pragma once

#include "engine3d/VectMath.h"
#include "engine3d/render/ViewRecord.h"

#include <cstdint>

namespace vn::e3d {

class Material;
class OneShotHeap;
struct ObjectRecord;
struct SampledFace;

inline constexpr int kChunkCapacity = 64;

// Samples of one drawn object handed to the shaders together.
struct alignas(16) SampleChunk {
    alignas(16) float x[kChunkCapacity];
    alignas(16) float y[kChunkCapacity];
    SampledFace* faces[kChunkCapacity];
    uint8_t* outputs[kChunkCapacity];   // three bytes blue, green, red per sample
    uint8_t* transmission = nullptr;    // three bytes per sample, transparent layers only
    float** positions = nullptr;        // direct shading: per sample where its position record goes
                                        // (four floats, 16-byte aligned; null: none)
    SampleChunk* next = nullptr;
    int32_t count = 0;
};

// The material values shading uses, made safe: reflectances and luminosity not below 0,
// fractions within [0, 1], nothing that is not finite. A missing material reads as the default.
struct ShadingMaterial {
    float diffuse = 1;
    float specular = 0;
    float specuFaceColor = 0;
    float sharpness = 0;       // the roughness factor m of the specular lobe
    float transparency = 0;
    float edgeFactor = 0.5f;   // 1 - TranspaEdgesAttenuation
    float luminosity = 0;

    static ShadingMaterial of(const Material* material);
};

class LightingBunch {
public:
    // Arrays for `capacity` samples (rounded up to four) from the arena; std::bad_alloc when
    // the arena has no memory.
    LightingBunch(OneShotHeap& arena, int capacity);

    // camera: camera space to the shown object's space (texture-position records of direct
    // shading); view: how picture points reach camera space (in perspective the focal value is
    // the depth of the view plane; an orthographic view's eye vectors all point against the
    // view direction, and a sample's distance, which fog reads, is its depth z in front of the
    // observer's plane); saturation S (threshold 0.005 S).
    void fill(const SampleChunk& chunk, const ObjectRecord& record, const Transform3& camera, const ViewRecord& view,
              float saturation, float fogFactor, bool eyeVectors, bool keepNormals, bool bounds,
              bool* texturePositionsWritten);
    // Transmission t = a + b (1 - (1 - |N . E|)^2) times the albedo, made more transparent by
    // fog, into the chunk's transmission bytes.
    void writeTransmission(float a, float b, float fogFactor);

    void writePlain(const float* red, const float* green, const float* blue, float scale, float clamp) const;
    void writeFog(float fogFactor, const float fogColour[3], const float* red, const float* green, const float* blue,
                  float scale, float clamp) const;
    void writeAccumulators(float scale, float clamp) const;
    void writeAccumulatorsFog(float fogFactor, const float fogColour[3], float scale, float clamp) const;
    void setAccumulators(const float* red, const float* green, const float* blue);

    void computeBounds(bool eyeVectors);
    // The sphere about the middle of the position box holding every sample.
    void computeSphere();

    int32_t paddedCount() const { return (count + 3) & ~3; }

    int32_t count = 0;
    alignas(16) float sphere[5] = {0, 0, 0, 0, 0};   // centre x, y, z, 0, radius
    float box[6] = {};          // min x, max x, min y, max y, min z, max z
    float normalRange[6] = {};  // min, max of N x, N y, N z
    float eyeRange[6] = {};     // min, max of E x, E y, E z
    float maxAlbedo[3] = {};
    float threshold = 0;
    float whiteSpecular = 0;
    float colouredSpecular = 0;
    const Material* material = nullptr;
    ShadingMaterial values;
    uint8_t transparent = 0;
    uint8_t highlight = 0;
    bool eyeVectorsValid = false;   // eye vectors and distances hold this chunk's
    int32_t capacity = 0;

    float* albedo[3];
    float* position[3];
    float* normal[3];
    float* eye[3];
    float* distance;
    float* keptNormal[3];
    float* lightDepth;
    float* contribution[3];
    float* accumulator[3];
    float* texture[3];          // texture positions of the samples
    uint8_t* const* outputs = nullptr;
    uint8_t* transmission = nullptr;
    const SampleChunk* chunk = nullptr;
    const ObjectRecord* record = nullptr;
};

} // namespace vn::e3d
