// What the tokens need of the widget style options: the option interfaces and the lists of
// standard choices from which the enumerated tokens pick. The options themselves (drawing,
// offsets, sides) belong to the style layer, which installs its list builders with
// setChoiceListBuilder; until then each list holds plain named choices of the standard names.
#pragma once

#include "core/Atom.h"
#include "core/Col24.h"
#include "core/Named.h"

namespace vn {

class IBorderStyle : public virtual INamed {};
class IPositioner : public virtual INamed {};
class IPicMapping : public virtual INamed {};
class IPlacement : public virtual INamed {};
class IWidgetLook : public virtual Obj {};

enum class OptionFamily { borderStyle, positioner, picMapping, placement };

using ChoiceListBuilder = Ref<NamedSeq> (*)();
// Installs the builder of a family's choices (null brings back the plain named choices).
void setChoiceListBuilder(OptionFamily family, ChoiceListBuilder builder);

// New lists of the standard choices, in list order.
Ref<NamedSeq> makeBorderStyleSeq();   // "None", "Frame", "DlgModalFrame", "ClientEdge"
Ref<NamedSeq> makePositionerSeq();    // "Min", "Center", "Max"
Ref<NamedSeq> makePicMappingSeq();    // "Simple", "Centered", "Tiled"
Ref<NamedSeq> makePlacementSeq();     // "Top", "Bottom", "Left", "Right"

// A plain named choice of every family, standing in for the options until the style layer
// installs its builders.
class NamedChoice : public IBorderStyle, public IPositioner, public IPicMapping, public IPlacement {
    VN_OBJ(NamedChoice)
    VN_ATOM(Str, name);
    NamedChoice() = default;
    explicit NamedChoice(const Str& text) : name(text) {}
    Str getName() const override { return name.get(); }
};

// A plain widget look with a face colour.
class PlainWidgetLook : public IWidgetLook {
    VN_OBJ(PlainWidgetLook)
    VN_ATOM(Col24, base3DColor, Col24(192, 192, 192));
    PlainWidgetLook() = default;
};

} // namespace vn
