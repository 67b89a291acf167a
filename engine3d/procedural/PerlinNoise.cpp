#include "engine3d/procedural/PerlinNoise.h"

#include "engine3d/EngineText.h"
#include "platform/sys/RuntimeRandom.h"

#include <algorithm>
#include <cmath>

namespace vn::e3d {

namespace {

constexpr int kTableSize = 4096;

float weight(float t) { return t * t * (2 * std::fabs(t) - 3) + 1; }

int32_t floorOf(float v) { return int32_t(std::floor(v)); }

int32_t floorSaturated16(float v) { return int32_t(std::clamp(std::floor(v), -32768.0f, 32767.0f)); }

} // namespace

Perlin3DNoiseFunction::~Perlin3DNoiseFunction() = default;

void Perlin3DNoiseFunction::initTables()
{
    if (isReady())
        return;
    std::lock_guard<std::mutex> guard(m_building);
    if (isReady())
        return;
    plat::runtimeSrand(uint32_t(seed));
    m_permutation.reset(new int32_t[kTableSize]);
    m_gradients.reset(new float[4 * kTableSize]);
    for (int i = 0; i < kTableSize; ++i)
        m_permutation[i] = i;
    for (int i = 0; i < kTableSize; ++i)
        std::swap(m_permutation[i], m_permutation[plat::runtimeRand() % kTableSize]);
    for (int i = 0; i < kTableSize; ++i) {
        float x, y, z, length;
        do {
            x = 2 * randomSigned();
            y = 2 * randomSigned();
            z = 2 * randomSigned();
            length = std::sqrt(x * x + y * y + z * z);
        } while (length > 1.0f);
        if (length > 0) {
            float inverse = 1.0f / length;
            x *= inverse;
            y *= inverse;
            z *= inverse;
        }
        float* g = m_gradients.get() + 4 * i;
        g[0] = x;
        g[1] = y;
        g[2] = z;
        g[3] = 0;
    }
    m_ready.store(true, std::memory_order_release);
}

float Perlin3DNoiseFunction::noiseAt(int32_t cellX, int32_t cellY, int32_t cellZ, float tx, float ty, float tz) const
{
    auto p = [this](int32_t n) { return m_permutation[n & (kTableSize - 1)]; };
    float sum = 0;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c) {
                float dx = tx - float(a), dy = ty - float(b), dz = tz - float(c);
                const float* g = m_gradients.get() + 4 * p(cellX + a + p(cellY + b + p(cellZ + c)));
                sum += weight(dx) * weight(dy) * weight(dz) * (g[0] * dx + g[1] * dy + g[2] * dz);
            }
    return std::clamp(sum + 0.5f, 0.0f, 1.0f);
}

float Perlin3DNoiseFunction::evaluate(float x, float y, float z) const
{
    int32_t cx = floorOf(x), cy = floorOf(y), cz = floorOf(z);
    return noiseAt(cx, cy, cz, x - float(cx), y - float(cy), z - float(cz));
}

void Perlin3DNoiseFunction::evaluate4(const float* xs, const float* ys, const float* zs, int count, float* out) const
{
    if (count <= 0)
        return;
    for (int i = 0; i < (count + 3) / 4 * 4; ++i) {
        int32_t cx = floorSaturated16(xs[i]), cy = floorSaturated16(ys[i]), cz = floorSaturated16(zs[i]);
        out[i] = noiseAt(cx, cy, cz, xs[i] - float(cx), ys[i] - float(cy), zs[i] - float(cz));
    }
}

Perlin3DNoiseFunction& sharedPerlinNoise()
{
    static Perlin3DNoiseFunction* const s_noise = new Perlin3DNoiseFunction(24);   // lives until the process ends
    return *s_noise;
}

// ---- HarmonicSeries ----------------------------------------------------------------------

HarmonicSeries::HarmonicSeries(const Function3D* noise, int16_t harmonics, float frequencyFactor, float decay)
    : function(noise), count(harmonics), frequencyRatio(frequencyFactor), amplitudeRatio(decay)
{
    update();
}

HarmonicSeries::HarmonicSeries(const HarmonicSeries& other)
    : function(other.function), count(other.count), frequencyRatio(other.frequencyRatio),
      amplitudeRatio(other.amplitudeRatio)
{
    update();
}

