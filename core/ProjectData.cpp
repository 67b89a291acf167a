#include "core/ProjectData.h"

namespace vn {

void ProjectData::notifyChanged()
{
    if (!owner)
        return;
    Ref<IProView> view = owner->getView();
    view->setModified();   // an empty view raises ConcreteUndefinedExcep
}

} // namespace vn
