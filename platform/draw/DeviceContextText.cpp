// Text measuring and drawing of DeviceContext: one-line output and the formatted drawText.
#include "platform/draw/DeviceContext.h"
#include "platform/draw/TextBreaking.h"

#include "platform/draw/FontFace.h"
#include "platform/draw/RasterOps.h"

#include <algorithm>

namespace plat {

struct DeviceContext::TextLine {
    std::string text;
    int32_t underline = -1; // index of the character a '&' prefix marks, or -1
    int32_t width = 0;
};

namespace {

// Calls paint(part) for every piece of `box` inside the clip.
template<typename Paint>
void forEachClipped(const Region& clip, const Rect& box, Paint paint)
{
    if (box.isEmpty())
        return;
    for (const Rect& clipRect : clip.rects()) {
        if (clipRect.top >= box.bottom)
            break;
        Rect part = box.intersect(clipRect);
        if (!part.isEmpty())
            paint(part);
    }
}


void fillThrough(Surface& surface, const Region& clip, const Rect& box, Pixel color)
{
    forEachClipped(clip, box, [&](const Rect& part) {
        for (int32_t y = part.top; y < part.bottom; ++y)
            std::fill(surface.row(y) + part.left, surface.row(y) + part.right, color);
    });
}

// Splits at CR LF, CR or LF.
std::vector<std::string_view> paragraphsOf(std::string_view text)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        out.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

// Drops '&' prefixes: "&&" stands for one '&', "&x" marks x for underlining (the last mark
// counts), a lone '&' at the end disappears.
std::string withoutPrefixes(std::string_view text, int32_t& underline)
{
    std::string out;
    underline = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            break;
        if (text[i + 1] != '&')
            underline = int32_t(out.size());
        out += text[++i];
    }
    return out;
}

} // namespace

TextMetrics DeviceContext::textMetrics() const
{
    return m_state.font.metrics();
}

Size DeviceContext::textExtent(std::string_view text) const
{
    FontFace* face = m_state.font.face();
    if (!face)
        return {};
    return {face->textWidth(text), face->metrics().height};
}

void DeviceContext::textOut(int32_t x, int32_t y, std::string_view text)
{
    drawTextLine(int64_t(x) + m_origin.x, int64_t(y) + m_origin.y, text, -1, m_clip);
}

void DeviceContext::drawTextLine(int64_t x, int64_t y, std::string_view text, int32_t underlineIndex, const Region& clip)
{
    FontFace* face = m_state.font.face();
    if (!face || clip.isEmpty())
        return;
    const TextMetrics& metrics = face->metrics();
    const Rect bounds = clip.bounds();
    const int64_t width = face->textWidth(text);
    if (y >= bounds.bottom || y + metrics.height <= bounds.top || x >= bounds.right || x + width + metrics.maxCharWidth <= bounds.left)
        return;
    Surface& surface = *m_surface;
    if (m_state.backgroundMode == BackgroundMode::Opaque)
        fillThrough(surface, clip, clampedRect(x, y, x + width, y + metrics.height), colorToPixel(m_state.backgroundColor));

    const Pixel ink = colorToPixel(m_state.textColor);
    const int64_t baseline = y + metrics.ascent;
    int64_t penX = x;
    int64_t underlineLeft = 0, underlineRight = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const FontFace::Glyph& glyph = face->glyph(uint8_t(text[i]));
        if (int32_t(i) == underlineIndex) {
            underlineLeft = penX;
            underlineRight = penX + glyph.advance;
        }
        const int64_t left = penX + glyph.left, top = baseline - glyph.top;
        penX += glyph.advance;
        if (glyph.width == 0 || left >= bounds.right || left + glyph.width <= bounds.left)
            continue;
        forEachClipped(clip, clampedRect(left, top, left + glyph.width, top + glyph.height), [&](const Rect& part) {
            for (int32_t py = part.top; py < part.bottom; ++py) {
                const uint8_t* coverage = glyph.coverage.data() + size_t(py - top) * size_t(glyph.width);
                Pixel* row = surface.row(py);
                for (int32_t px = part.left; px < part.right; ++px)
                    if (coverage[px - left])
                        row[px] = ink;
            }
        });
    }
    const FontSpec& spec = face->spec();
    if (spec.underline)
        fillThrough(surface, clip,
                    clampedRect(x, baseline + face->underlineTop(), x + width, baseline + face->underlineTop() + face->underlineThickness()),
                    ink);
    if (spec.strikeOut)
        fillThrough(surface, clip,
                    clampedRect(x, baseline + face->strikeOutTop(), x + width, baseline + face->strikeOutTop() + face->strikeOutThickness()),
                    ink);
    if (underlineRight > underlineLeft)
        fillThrough(surface, clip,
                    clampedRect(underlineLeft, baseline + face->underlineTop(), underlineRight,
                          baseline + face->underlineTop() + face->underlineThickness()),
                    ink);
}

