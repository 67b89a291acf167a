// VandroUI: the manager's user-interface state: the design-mode flag and the dragged label.
// It is the one client of every work screen's layers.
#pragma once

#include "core/Named.h"
#include "core/WorkScreen.h"

namespace vn {

class VandroUI : public virtual Obj, public ILayersManClient {
    VN_OBJ(VandroUI)
    VN_LINK(NamedObj, draggedLabel);

    VandroUI() = default;

    bool isDesignMode() const { return m_designMode; }
    void setDesignMode(bool on) { m_designMode = on; }

    Ref<NamedObj> getDraggedLabel() const { return Ref<NamedObj>(draggedLabel.get()); }
    // Stores it when different, then every label is redrawn.
    void setDraggedLabel(const Ref<NamedObj>& label);
    void clearDraggedLabel();

    // Layers change counter + 1; never fails.
    void onLayersChanged() override;

private:
    bool m_designMode = true;
};

} // namespace vn