void HarmonicSeries::update()
{
    activeCount = 0;
    float a = 1, f = 1;
    int n = count;
    while (n != 0) {
        ++activeCount;
        --n;
        a *= amplitudeRatio;
        f *= frequencyRatio;
        if (n == 0 || (a < 0.01f && f > 1000.0f))
            break;
    }
    float sum = 0, amplitude = 1;
    for (int k = 0; k < activeCount; ++k) {
        sum += amplitude;
        amplitude *= amplitudeRatio;
    }
    normalizer = sum > 0 ? 1.0f / sum : 1;
}

void HarmonicSeries::evaluate(const float* xs, const float* ys, const float* zs, const Vect3& frequencies, int count,
                              float* out) const
{
    const int padded = (count + 3) / 4 * 4;
    alignas(16) float px[kMaxNoisePoints], py[kMaxNoisePoints], pz[kMaxNoisePoints], n[kMaxNoisePoints];
    std::fill(out, out + padded, 0.0f);
    if (padded <= 0)
        return;
    float f = 1, a = 1;
    for (int k = 0; k < activeCount; ++k) {
        float sx = frequencies.x * f, sy = frequencies.y * f, sz = frequencies.z * f;
        for (int i = 0; i < padded; ++i) {
            px[i] = xs[i] * sx;
            py[i] = ys[i] * sy;
            pz[i] = zs[i] * sz;
        }
        function->evaluate4(px, py, pz, count, n);
        for (int i = 0; i < padded; ++i)
            out[i] += a * n[i];
        a *= amplitudeRatio;
        f *= frequencyRatio;
    }
    for (int i = 0; i < padded; ++i)
        out[i] *= normalizer;
}

void HarmonicSeries::evaluatePair(const float* xs, const float* ys, const float* zs, const Vect3& frequencies,
                                  int count, float* out1, float* out2) const
{
    evaluate(xs, ys, zs, frequencies, count, out1);
    const int padded = (count + 3) / 4 * 4;
    float gx = std::max(frequencies.x, 0.001f), gy = std::max(frequencies.y, 0.001f), gz = std::max(frequencies.z, 0.001f);
    alignas(16) float sx[kMaxNoisePoints], sy[kMaxNoisePoints], sz[kMaxNoisePoints];
    for (int i = 0; i < padded; ++i) {
        sx[i] = xs[i] + 22.2f / gx;
        sy[i] = ys[i] + 55.5f / gy;
        sz[i] = zs[i] + 88.8f / gz;
    }
    evaluate(sx, sy, sz, frequencies, count, out2);
}

// ---- Modulator3D -------------------------------------------------------------------------

Modulator3D::Modulator3D(const Function3D* noise, float rangeRatio, float modulationFrequency)
    : function(noise), frequency(modulationFrequency), ratio(rangeRatio)
{
    update();
}

Modulator3D::Modulator3D(const Modulator3D& other) : function(other.function), frequency(other.frequency), ratio(other.ratio)
{
    update();
}

void Modulator3D::update()
{
    highFactor = std::sqrt(ratio);
    lowFactor = 1.0f / std::sqrt(ratio);
    active = ratio >= 1.001f;
}

void Modulator3D::modulate(const float* xs, const float* ys, const float* zs, const Vect3& f, int count, float* outX,
                           float* outY, float* outZ) const
{
    const int padded = (count + 3) / 4 * 4;
    if (padded <= 0)
        return;
    alignas(16) float px[kMaxNoisePoints], py[kMaxNoisePoints], pz[kMaxNoisePoints], m[kMaxNoisePoints];
    float gx = f.x * frequency, gy = f.y * frequency, gz = f.z * frequency;
    for (int i = 0; i < padded; ++i) {
        px[i] = xs[i] * gx;
        py[i] = ys[i] * gy;
        pz[i] = zs[i] * gz;
    }
    function->evaluate4(px, py, pz, count, m);
    for (int i = 0; i < padded; ++i) {
        float k = m[i] * (highFactor - lowFactor) + lowFactor;
        outX[i] = xs[i] * f.x * k;
        outY[i] = ys[i] * f.y * k;
        outZ[i] = zs[i] * f.z * k;
    }
}

} // namespace vn::e3d
