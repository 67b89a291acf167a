#include "platform/draw/FontFace.h"

#include "platform/sys/CodePage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace plat {

namespace {

// Heights beyond this many pixels are refused: a glyph of such a font would be megabytes.
constexpr int32_t maxPixelHeight = 1000;
// A cell height for height 0.
constexpr int32_t defaultCellHeight = 16;
constexpr size_t maxCachedFaces = 128;

std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// The platform's face names and the installed families that stand in for them.
std::string familyFor(const std::string& lowerName)
{
    static const std::map<std::string, std::string> table = {
        {"", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    auto found = table.find(lowerName);
    return found != table.end() ? found->second : std::string();
}

struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;
};

bool hasFamily(FcPattern* pattern, const std::string& lowerFamily)
{
    FcChar8* value = nullptr;
    for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &value) == FcResultMatch; ++n)
        if (lowered(reinterpret_cast<const char*>(value)) == lowerFamily)
            return true;
    return false;
}

// Asks fontconfig for the family's face nearest to the weight and slant. With `exact`, a
// face of another family (fontconfig's own substitute) does not count.
bool matchFace(const std::string& family, bool bold, bool italic, bool exact, FaceFile& out)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    bool ok = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && (!exact || hasFamily(match, lowered(family)))) {
        out.path = reinterpret_cast<const char*>(file);
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcChar8* familyName = nullptr;
        out.family = FcPatternGetString(match, FC_FAMILY, 0, &familyName) == FcResultMatch
                         ? reinterpret_cast<const char*>(familyName)
                         : family;
        out.index = index;
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

bool findFace(const FontSpec& spec, FaceFile& out)
{
    bool bold = spec.weight >= 600;
    std::string lowerName = lowered(spec.face);
    std::string family = familyFor(lowerName);
    if (family.empty() && matchFace(spec.face, bold, spec.italic, true, out))
        return true;
    if (family.empty())
        family = "Liberation Sans";
    if (matchFace(family, bold, spec.italic, true, out))
        return true;
    // Without the Liberation fonts, whatever sans face fontconfig offers.
    return matchFace("sans-serif", bold, spec.italic, false, out);
}

// Process-wide FreeType and fontconfig state. Never destroyed: faces may be released by
// static destructors of other libraries after this one would have gone.
struct Library {
    FT_Library freetype = nullptr;
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<FontFace>> faces;

    Library()
    {
        FcInit();
        std::atexit(FcFini);
        if (FT_Init_FreeType(&freetype) != 0)
            freetype = nullptr;
    }
};

Library& library()
{
    static Library* instance = new Library;
    return *instance;
}

std::string cacheKey(const FontSpec& spec)
{
    return spec.face + '|' + std::to_string(spec.height) + '|' + std::to_string(spec.width) + '|' +
           (spec.weight >= 600 ? "b" : "n") + (spec.italic ? "i" : "-") + (spec.underline ? "u" : "-") +
           (spec.strikeOut ? "s" : "-");
}

// The average character width the platform's fonts were made with: the lower-case letters
// and the space weighted by their frequency in English text, per thousand. Newer faces store an
// average over all their glyphs, which is wider and would change every layout made from it.
double classicAverageWidth(FT_Face face)
{
    static constexpr std::pair<char, int> weights[] = {
        {'a', 64}, {'b', 14}, {'c', 27}, {'d', 35}, {'e', 100}, {'f', 20}, {'g', 14}, {'h', 42}, {'i', 63},
        {'j', 3},  {'k', 6},  {'l', 35}, {'m', 20}, {'n', 56},  {'o', 56}, {'p', 17}, {'q', 4},  {'r', 49},
        {'s', 56}, {'t', 71}, {'u', 31}, {'v', 10}, {'w', 18},  {'x', 3},  {'y', 18}, {'z', 2},  {' ', 166}};
    double sum = 0;
    for (auto [character, weight] : weights) {
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(character));
        FT_Fixed advance = 0;
        if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0)
            return 0;
        sum += double(advance) * weight;
    }
    return sum / 1000.0;
}

int32_t roundToInt(double v)
{
    return int32_t(std::lround(v));
}

// The platform's "MS Sans Serif" is a raster face of fixed sizes, for which the projects were
// laid out: at 96 dots per inch 8 points is a cell of 13 pixels (ascent 11, characters 5 pixels
// wide on average), 10 points a cell of 16 (ascent 13, average 7). A request takes the largest
// size that is not larger (by character height for a negative height, by cell for a positive
// one; the smallest size below them all); the stand-in face is drawn to that size's metrics.
struct RasterSize {
    int32_t em;      // character height: the cell less the internal leading
    int32_t height;  // the cell
    int32_t ascent;
    int32_t averageWidth;
};

