// A font made real: an installed face found through fontconfig, loaded with FreeType at the
// size of a FontSpec, with its metrics and a cache of rendered glyphs.
//
// Texts are 8-bit Windows-1252, so a face has at most 256 glyphs to render: the cache is one
// slot per byte, filled on first use and never changed afterwards, so readers on any thread
// take a glyph without locking. Glyphs are rendered one bit a pixel (no smoothing), the
// platform's classic look; text drawn in a colour is exactly that colour.
//
// Face names: "Arial" is Liberation Sans, "Times New Roman" Liberation Serif, "Courier New"
// Liberation Mono; "MS Sans Serif", "System" and any name that is not installed are
// Liberation Sans. Bold and italic are synthesised when the family has no such face.
#pragma once

#include "platform/draw/Font.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

class FontFace {
public:
    struct Glyph {
        int32_t left = 0;    // bitmap's left edge relative to the pen position
        int32_t top = 0;     // bitmap's top row, in pixels above the baseline
        int32_t width = 0;
        int32_t height = 0;
        int32_t advance = 0; // pen movement in pixels
        std::vector<uint8_t> coverage; // width x height, 1 = ink
    };

    // The shared face for a description, or null when no face can be loaded.
    static std::shared_ptr<FontFace> obtain(const FontSpec& spec);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontSpec& spec() const { return m_spec; }
    const TextMetrics& metrics() const { return m_metrics; }
    // The family actually used, for instance "Liberation Sans".
    const std::string& familyName() const { return m_family; }

    const Glyph& glyph(uint8_t character);
    int32_t advance(uint8_t character) { return glyph(character).advance; }
    int32_t textWidth(std::string_view text);

    // Lines below and above the baseline, in pixels (top row and thickness).
    int32_t underlineTop() const { return m_underlineTop; }
    int32_t underlineThickness() const { return m_underlineThickness; }
    int32_t strikeOutTop() const { return m_strikeOutTop; }
    int32_t strikeOutThickness() const { return m_strikeOutThickness; }

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    const Glyph* render(uint8_t character);

    std::unique_ptr<Impl> m_impl;
    FontSpec m_spec;
    TextMetrics m_metrics;
    std::string m_family;
    int32_t m_underlineTop = 0;
    int32_t m_underlineThickness = 1;
    int32_t m_strikeOutTop = 0;
    int32_t m_strikeOutThickness = 1;
    std::mutex m_renderMutex; // FreeType calls on this face run one at a time
    std::array<std::atomic<const Glyph*>, 256> m_glyphs{};
    std::vector<std::unique_ptr<Glyph>> m_glyphStore;
};

} // namespace plat
