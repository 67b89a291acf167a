// Colours of a universe: a TovColor is a named red-green-blue value (floats, 1 = full) that
// parts, colour maps, materials and the realistic lighting refer to. Its users are found by the
// universe's colour scans (Universe::isColorUsed, notifyColorUsers, replaceColor).
#pragma once

#include "core/ValueTypes.h"
#include "engine3d/UniNode.h"

namespace vn::e3d {

class TovColor : public UniNode {
public:
    // White, or the source's three values.
    TovColor(UniNodeList* owner, const TovColor* source);

    // Stores and notifies, always (no comparison).
    void setColor(const Vect3& rgb);
    Vect3 color() const { return {red, green, blue}; }

    void refresh(int stamp) override;
    bool isInUse() override;
    // Lighting, colour maps and objects take `other` (a colour, else none); materials keep
    // this one.
    void replaceBy(UniNode* other) override;
    TovColor* copyInto(Universe& target) override;

    float red = 1;
    float green = 1;
    float blue = 1;
};

} // namespace vn::e3d
