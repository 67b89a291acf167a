#include "tokens/OptionTokens.h"

namespace vn {

namespace {

template <class Option>
Str nameOf(Option* option)
{
    return option ? option->getName() : Str();
}

// The choice of that name in a new list, as the family's interface; empty when none.
template <class Option>
Ref<Option> choiceNamed(const Ref<NamedSeq>& choices, const Str& name)
{
    return choices ? refCast<Option>(choices->find(name)) : Ref<Option>();
}

template <class Option>
Ref<Option> choiceOrFallback(const Ref<NamedSeq>& choices, const Str& name, const char* fallback)
{
    Ref<Option> found = choiceNamed<Option>(choices, name);
    return found ? found : choiceNamed<Option>(choices, Str(fallback));
}

} // namespace

Str BorderStyleTk::getText() const { return nameOf(borderStyle.get()); }

BorderStyleVarTk::BorderStyleVarTk(const Str& name)
{
    borderStyle = choiceOrFallback<IBorderStyle>(makeBorderStyleSeq(), name, "Frame");
}

bool BorderStyleVarTk::setText(const Str& text)
{
    Ref<IBorderStyle> found = choiceNamed<IBorderStyle>(getChoices(), text);
    if (!found)
        return false;
    borderStyle = found;
    return true;
}

Ref<INamed> BorderStyleVarTk::getCurrent() { return Ref<INamed>(borderStyle.get()); }

void BorderStyleVarTk::setCurrent(Ref<INamed> choice)
{
    if (Ref<IBorderStyle> style = refCast<IBorderStyle>(choice))
        borderStyle = style;
}

Str PositionerTk::getText() const { return nameOf(positioner.get()); }

PositionerVarTk::PositionerVarTk(const Str& name)
{
    positioner = choiceOrFallback<IPositioner>(makePositionerSeq(), name, "Center");
}

bool PositionerVarTk::setText(const Str& text)
{
    Ref<IPositioner> found = choiceNamed<IPositioner>(getChoices(), text);
    if (!found)
        return false;
    positioner = found;
    return true;
}

Ref<INamed> PositionerVarTk::getCurrent() { return Ref<INamed>(positioner.get()); }

void PositionerVarTk::setCurrent(Ref<INamed> choice)
{
    if (Ref<IPositioner> found = refCast<IPositioner>(choice))
        positioner = found;
}

Str PlacementTk::getText() const { return nameOf(placement.get()); }

PlacementVarTk::PlacementVarTk(const Str& name)
{
    placement = choiceOrFallback<IPlacement>(makePlacementSeq(), name, "Top");
}

bool PlacementVarTk::setText(const Str& text)
{
    Ref<IPlacement> found = choiceNamed<IPlacement>(getChoices(), text);
    if (!found)
        return false;
    placement = found;
    return true;
}

Ref<INamed> PlacementVarTk::getCurrent() { return Ref<INamed>(placement.get()); }

void PlacementVarTk::setCurrent(Ref<INamed> choice)
{
    if (Ref<IPlacement> found = refCast<IPlacement>(choice))
        placement = found;
}

Str PicMappingTk::getText() const { return nameOf(mapping.get()); }

PicMappingVarTk::PicMappingVarTk(const Str& name)
{
    mapping = choiceOrFallback<IPicMapping>(makePicMappingSeq(), name, "Simple");
}

bool PicMappingVarTk::setText(const Str& text)
{
    Ref<IPicMapping> found = choiceNamed<IPicMapping>(getChoices(), text);
    if (!found)
        return false;
    mapping = found;
    return true;
}

Ref<INamed> PicMappingVarTk::getCurrent() { return Ref<INamed>(mapping.get()); }

void PicMappingVarTk::setCurrent(Ref<INamed> choice)
{
    if (Ref<IPicMapping> found = refCast<IPicMapping>(choice))
        mapping = found;
}

WidgetLookDefaultTk::WidgetLookDefaultTk() { look = makeSystemWidgetLook(); }

} // namespace vn