std::vector<DeviceContext::TextLine> DeviceContext::layoutText(std::string_view text, int32_t width, uint32_t format) const
{
    using namespace textFormat;
    FontFace* face = m_state.font.face();
    std::vector<TextLine> lines;
    std::vector<std::string_view> paragraphs;
    if (format & singleLine)
        paragraphs.push_back(text);
    else
        paragraphs = paragraphsOf(text);

    for (std::string_view paragraph : paragraphs) {
        TextLine whole;
        if (format & noPrefix)
            whole.text = std::string(paragraph);
        else
            whole.text = withoutPrefixes(paragraph, whole.underline);
        if (format & expandTabs) {
            // Tab stops every eight average characters, filled with spaces.
            const int32_t stop = std::max(8 * face->metrics().averageCharWidth, 1);
            const int32_t space = std::max(face->advance(' '), 1);
            std::string expanded;
            int32_t x = 0, underline = -1;
            for (size_t i = 0; i < whole.text.size(); ++i) {
                if (int32_t(i) == whole.underline)
                    underline = int32_t(expanded.size());
                if (whole.text[i] != '\t') {
                    expanded += whole.text[i];
                    x += face->advance(uint8_t(whole.text[i]));
                    continue;
                }
                int32_t next = (x / stop + 1) * stop;
                do {
                    expanded += ' ';
                    x += space;
                } while (x < next && expanded.size() < 65536);
            }
            whole.text = std::move(expanded);
            whole.underline = underline;
        }
        if (!(format & wordBreak) || (format & singleLine)) {
            whole.width = face->textWidth(whole.text);
            lines.push_back(std::move(whole));
            continue;
        }
        // Greedy breaking at spaces; a word wider than the rectangle stands alone on its line,
        // or is broken where the width ends (editControl).
        const std::string& s = whole.text;
        size_t start = 0;
        while (true) {
            size_t end = start, lastBreak = std::string::npos;
            int64_t lineWidth = 0;
            while (end < s.size()) {
                if (s[end] == ' ' && end > start && s[end - 1] != ' ')
                    lastBreak = end;
                lineWidth += face->advance(uint8_t(s[end]));
                if (lineWidth > width && s[end] != ' ') {
                    if (lastBreak != std::string::npos)
                        break;
                    if ((format & editControl) && end > start) {
                        lastBreak = end;
                        break;
                    }
                }
                ++end;
            }
            size_t lineEnd = end < s.size() ? lastBreak : s.size();
            TextLine line;
            line.text = s.substr(start, lineEnd - start);
            if (whole.underline >= int32_t(start) && whole.underline < int32_t(lineEnd))
                line.underline = whole.underline - int32_t(start);
            while (end < s.size() && !line.text.empty() && line.text.back() == ' ')
                line.text.pop_back();
            line.width = face->textWidth(line.text);
            lines.push_back(std::move(line));
            if (end >= s.size())
                break;
            start = lineEnd;
            while (start < s.size() && s[start] == ' ')
                ++start;
            if (start >= s.size())
                break;
        }
    }
    return lines;
}

int32_t DeviceContext::drawText(std::string_view text, Rect& rect, uint32_t format)
{
    using namespace textFormat;
    FontFace* face = m_state.font.face();
    if (!face || text.empty())
        return 0;
    const int32_t lineHeight = face->metrics().height;
    const int64_t rectWidth = int64_t(rect.right) - rect.left, rectHeight = int64_t(rect.bottom) - rect.top;
    std::vector<TextLine> lines = layoutText(text, int32_t(std::clamp<int64_t>(rectWidth, 0, INT32_MAX)), format);
    const int64_t total = int64_t(lines.size()) * lineHeight;
    const int32_t totalHeight = int32_t(std::min<int64_t>(total, int64_t(1) << 29));

    if (format & calculateRect) {
        int32_t widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, line.width);
        rect.right = int32_t(std::clamp<int64_t>(int64_t(rect.left) + widest, INT32_MIN, INT32_MAX));
        rect.bottom = int32_t(std::clamp<int64_t>(int64_t(rect.top) + totalHeight, INT32_MIN, INT32_MAX));
        return totalHeight;
    }

    int64_t y = rect.top;
    if (format & singleLine) {
        if (format & verticalCenter)
            y = rect.top + (rectHeight - lineHeight) / 2;
        else if (format & bottom)
            y = int64_t(rect.bottom) - lineHeight;
    }
    const int64_t firstTop = y;
    Region clip = (format & noClip) ? m_clip : Region::combine(m_clip, Region(toSurface(rect)), RegionOp::Intersect);
    for (const TextLine& line : lines) {
        int64_t x = rect.left;
        if (format & center)
            x = rect.left + (rectWidth - line.width) / 2;
        else if (format & right)
            x = int64_t(rect.right) - line.width;
        drawTextLine(x + m_origin.x, y + m_origin.y, line.text, line.underline, clip);
        y += lineHeight;
    }
    if ((format & singleLine) && (format & (verticalCenter | bottom)))
        return int32_t(std::clamp<int64_t>(firstTop - rect.top + totalHeight, INT32_MIN, INT32_MAX));
    return totalHeight;
}

} // namespace plat
