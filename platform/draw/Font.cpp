#include "platform/draw/Font.h"

#include "platform/draw/FontFace.h"

#include <cmath>

namespace plat {

Font Font::create(const FontSpec& spec)
{
    auto face = FontFace::obtain(spec);
    return face ? Font(std::move(face)) : Font();
}

Font Font::createPoint(int32_t tenthsOfPoint, std::string_view face)
{
    // 96 dots per inch: pixels = points x 96 / 72, as a character height.
    if (tenthsOfPoint <= 0 || tenthsOfPoint > 100000)
        return {};
    FontSpec spec;
    spec.height = -int32_t(std::lround(tenthsOfPoint * 96.0 / 720.0));
    spec.face = std::string(face);
    return create(spec);
}

Font Font::defaultFont()
{
    static const Font font = [] {
        FontSpec spec;
        spec.height = 16;
        spec.weight = 700;
        spec.face = "System";
        return create(spec);
    }();
    return font;
}

const FontSpec& Font::spec() const
{
    static const FontSpec none;
    return m_face ? m_face->spec() : none;
}

TextMetrics Font::metrics() const
{
    return m_face ? m_face->metrics() : TextMetrics{};
}

} // namespace plat
