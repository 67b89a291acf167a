// Fonts: a logical description (face name, height, weight, italic, underline, strike-out)
// bound to an installed face found through fontconfig. A Font is a cheap shared handle; the
// rendered face and its glyph cache are shared by every copy and by equal descriptions.
#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

class FontFace;

struct FontSpec {
    // Negative: the character (em) height in pixels; positive: the cell height (ascent plus
    // descent); 0: a default height.
    int32_t height = 0;
    // Average character width; 0 keeps the face's own proportions.
    int32_t width = 0;
    // 0 = don't care (normal), 400 normal, 700 bold.
    int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;
};

struct TextMetrics {
    int32_t height = 0; // ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t averageCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = 0;
};

class Font {
public:
    // A null font: selecting it into a device context changes nothing.
    Font() = default;

    // Null when no face can be loaded or the description is unusable.
    static Font create(const FontSpec& spec);
    // A font of the given size in tenths of a point at 96 dots per inch.
    static Font createPoint(int32_t tenthsOfPoint, std::string_view face);
    // The font a new device context starts with.
    static Font defaultFont();

    bool isNull() const { return !m_face; }
    const FontSpec& spec() const;
    TextMetrics metrics() const;
    FontFace* face() const { return m_face.get(); }

    friend bool operator==(const Font& a, const Font& b) { return a.m_face == b.m_face; }

private:
    explicit Font(std::shared_ptr<FontFace> face) : m_face(std::move(face)) {}
    std::shared_ptr<FontFace> m_face;
};

} // namespace plat
