// The widget style options as tokens, styles and widgets hold them: five small families behind
// their interfaces, each option a persistent object of its own class.
//   IBorderStyle  draws the frame of a widget and tells the room it leaves inside
//   IPositioner   places an item of some extent in a space (labels use one per axis)
//   IWidgetLook   the five shades of a three-dimensional edge
//   IPicMapping   draws a picture into an area (backgrounds use it)
//   IPlacement    names one side of a box: 0 top, 1 bottom, 2 left, 3 right
// The option classes and the builders of the four named families' choice lists belong to the
// style layer (components/styles), which defines the functions declared at the end.
#pragma once

#include "core/Col24.h"
#include "core/Named.h"
#include "core/Reference.h"
#include "core/ValueTypes.h"
#include "platform/draw/Geometry.h"

#include <cstdint>

namespace plat {
class DeviceContext;
}

namespace vn {

class Picture24;

class IWidgetLook : public virtual Obj {
public:
    // The five shades, in this order of arguments.
    virtual void getColors(Col24& face, Col24& darkShadow, Col24& shadow, Col24& light, Col24& highlight) = 0;
};

class IBorderStyle : public virtual INamed {
public:
    // The part of the outer rectangle that lies inside the frame.
    virtual void getInnerRect(const plat::Rect& outer, plat::Rect& inner) = 0;
    // Draws the frame into the rectangle with the look's shades; a style that needs shades
    // raises ConcreteUndefinedExcep for an empty look before it draws anything.
    virtual void draw(const plat::Rect& rect, Ref<IWidgetLook> look, plat::DeviceContext& dc) = 0;
};

class IPositioner : public virtual INamed {
public:
    // Where, from the start of a space of that extent, an item of that size goes.
    virtual int32_t getOffset(int32_t space, int32_t size) = 0;
};

class IPicMapping : public virtual INamed {
public:
    // Draws the whole picture, at its own size, into the area; nothing is clipped to it.
    virtual void drawPicture(const PosDims& area, Picture24* picture, plat::DeviceContext& dc) = 0;
};

class IPlacement : public virtual INamed {
public:
    virtual int32_t getSide() = 0;
};

// New lists of new standard choices, in list order (no list is cached).
Ref<NamedSeq> makeBorderStyleSeq();   // "None", "Frame" (margins 1, black), "DlgModalFrame", "ClientEdge"
Ref<NamedSeq> makePositionerSeq();    // "Min", "Center", "Max"
Ref<NamedSeq> makePicMappingSeq();    // "Simple", "Centered", "Tiled"
Ref<NamedSeq> makePlacementSeq();     // "Top", "Bottom", "Left", "Right"

// A new look of the system's current 3D colours.
Ref<IWidgetLook> makeSystemWidgetLook();

} // namespace vn
