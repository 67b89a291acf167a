// What a processor view needs of its label views (title, input and output columns drawn over
// its control in edit mode). The label views themselves are made by whoever installs a maker;
// without one a view has none.
#pragma once

#include "core/Reference.h"
#include "core/ValueTypes.h"
#include "platform/draw/Geometry.h"

#include <functional>

namespace vn {

class Port;
class ProcessorView;

class ILabelsView : public virtual Obj {
public:
    virtual Dims getSize() = 0;
    // Lays itself out inside the control.
    virtual void layout() {}
    virtual void show(bool visible) {}
    // Clears its up-to-date flag; it repaints at its next update.
    virtual void invalidate() {}
    // Tracks the cursor (screen coordinates).
    virtual void update(plat::Point cursor) {}
    // Drops an open property editor without applying it.
    virtual void closeEditor() {}
    // Screen point of the port's label: its right edge when rightEdge, else its left edge;
    // (0, 0) for a port without label.
    virtual plat::Point labelAnchor(const Port* port, bool rightEdge) = 0;
};

enum class LabelsKind { Title, Inputs, Outputs };

// Makes one label view of a view; empty for none.
using LabelsViewMaker = std::function<Ref<ILabelsView>(ProcessorView& view, LabelsKind kind)>;
void setLabelsViewMaker(LabelsViewMaker maker);
const LabelsViewMaker& labelsViewMaker();

} // namespace vn
