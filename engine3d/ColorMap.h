// Colour maps turn a scalar in [0, 1] (a solid texture's value) into a colour: an ordered list
// of strips, each blending from one colour to another over its interval with a smooth step.
// A strip without a colour takes the main colour: the colour of the surface being shaded when
// the renderer gives one, else the map's MainColor (never none: the universe's default colour
// stands in). The bound setters keep the strips tiling their interval: moving a bound moves the
// neighbour's, and a removed strip's neighbours meet in its middle.
#pragma once

#include "engine3d/UniNode.h"

#include <cstdio>

namespace vn::e3d {

class ColorMap;
class TovColor;

class ColorStrip : public Node {
public:
    // Values stored as given.
    ColorStrip(ColorMap* map, float lowBound, float highBound, TovColor* from, TovColor* to);
    // While still linked: the neighbours close the gap; then the map is notified.
    ~ColorStrip() override;

    // Clamped to [0, 1]; false when unchanged. setLow notifies the map.
    bool setLow(float x);
    bool setHigh(float x);
    ColorStrip* clone(ColorMap* map) const;
    bool usesColour(const TovColor* color) const { return fromColour == color || toColour == color; }
    void replaceColour(TovColor* old, TovColor* replacement);
    void copyColoursInto(Universe& target);
    void markUsed() override;
    // "      [ %g ; %g ] %s => %s\n", a missing colour as "MainColor".
    void write(std::FILE* file) const;

    ColorMap* owner;
    float low;
    float high;
    float inverseWidth = 0;
    TovColor* fromColour;
    TovColor* toColour;

private:
    void updateWidth();
    ColorStrip* previousStrip() const;
    ColorStrip* nextStrip() const;
};

class ColorMap : public UniNode {
public:
    explicit ColorMap(UniNodeList* owner);
    ColorMap(UniNodeList* owner, const ColorMap& source);
    ~ColorMap() override;

    // None means the universe's default colour.
    void setMainColor(TovColor* color);
    void addStrip(ColorStrip* strip);
    bool usesColour(const TovColor* color) const;
    void replaceColour(TovColor* old, TovColor* replacement);
    // The colour of each value (16-byte aligned arrays padded to four): the first of the first
    // 16 strips whose interval holds it; a value that no strip holds gets the main colour.
    void evaluate(const float* values, const TovColor* mainColour, float* red, float* green, float* blue, int count) const;
    void writeEntries(std::FILE* file) const;

    void refresh(int stamp) override;
    bool isInUse() override;
    void replaceBy(UniNode* other) override;
    ColorMap* copyInto(Universe& target) override;
    void markUsed() override;

    TovColor* mainColor = nullptr;
    NodeList strips;
};

} // namespace vn::e3d
