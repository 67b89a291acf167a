#include "core/VandroUI.h"

#include "core/Exceptions.h"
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

void VandroUI::onLayersChanged()
{
    Vandrel* manager = getVandrel();
    manager->bumpLayersChangeCount();
    try {
        manager->updateHoverAtCursor();
    } catch (const Exception&) {
        // Never fails: a work screen that cannot update its hover help now does it next pass.
    }
}

} // namespace vn
