#include "core/ProjectData.h"

namespace vn {

void ProjectData::notifyChanged()
{
    if (!owner)
        return;
    Ref<IProView> view = owner->getView();
    view->setModified();   // an empty view raises ConcreteUndefinedExcep
}

std::optional<ProjectData::ValueRange> ProjectData::rangeOf(std::string_view) const { return std::nullopt; }

} // namespace vn