constexpr RasterSize sansSerifSizes[] = {
    {11, 13, 11, 5}, {13, 16, 13, 7}, {16, 20, 16, 8}, {19, 24, 19, 10}, {24, 29, 23, 12}, {32, 37, 29, 16},
};

const RasterSize* rasterSizeFor(const FontSpec& spec)
{
    if (lowered(spec.face) != "ms sans serif")
        return nullptr;
    const RasterSize* chosen = &sansSerifSizes[0];
    for (const RasterSize& size : sansSerifSizes) {
        const bool fits = spec.height < 0   ? size.em <= -spec.height
                          : spec.height > 0 ? size.height <= spec.height
                                            : size.height <= defaultCellHeight;
        if (fits)
            chosen = &size;
    }
    return chosen;
}

// How far the ink of the printable ASCII glyphs reaches above and below the baseline at the
// face's current size, in whole pixels as they are rendered.
void inkExtent(FT_Face face, int32_t& above, int32_t& below)
{
    above = below = 0;
    for (FT_ULong c = 33; c < 127; ++c) {
        FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        above = std::max(above, int32_t(slot->bitmap_top));
        below = std::max(below, int32_t(slot->bitmap.rows) - int32_t(slot->bitmap_top));
    }
}

} // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    bool synthesiseBold = false;
    bool synthesiseItalic = false;

    ~Impl()
    {
        if (face) {
            std::lock_guard lock(library().mutex);
            FT_Done_Face(face);
        }
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::obtain(const FontSpec& spec)
{
    if (spec.height < -maxPixelHeight || spec.height > maxPixelHeight || spec.width < 0 || spec.width > maxPixelHeight)
        return nullptr;
    Library& lib = library();
    // Faces dropped from the cache die after the lock is released: their destructor takes it.
    std::vector<std::shared_ptr<FontFace>> evicted;
    std::lock_guard lock(lib.mutex);
    if (!lib.freetype)
        return nullptr;
    std::string key = cacheKey(spec);
    if (auto found = lib.faces.find(key); found != lib.faces.end())
        return found->second;

    FaceFile file;
    if (!findFace(spec, file))
        return nullptr;
    auto impl = std::make_unique<Impl>();
    if (FT_New_Face(lib.freetype, file.path.c_str(), file.index, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    FT_Face face = impl->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        impl->face = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Whether the face found is bold or italic is read from the face itself: fontconfig's
    // answer already claims the requested style when it means to synthesise it.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    bool boldFace = (face->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->usWeightClass >= 600);
    bool italicFace = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    impl->synthesiseBold = spec.weight >= 600 && !boldFace;
    impl->synthesiseItalic = spec.italic && !italicFace;

    // Sizes follow the platform's rule: a negative height is the em, a positive one the cell
    // (the face's Windows ascent plus descent).
    const double units = face->units_per_EM;
    double ascentUnits = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
    double descentUnits = os2 && os2->usWinAscent ? os2->usWinDescent : -face->descender;
    if (ascentUnits + descentUnits <= 0) {
        ascentUnits = units * 0.8;
        descentUnits = units * 0.2;
    }
    const RasterSize* raster = rasterSizeFor(spec);
    int32_t cell = raster ? raster->height : spec.height > 0 ? spec.height : (spec.height == 0 ? defaultCellHeight : 0);
    double emY = raster ? raster->em : spec.height < 0 ? -spec.height : cell * units / (ascentUnits + descentUnits);
    double averageUnits = classicAverageWidth(face);
    if (averageUnits <= 0)
        averageUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units / 2;
    const int32_t averageWidth = spec.width > 0 ? spec.width : raster ? raster->averageWidth : 0;
    double emX = averageWidth > 0 ? averageWidth * units / averageUnits : emY;
    emY = std::max(emY, 1.0);
    emX = std::max(emX, 1.0);
    auto setSize = [&] {
        return FT_Set_Char_Size(face, FT_F26Dot6(std::lround(emX * 64)), FT_F26Dot6(std::lround(emY * 64)), 72, 72) == 0;
    };
    bool sized = setSize();
    // The stand-in of a raster size is drawn as large as its ink stays inside that size's cell.
    while (sized && raster && emY > 1.0) {
        int32_t above = 0, below = 0;
        inkExtent(face, above, below);
        if (above <= raster->ascent && below <= raster->height - raster->ascent)
            break;
        emY = std::max(emY - 0.25, 1.0);
        sized = setSize();
    }
    if (!sized) {
        FT_Done_Face(face);
        impl->face = nullptr;
        return nullptr;
    }

    std::shared_ptr<FontFace> result(new FontFace(std::move(impl)));
    result->m_spec = spec;
    result->m_family = file.family;
    TextMetrics& m = result->m_metrics;
    const double scaleY = emY / units, scaleX = emX / units;
    m.ascent = raster ? raster->ascent : roundToInt(ascentUnits * scaleY);
    m.descent = cell > 0 ? std::max(cell - m.ascent, 0) : roundToInt(descentUnits * scaleY);
    m.height = m.ascent + m.descent;
    m.internalLeading = raster ? raster->height - raster->em : std::max(m.height - roundToInt(emY), 0);
    double lineGap = os2 && !raster ? double(os2->sTypoLineGap) : 0.0;
    m.externalLeading = std::max(roundToInt(lineGap * scaleY), 0);
    m.averageCharWidth = averageWidth > 0 ? averageWidth : std::max(roundToInt(averageUnits * scaleX), 1);
    m.maxCharWidth = std::max(roundToInt(face->max_advance_width * scaleX), 1) + (result->m_impl->synthesiseBold ? 1 : 0);
    m.weight = spec.weight >= 600 ? 700 : 400;

    result->m_underlineThickness = std::max(roundToInt(face->underline_thickness * scaleY), 1);
    result->m_underlineTop = std::clamp(roundToInt(-face->underline_position * scaleY), 1, std::max(m.descent - 1, 1));
    double strikeUnits = os2 && os2->yStrikeoutPosition > 0 ? os2->yStrikeoutPosition : ascentUnits * 0.3;
    double strikeSize = os2 && os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : face->underline_thickness;
    result->m_strikeOutThickness = std::max(roundToInt(strikeSize * scaleY), 1);
    result->m_strikeOutTop = -roundToInt(strikeUnits * scaleY);

    if (lib.faces.size() >= maxCachedFaces) {
        for (auto it = lib.faces.begin(); it != lib.faces.end();) {
            if (it->second.use_count() == 1) {
                evicted.push_back(std::move(it->second));
                it = lib.faces.erase(it);
            } else {
                ++it;
            }
        }
    }
    lib.faces.emplace(key, result);
    return result;
}

const FontFace::Glyph& FontFace::glyph(uint8_t character)
{
    const Glyph* cached = m_glyphs[character].load(std::memory_order_acquire);
    return cached ? *cached : *render(character);
}

int32_t FontFace::textWidth(std::string_view text)
{
    int64_t width = 0;
    for (char c : text)
        width += advance(uint8_t(c));
    return int32_t(std::min<int64_t>(width, INT32_MAX));
}

const FontFace::Glyph* FontFace::render(uint8_t character)
{
    std::lock_guard lock(m_renderMutex);
    if (const Glyph* cached = m_glyphs[character].load(std::memory_order_acquire))
        return cached;
    auto glyph = std::make_unique<Glyph>();
    FT_Face face = m_impl->face;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codePointFromAnsi(char(character))));
    FT_Int32 flags = FT_LOAD_TARGET_MONO;
    if (m_impl->synthesiseBold || m_impl->synthesiseItalic)
        flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, flags) == 0) {
        FT_GlyphSlot slot = face->glyph;
        glyph->advance = int32_t((slot->advance.x + 32) >> 6);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (m_impl->synthesiseBold) {
                FT_Outline_EmboldenXY(&slot->outline, 64, 0);
                glyph->advance += 1;
            }
            if (m_impl->synthesiseItalic) {
                FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // x += 0.21 y
                FT_Outline_Transform(&slot->outline, &shear);
            }
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
            const FT_Bitmap& bitmap = slot->bitmap;
            glyph->left = slot->bitmap_left;
            glyph->top = slot->bitmap_top;
            glyph->width = int32_t(bitmap.width);
            glyph->height = int32_t(bitmap.rows);
            glyph->coverage.assign(size_t(glyph->width) * size_t(glyph->height), 0);
            for (int32_t y = 0; y < glyph->height; ++y) {
                const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
                for (int32_t x = 0; x < glyph->width; ++x) {
                    bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
                    glyph->coverage[size_t(y) * size_t(glyph->width) + size_t(x)] = ink ? 1 : 0;
                }
            }
        }
    }
    const Glyph* result = glyph.get();
    m_glyphStore.push_back(std::move(glyph));
    m_glyphs[character].store(result, std::memory_order_release);
    return result;
}

} // namespace plat
