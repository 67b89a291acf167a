// Noise: the source of all procedural randomness of the textures. Perlin3DNoiseFunction is a
// seeded gradient noise with values in [0, 1], one shared instance (seed 24) whose tables the
// first universe builds from the engine generator; HarmonicSeries sums harmonics of it with
// normalisation; Modulator3D scales the sampling points by the noise itself (frequency
// modulation). A NoiseGenerator of a universe owns one of each. Array forms take separate
// 16-byte aligned x, y and z arrays of at most kMaxNoisePoints points padded to four.
#pragma once

#include "core/ValueTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace vn::e3d {

inline constexpr int kMaxNoisePoints = 64;

class Function3D {
public:
    virtual ~Function3D() = default;
    virtual void evaluate4(const float* xs, const float* ys, const float* zs, int count, float* out) const = 0;
};

class Perlin3DNoiseFunction : public Function3D {
public:
    explicit Perlin3DNoiseFunction(int32_t tableSeed) : seed(tableSeed) {}
    ~Perlin3DNoiseFunction() override;

    // Builds the tables once from the engine generator seeded with `seed` (later calls return
    // at once; concurrent first calls build them once).
    void initTables();
    bool isReady() const { return m_ready.load(std::memory_order_acquire); }
    float evaluate(float x, float y, float z) const;
    // As evaluate, with the lattice coordinates saturated to 16 bits.
    void evaluate4(const float* xs, const float* ys, const float* zs, int count, float* out) const override;

    int32_t permutationAt(int i) const { return m_permutation[i]; }
    const float* gradientAt(int i) const { return m_gradients.get() + 4 * i; }

    const int32_t seed;

private:
    float noiseAt(int32_t cellX, int32_t cellY, int32_t cellZ, float tx, float ty, float tz) const;

    std::atomic<bool> m_ready{false};
    std::mutex m_building;
    std::unique_ptr<float[]> m_gradients;     // 4096 x (x, y, z, 0)
    std::unique_ptr<int32_t[]> m_permutation; // a permutation of 0..4095
};

// The engine's one noise function (seed 24).
Perlin3DNoiseFunction& sharedPerlinNoise();

struct HarmonicSeries {
    HarmonicSeries(const Function3D* noise, int16_t harmonics, float frequencyFactor, float decay);
    HarmonicSeries(const HarmonicSeries& other);
    HarmonicSeries& operator=(const HarmonicSeries&) = delete;

    // Recomputes activeCount and normalizer.
    void update();
    // out = normalizer x sum over k < activeCount of decay^k x noise(p x F x factor^k).
    void evaluate(const float* xs, const float* ys, const float* zs, const Vect3& frequencies, int count, float* out) const;
    // out1 as evaluate; out2 the same at the points shifted by (22.2, 55.5, 88.8) / F (each
    // frequency at least 0.001).
    void evaluatePair(const float* xs, const float* ys, const float* zs, const Vect3& frequencies, int count,
                      float* out1, float* out2) const;

    const Function3D* function;
    int16_t count;
    float frequencyRatio;
    float amplitudeRatio;
    int16_t activeCount = 0;
    float normalizer = 1;
};

class Application3D {
public:
    virtual ~Application3D() = default;
};

class Modulator3D : public Application3D {
public:
    Modulator3D(const Function3D* noise, float rangeRatio, float modulationFrequency);
    Modulator3D(const Modulator3D& other);
    Modulator3D& operator=(const Modulator3D&) = delete;

    void update();
    // Each point scaled per axis by F and by k = low + (high - low) x noise(p x F x frequency).
    void modulate(const float* xs, const float* ys, const float* zs, const Vect3& frequencies, int count,
                  float* outX, float* outY, float* outZ) const;

    bool active = false;
    const Function3D* function;
    float frequency;
    float ratio;
    float lowFactor = 1;
    float highFactor = 1;
};

} // namespace vn::e3d
