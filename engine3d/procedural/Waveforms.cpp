#include "engine3d/procedural/Waveforms.h"

#include "engine3d/EngineText.h"

#include <algorithm>
#include <cmath>

namespace vn::e3d {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

float floorSaturated(float s) { return std::clamp(std::floor(s), -32768.0f, 32767.0f); }

// The kinds whose value is a function of the fraction f of the period.
template <class Shape>
class FractionWave : public WaveformGenerator {
public:
    FractionWave(const char* kindName, Shape shape) : m_shape(shape) { setName(kindName); }
    void generate(const float* t, int count, float amplitude, float* out) const override
    {
        for (int i = 0; i < (count + 3) / 4 * 4; ++i)
            out[i] += amplitude * m_shape(waveFraction(frequency, t[i], phase));
    }
    WaveformGenerator* clone() const override
    {
        auto* copy = new FractionWave(getName(), m_shape);
        copy->frequency = frequency;
        copy->phase = phase;
        return copy;
    }

private:
    Shape m_shape;
};

class SinusGenerator : public WaveformGenerator {
public:
    SinusGenerator()
    {
        setName("Sinus");
        update();
    }
    void update() override
    {
        omega = kTwoPi * frequency;
        offset = kTwoPi * (phase + 0.25f);
    }
    void generate(const float* t, int count, float amplitude, float* out) const override
    {
        for (int i = 0; i < (count + 3) / 4 * 4; ++i) {
            float x = omega * t[i] - offset;
            float y = kPi / 2 - x;
            y -= kTwoPi * floorSaturated(y / kTwoPi);
            if (y > kPi)
                y = kTwoPi - y;
            float sign = 1;
            if (y > kPi / 2) {
                y = kPi - y;
                sign = -1;
            }
            float y2 = y * y;
            float c = sign * (((-0.0013888397f * y2 + 0.041666642f) * y2 - 0.5f) * y2 + 1);
            out[i] += (c + 1) * 0.5f * amplitude;
        }
    }
    WaveformGenerator* clone() const override
    {
        auto* copy = new SinusGenerator();
        copy->frequency = frequency;
        copy->phase = phase;
        copy->omega = omega;
        copy->offset = offset;
        return copy;
    }

    float omega = 0;
    float offset = 0;
};

template <class Shape>
WaveformGenerator* wave(const char* name, Shape shape)
{
    return new FractionWave<Shape>(name, shape);
}

NodeList& prototypes()
{
    static NodeList* const s_list = [] {
        auto* list = new NodeList();   // shared for the life of the process
        list->append(new SinusGenerator());
        list->append(wave("Triangle", [](float f) { return f <= 0.5f ? 2 * f : 2 * (1 - f); }));
        list->append(wave("Square", [](float f) { return f > 0.25f && f <= 0.75f ? 1.0f : 0.0f; }));
        list->append(wave("IncrRamp", [](float f) { return f; }));
        list->append(wave("DecrRamp", [](float f) { return 1 - f; }));
        return list;
    }();
    return *s_list;
}

} // namespace

float waveFraction(float frequency, float t, float phase)
{
    float s = frequency * t - phase;
    return s - floorSaturated(s);
}

void WaveformGenerator::dump(std::FILE* file) const
{
    std::fprintf(file, "        WaveForm: %s\n", name ? getName() : "");
    std::fprintf(file, "        WaveFrequency: %s\n", gText(frequency).c_str());
    std::fprintf(file, "        WavePhase: %s\n", gText(phase).c_str());
}

std::unique_ptr<WaveformGenerator> makeWaveform(const char* name, float frequency, float phase)
{
    NodeList& list = prototypes();
    Node* found = list.findByName(name, false);
    auto* prototype = static_cast<WaveformGenerator*>(found ? found : list.first());
    std::unique_ptr<WaveformGenerator> generator(prototype->clone());
    generator->frequency = std::clamp(frequency, 0.001f, 1000.0f);
    generator->update();
    generator->phase = std::clamp(phase, -0.5f, 0.5f);
    generator->update();
    return generator;
}

} // namespace vn::e3d
