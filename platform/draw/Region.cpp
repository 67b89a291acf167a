#include "platform/draw/Region.h"

#include <algorithm>

namespace plat {

namespace {

struct Span {
    int32_t left;
    int32_t right;
    friend bool operator==(const Span&, const Span&) = default;
};

struct Band {
    int32_t top;
    int32_t bottom;
    std::vector<Span> spans;
};

// Walks the bands of a canonical rectangle list from top to bottom.
class BandCursor {
public:
    explicit BandCursor(const std::vector<Rect>& rects) : m_rects(rects) {}

    // The spans covering row y; rows must be asked in increasing order.
    void spansAt(int32_t y, std::vector<Span>& out)
    {
        out.clear();
        while (m_index < m_rects.size() && m_rects[m_index].bottom <= y)
            ++m_index;
        for (size_t i = m_index; i < m_rects.size() && m_rects[i].top <= y; ++i)
            if (m_rects[i].bottom > y)
                out.push_back({m_rects[i].left, m_rects[i].right});
    }

private:
    const std::vector<Rect>& m_rects;
    size_t m_index = 0;
};

std::vector<Rect> rectsOfBands(const std::vector<Band>& bands)
{
    std::vector<Rect> rects;
    for (const Band& band : bands)
        for (const Span& s : band.spans)
            rects.push_back({s.left, band.top, s.right, band.bottom});
    return rects;
}

bool keep(bool inA, bool inB, RegionOp op)
{
    switch (op) {
    case RegionOp::Intersect: return inA && inB;
    case RegionOp::Unite: return inA || inB;
    case RegionOp::Xor: return inA != inB;
    case RegionOp::Subtract: return inA && !inB;
    case RegionOp::Copy: return inA;
    }
    return false;
}

// Combines two sorted, disjoint span lists of one row into a sorted list of spans that neither
// touch nor overlap.
void combineSpans(const std::vector<Span>& a, const std::vector<Span>& b, RegionOp op, std::vector<Span>& out)
{
    out.clear();
    std::vector<int32_t> xs;
    xs.reserve((a.size() + b.size()) * 2);
    for (const Span& s : a) {
        xs.push_back(s.left);
        xs.push_back(s.right);
    }
    for (const Span& s : b) {
        xs.push_back(s.left);
        xs.push_back(s.right);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        int32_t x0 = xs[i], x1 = xs[i + 1];
        while (ia < a.size() && a[ia].right <= x0)
            ++ia;
        while (ib < b.size() && b[ib].right <= x0)
            ++ib;
        bool inA = ia < a.size() && a[ia].left <= x0;
        bool inB = ib < b.size() && b[ib].left <= x0;
        if (!keep(inA, inB, op))
            continue;
        if (!out.empty() && out.back().right == x0)
            out.back().right = x1;
        else
            out.push_back({x0, x1});
    }
}

} // namespace

Region::Region(const Rect& rect)
{
    setRect(rect);
}

void Region::setRect(const Rect& rect)
{
    m_rects.clear();
    if (!rect.isEmpty())
        m_rects.push_back(rect);
}

Region Region::fromRects(std::vector<Rect> rects)
{
    std::erase_if(rects, [](const Rect& r) { return r.isEmpty(); });
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) { return a.top < b.top; });
    std::vector<int32_t> ys;
    ys.reserve(rects.size() * 2);
    for (const Rect& r : rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<Band> bands;
    std::vector<Rect> active;
    std::vector<Span> spans;
    size_t next = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int32_t y0 = ys[i], y1 = ys[i + 1];
        std::erase_if(active, [y0](const Rect& r) { return r.bottom <= y0; });
        while (next < rects.size() && rects[next].top <= y0)
            active.push_back(rects[next++]);
        spans.clear();
        for (const Rect& r : active)
            spans.push_back({r.left, r.right});
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        std::vector<Span> merged;
        for (const Span& s : spans) {
            if (!merged.empty() && s.left <= merged.back().right)
                merged.back().right = std::max(merged.back().right, s.right);
            else
                merged.push_back(s);
        }
        if (merged.empty())
            continue;
        if (!bands.empty() && bands.back().bottom == y0 && bands.back().spans == merged)
            bands.back().bottom = y1;
        else
            bands.push_back({y0, y1, std::move(merged)});
    }
    Region result;
    result.m_rects = rectsOfBands(bands);
    return result;
}

Region Region::combine(const Region& a, const Region& b, RegionOp op)
{
    if (op == RegionOp::Copy)
        return a;
    std::vector<int32_t> ys;
    ys.reserve((a.m_rects.size() + b.m_rects.size()) * 2);
    for (const Rect& r : a.m_rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const Rect& r : b.m_rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<Band> bands;
    BandCursor cursorA(a.m_rects), cursorB(b.m_rects);
    std::vector<Span> spansA, spansB, spans;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int32_t y0 = ys[i], y1 = ys[i + 1];
        cursorA.spansAt(y0, spansA);
        cursorB.spansAt(y0, spansB);
        combineSpans(spansA, spansB, op, spans);
        if (spans.empty())
            continue;
        if (!bands.empty() && bands.back().bottom == y0 && bands.back().spans == spans)
            bands.back().bottom = y1;
        else
            bands.push_back({y0, y1, spans});
    }

    Region result;
    result.m_rects = rectsOfBands(bands);
    return result;
}

Rect Region::bounds() const
{
    Rect box;
    for (const Rect& r : m_rects)
        box = box.unite(r);
    return box;
}

bool Region::contains(Point p) const
{
    for (const Rect& r : m_rects) {
        if (r.top > p.y)
            break;
        if (r.contains(p))
            return true;
    }
    return false;
}

bool Region::intersects(const Rect& rect) const
{
    if (rect.isEmpty())
        return false;
    for (const Rect& r : m_rects) {
        if (r.top >= rect.bottom)
            break;
        if (!r.intersect(rect).isEmpty())
            return true;
    }
    return false;
}

bool Region::containsRect(const Rect& rect) const
{
    if (rect.isEmpty())
        return false;
    return combine(Region(rect), *this, RegionOp::Subtract).isEmpty();
}

void Region::offset(int32_t dx, int32_t dy)
{
    for (Rect& r : m_rects)
        r = r.offset(dx, dy);
}

Region& Region::unite(const Region& other)
{
    *this = combine(*this, other, RegionOp::Unite);
    return *this;
}

Region& Region::intersect(const Region& other)
{
    *this = combine(*this, other, RegionOp::Intersect);
    return *this;
}

Region& Region::subtract(const Region& other)
{
    *this = combine(*this, other, RegionOp::Subtract);
    return *this;
}

Region& Region::exclusiveOr(const Region& other)
{
    *this = combine(*this, other, RegionOp::Xor);
    return *this;
}

} // namespace plat
