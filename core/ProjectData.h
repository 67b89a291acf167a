// ProjectData: the base of a processor's stored state (written and read with the control's
// stored data). Only its atomic attributes are written; its owner is a weak reference that
// the view sets when it takes or loads the data.
#pragma once

#include "core/IProcessor.h"
#include "core/Links.h"
#include "core/Type.h"

#include <optional>
#include <string_view>

namespace vn {

class ProjectData : public virtual Obj {
    VN_OBJ(ProjectData)
    VN_WEAK_LINK(IProcessor, owner);

    ProjectData() = default;
    bool followReferences() const override { return false; }

    void setOwner(const Ref<IProcessor>& processor) { owner = processor; }
    Ref<IProcessor> getOwner() const { return Ref<IProcessor>(owner.get()); }
    // Marks the owner's control modified: nothing without owner; ConcreteUndefinedExcep when
    // the owner has no view.
    void notifyChanged();

    // The values a number of the data may take where its processor limits them (a slider's knob
    // position, 0 to 1): it takes a value outside as the nearest bound. None for one taken whole.
    struct ValueRange {
        double low = 0.0;
        double high = 0.0;
    };
    virtual std::optional<ValueRange> rangeOf(std::string_view atom) const;
};

} // namespace vn
