#include "engine3d/ColorMap.h"

#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/Material.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"

#include <algorithm>

namespace vn::e3d {

namespace {

constexpr int kGatheredStrips = 16;

const char* colourName(const TovColor* color) { return color && color->name ? color->getName() : "MainColor"; }

} // namespace

// ---- ColorStrip --------------------------------------------------------------------------

ColorStrip::ColorStrip(ColorMap* map, float lowBound, float highBound, TovColor* from, TovColor* to)
    : owner(map), low(lowBound), high(highBound), fromColour(from), toColour(to)
{
    updateWidth();
}

ColorStrip::~ColorStrip()
{
    if (!isLinked())
        return;   // the map is being cleared
    notifyAppModified();
    ColorStrip* previous = previousStrip();
    ColorStrip* following = nextStrip();
    if (previous && following) {
        float middle = (low + high) * 0.5f;
        previous->setHigh(middle);
        following->setLow(middle);
    } else if (previous) {
        previous->setHigh(high);
    } else if (following) {
        following->setLow(low);
    }
    owner->notify();
    unlink();
}

void ColorStrip::updateWidth() { inverseWidth = high > low ? 1 / (high - low) : high - low; }

ColorStrip* ColorStrip::previousStrip() const
{
    return prev && prev->prev ? static_cast<ColorStrip*>(prev) : nullptr;
}

ColorStrip* ColorStrip::nextStrip() const { return next && next->next ? static_cast<ColorStrip*>(next) : nullptr; }

bool ColorStrip::setHigh(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    if (x == high)
        return false;
    high = x;
    if (ColorStrip* following = nextStrip())
        following->setLow(high);
    if (low > high)
        setLow(high);
    updateWidth();
    return true;
}

bool ColorStrip::setLow(float x)
{
    x = std::clamp(x, 0.0f, 1.0f);
    if (x == low)
        return false;
    low = x;
    if (ColorStrip* previous = previousStrip())
        previous->setHigh(low);
    if (!(high >= low))
        setHigh(low);
    updateWidth();
    owner->notify();
    return true;
}

ColorStrip* ColorStrip::clone(ColorMap* map) const { return new ColorStrip(map, low, high, fromColour, toColour); }

void ColorStrip::replaceColour(TovColor* old, TovColor* replacement)
{
    notifyAppModified();
    if (fromColour == old) {
        fromColour = replacement;
        owner->notify();
    }
    if (toColour == old) {
        toColour = replacement;
        owner->notify();
    }
}

void ColorStrip::copyColoursInto(Universe& target)
{
    if (fromColour)
        fromColour = fromColour->copyInto(target);
    if (toColour)
        toColour = toColour->copyInto(target);
}

void ColorStrip::markUsed()
{
    notifyAppModified();
    if (fromColour)
        fromColour->marked = 1;
    if (toColour)
        toColour->marked = 1;
}

void ColorStrip::write(std::FILE* file) const
{
    std::fprintf(file, "      [ %s ; %s ] %s => %s\n", gText(low).c_str(), gText(high).c_str(), colourName(fromColour),
                 colourName(toColour));
}

// ---- ColorMap ----------------------------------------------------------------------------

ColorMap::ColorMap(UniNodeList* ownerList) : UniNode(ownerList) { setMainColor(nullptr); }

ColorMap::ColorMap(UniNodeList* ownerList, const ColorMap& source) : UniNode(ownerList), mainColor(source.mainColor)
{
    for (ColorStrip* strip : NodesOf<ColorStrip>(source.strips))
        strips.append(strip->clone(this));
}

ColorMap::~ColorMap() { strips.clear(); }

void ColorMap::setMainColor(TovColor* color)
{
    notifyAppModified();
    if (!color) {
        Universe* u = universe();
        color = u ? u->defaultColor : nullptr;
    }
    setAndNotify(mainColor, color);
}

void ColorMap::addStrip(ColorStrip* strip)
{
    notifyAppModified();
    strips.append(strip);
    notify();
}

bool ColorMap::usesColour(const TovColor* color) const
{
    if (mainColor == color)
        return true;
    for (ColorStrip* strip : NodesOf<ColorStrip>(strips))
        if (strip->usesColour(color))
            return true;
    return false;
}

void ColorMap::replaceColour(TovColor* old, TovColor* replacement)
{
    notifyAppModified();
    if (mainColor == old)
        setMainColor(replacement);
    for (ColorStrip* strip : NodesOf<ColorStrip>(strips))
        strip->replaceColour(old, replacement);
}

void ColorMap::evaluate(const float* values, const TovColor* mainColour, float* red, float* green, float* blue,
                        int count) const
{
    const TovColor* main = mainColour ? mainColour : mainColor;
    const float mainRgb[3] = {main ? main->red : 1, main ? main->green : 1, main ? main->blue : 1};
    struct Gathered {
        float from[3], to[3], low, high, inverseWidth;
    } gathered[kGatheredStrips];
    int n = 0;
    for (ColorStrip* strip : NodesOf<ColorStrip>(strips)) {
        if (n == kGatheredStrips)
            break;
        Gathered& g = gathered[n++];
        const TovColor* from = strip->fromColour;
        const TovColor* to = strip->toColour;
        g.from[0] = from ? from->red : mainRgb[0];
        g.from[1] = from ? from->green : mainRgb[1];
        g.from[2] = from ? from->blue : mainRgb[2];
        g.to[0] = to ? to->red : mainRgb[0];
        g.to[1] = to ? to->green : mainRgb[1];
        g.to[2] = to ? to->blue : mainRgb[2];
        g.low = strip->low;
        g.high = strip->high;
        g.inverseWidth = strip->inverseWidth;
    }
    for (int i = 0; i < (count + 3) / 4 * 4; ++i) {
        float v = values[i];
        const Gathered* entry = nullptr;
        for (int k = 0; k < n && !entry; ++k)
            if (gathered[k].low <= v && v <= gathered[k].high)
                entry = &gathered[k];
        if (!entry) {
            red[i] = mainRgb[0];
            green[i] = mainRgb[1];
            blue[i] = mainRgb[2];
            continue;
        }
        float t = (v - entry->low) * entry->inverseWidth;
        float s = t * t * (3 - 2 * t);
        red[i] = entry->from[0] + (entry->to[0] - entry->from[0]) * s;
        green[i] = entry->from[1] + (entry->to[1] - entry->from[1]) * s;
        blue[i] = entry->from[2] + (entry->to[2] - entry->from[2]) * s;
    }
}

void ColorMap::writeEntries(std::FILE* file) const
{
    for (ColorStrip* strip : NodesOf<ColorStrip>(strips))
        strip->write(file);
}

void ColorMap::refresh(int stampValue)
{
    Universe* u = universe();
    if (!u)
        return;
    for (Material* material : NodesOf<Material>(*u->materials))
        if (material->usesColorMap(this))
            material->notifyWith(stampValue);
}

bool ColorMap::isInUse()
{
    Universe* u = universe();
    if (!u)
        return false;
    for (Material* material : NodesOf<Material>(*u->materials))
        if (material->usesColorMap(this))
            return true;
    return false;
}

void ColorMap::replaceBy(UniNode* other)
{
    if (Universe* u = universe())
        u->replaceColorMap(this, dynamic_cast<ColorMap*>(other));
}

ColorMap* ColorMap::copyInto(Universe& target)
{
    if (ColorMap* same = target.findColorMap(getName()))
        return same;
    ColorMap* copy = target.newColorMap(getName(), this);
    if (!copy)
        return nullptr;
    copy->mainColor = mainColor ? mainColor->copyInto(target) : target.defaultColor;
    for (ColorStrip* strip : NodesOf<ColorStrip>(copy->strips))
        strip->copyColoursInto(target);
    copy->notify();
    return copy;
}

void ColorMap::markUsed()
{
    notifyAppModified();
    if (mainColor)
        mainColor->marked = 1;
    for (ColorStrip* strip : NodesOf<ColorStrip>(strips))
        strip->markUsed();
    marked = 1;
}

} // namespace vn::e3d
