// RegionsEdit: draws named polygon regions over a colour picture with the mouse. The picture
// is shown zoomed twice and lightened halfway to white; the regions of the list being edited
// are drawn over it at twice their coordinates, the current region red and the others black.
// Every left press at pane pixel (x, y) appends the point (x / 2, y / 2) to the current region
// (y counting down from the shown picture's top edge). The editor works on one ConcreteRegions
// in place and emits a RegionsTk on "val" that refers to that very list after every change, so
// holders of an earlier token see later edits; only "clear" and "setVal" change the list
// object. Nothing is stored with the project.
#pragma once

#include "components/widgets/gauges/Icons.h"
#include "tokens/BasicTokens.h"
#include "tokens/PictureTokens.h"
#include "tokens/RegionsTokens.h"
#include "ui/Regions.h"

namespace vn {

class RegionsEdit : public ColPicDisplay {
    VN_OBJ(RegionsEdit)
    VN_DATA_INPUT(picture);
    VN_DATA_INPUT(name);
    VN_EV_INPUT(clear);
    VN_EV_INPUT(newRegion);
    VN_EV_INPUT(prevRegion);
    VN_EV_INPUT(nextRegion);
    VN_EV_INPUT(setVal);
    VN_DATA_OUTPUT(val);
    VN_LINK(Regions, curRegions);
    VN_LINK(PolyRegion, curRg);

public:
    static constexpr int16_t kZoom = 2;

    RegionsEdit();

    void onPicture(Ref<ColorPicToken> token);
    // Names the current region; without one the name is still kept for the next region.
    void onName(Ref<TextToken> token);
    void onClear();
    void onNewRegion();
    void onPrevRegion() { stepRegion(-1); }
    void onNextRegion() { stepRegion(+1); }
    // The token's list itself becomes the edited one, its first region the current one.
    void onSetVal(Ref<RegionsToken> token);
    void onMouseDown(MousePoint point) override;

    // The picture, then the regions; without a list only the picture (painting never raises).
    void redraw() override;
    Str currentName() const { return m_name; }

private:
    // The list being edited; raises ConcreteUndefinedExcep when there is none.
    ConcreteRegions& list();
    // A new region named with the current name, appended and made current.
    void appendRegion();
    void stepRegion(int step);
    // Redraws; raises after drawing the picture when there is no list.
    void redrawChecked();
    void sendVal();

    Str m_name;
};

} // namespace vn
