#include "engine3d/TovColor.h"

#include "engine3d/EngineContext.h"
#include "engine3d/Universe.h"

namespace vn::e3d {

TovColor::TovColor(UniNodeList* ownerList, const TovColor* source) : UniNode(ownerList)
{
    if (source) {
        red = source->red;
        green = source->green;
        blue = source->blue;
    }
}

void TovColor::setColor(const Vect3& rgb)
{
    red = rgb.x;
    green = rgb.y;
    blue = rgb.z;
    notify();
}

void TovColor::refresh(int stampValue)
{
    if (Universe* u = universe())
        u->notifyColorUsers(this, stampValue);
}

bool TovColor::isInUse()
{
    Universe* u = universe();
    return u && u->isColorUsed(this);
}

void TovColor::replaceBy(UniNode* other)
{
    if (Universe* u = universe())
        u->replaceColor(this, dynamic_cast<TovColor*>(other));
}

TovColor* TovColor::copyInto(Universe& target)
{
    if (TovColor* same = target.findColor(getName()))
        return same;
    TovColor* copy = target.newColor(getName(), this);
    if (copy)
        copy->notify();
    return copy;
}

} // namespace vn::e3d
