#include "tools/lamppictures/LampPictures.h"

#include <algorithm>
#include <cmath>

namespace lamp_pictures {

namespace {

struct Rgb {
    float red, green, blue;
};

Rgb mix(const Rgb& a, const Rgb& b, float t)
{
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

// The lens shades from a highlight up and to the left, through its body colour, to its rim.
struct Lens {
    Rgb highlight, body, rim;
};

constexpr float kCentre = kLampSize / 2.0f;
constexpr float kOuterRadius = kCentre - 1.5f;   // the bezel's outer edge, inside the plate
constexpr float kLensRadius = kCentre - 4.0f;    // the glass inside it
constexpr float kHighlightX = kCentre - 2.5f;    // rows count upwards: the highlight is up-left
constexpr float kHighlightY = kCentre + 2.5f;
constexpr int kSubsamples = 4;                   // per side, for smooth edges

// The square plate the lamp sits in, so that the picture looks the same on any background:
// dark, with a bevel lit from the upper left.
Rgb plateAt(float x, float y)
{
    if (x < 1 || y > kLampSize - 1)
        return {205, 205, 210};
    if (x > kLampSize - 1 || y < 1)
        return {45, 45, 50};
    return {105, 105, 112};
}

// The colour at a point of the picture (x to the right, y upwards, in pixels).
Rgb colourAt(const Lens& lens, float x, float y)
{
    const float dx = x - kCentre;
    const float dy = y - kCentre;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > kOuterRadius)
        return plateAt(x, y);
    if (distance > kLensRadius) {
        // Metal lit from the upper left: light where the ring faces it, dark opposite.
        const float facing = distance > 0 ? (-dx + dy) / (distance * std::sqrt(2.0f)) : 0;
        return mix({60, 60, 64}, {200, 200, 204}, 0.5f + 0.5f * facing);
    }
    const float hx = x - kHighlightX;
    const float hy = y - kHighlightY;
    const float t = std::min(1.0f, std::sqrt(hx * hx + hy * hy) / (kLensRadius + 3.0f));
    Rgb glass = t < 0.4f ? mix(lens.highlight, lens.body, t / 0.4f) : mix(lens.body, lens.rim, (t - 0.4f) / 0.6f);
    const float spot = std::sqrt(hx * hx + hy * hy);
    if (spot < 1.5f)
        glass = mix(glass, {255, 255, 255}, 0.6f * (1.0f - spot / 1.5f));
    return glass;
}

std::unique_ptr<vn::Picture24> drawLamp(vn::PictureFactory& factory, const Lens& lens)
{
    std::unique_ptr<vn::Picture24> picture(factory.createPicture({kLampSize, kLampSize}));
    if (!picture)
        return nullptr;
    for (int16_t y = 0; y < kLampSize; ++y)
        for (int16_t x = 0; x < kLampSize; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSubsamples; ++sy)
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const Rgb c = colourAt(lens, x + (sx + 0.5f) / kSubsamples, y + (sy + 0.5f) / kSubsamples);
                    sum = {sum.red + c.red, sum.green + c.green, sum.blue + c.blue};
                }
            const float n = kSubsamples * kSubsamples;
            auto byte = [n](float total) { return uint8_t(std::clamp(std::lround(total / n), 0L, 255L)); };
            picture->setPixel({x, y}, vn::Col24(byte(sum.red), byte(sum.green), byte(sum.blue)));
        }
    return picture;
}

} // namespace

std::unique_ptr<vn::Picture24> drawLitLamp(vn::PictureFactory& factory)
{
    return drawLamp(factory, {{255, 190, 170}, {235, 40, 28}, {150, 8, 4}});
}

std::unique_ptr<vn::Picture24> drawUnlitLamp(vn::PictureFactory& factory)
{
    return drawLamp(factory, {{125, 134, 125}, {64, 72, 64}, {30, 36, 30}});
}

} // namespace lamp_pictures
