#include "core/VandroUI.h"

#include "core/Vandrel.h"

namespace vn {

void VandroUI::setDraggedLabel(const Ref<NamedObj>& label)
{
    if (label.get() != draggedLabel.get())
        draggedLabel = label;
    getVandrel()->refreshAllLabels();
}

void VandroUI::clearDraggedLabel()
{
    draggedLabel.release();
    getVandrel()->refreshAllLabels();
}

void VandroUI::onLayersChanged() { getVandrel()->bumpLayersChangeCount(); }

} // namespace vn
