// Layout and drawing of a tab strip: the captions are laid into rows (TabsRow, TabsRowSeq),
// and a renderer draws the base line, every tab, and last the current tab magnified, or finds
// the tab under a point the same way (the tab painted last at a point is the one found there).
// The row holding the current tab is always drawn next to the strip's body edge. Layout is
// rebuilt for every paint and every hit test.
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Type.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "tokens/Sequences.h"
#include "tokens/StyleTokens.h"

#include <cstdint>
#include <optional>

namespace vn {

class TabStripWind;

class TabsRow : public virtual Obj {
    VN_OBJ(TabsRow)
    VN_ATOM(int32_t, firstTab, 0);
    VN_LINK(TextSequence, texts);
    TabsRow();
};

class TabsRowSeq : public virtual Obj {
    VN_OBJ(TabsRowSeq)
    // The row that holds the current tab and its position in that row, both 1-based.
    VN_ATOM(int32_t, curRow, 1);
    VN_ATOM(int32_t, curPos, 1);
    VN_LINKS(TabsRow, rows);
};

class TabStripRenderer : public virtual Obj {
public:
    virtual void drawBase(const plat::Rect& strip, const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style,
                          plat::DeviceContext& dc) = 0;
    virtual void drawTab(const plat::Rect& tab, const plat::Rect& strip, const Str& caption, bool enabled,
                         const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style, bool selected,
                         plat::DeviceContext& dc) = 0;
    // The area of a tab that a press hits.
    virtual plat::Rect tabArea(const plat::Rect& tab, const plat::Rect& strip, bool selected) = 0;
    // Top and bottom of the band of visited row j (1-based; the last visited is the current row).
    virtual void rowBand(const plat::Rect& strip, float rowHeight, int32_t magStep, int32_t j, bool singleRow,
                         int32_t& top, int32_t& bottom) = 0;
    virtual void magnify(plat::Rect& tab, int32_t magStep) = 0;

    // Lays the captions into rows of at most the strip's width less the two margins; a caption
    // wider than that gets a row of its own. Records the row and position of the current tab.
    void layoutRows(const plat::Rect& strip, const Ref<ITabStripStyle>& style, const plat::Font& font,
                    const Ref<TextSequence>& texts, int32_t current, plat::DeviceContext& dc, TabsRowSeq& rows);
    // Draws the strip (no point) or answers the tab under the point (-1 for none).
    int32_t render(const plat::Rect& strip, const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style,
                   const plat::Font& font, TabsRowSeq& rows, TabStripWind& window, plat::DeviceContext& dc,
                   std::optional<plat::Point> point, bool hitTest);
    // What each tab of a justified row adds to its caption's width: the free width shared out,
    // rounded to the nearest (halves up); 0 for an empty row.
    static int32_t justifyPad(TextSequence& texts, int32_t available, plat::DeviceContext& dc);
};

// Tabs standing on a body below them.
class TopTabStripRender : public TabStripRenderer {
    VN_OBJ(TopTabStripRender)
    void drawBase(const plat::Rect& strip, const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style,
                  plat::DeviceContext& dc) override;
    void drawTab(const plat::Rect& tab, const plat::Rect& strip, const Str& caption, bool enabled,
                 const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style, bool selected,
                 plat::DeviceContext& dc) override;
    plat::Rect tabArea(const plat::Rect& tab, const plat::Rect& strip, bool selected) override;
    void rowBand(const plat::Rect& strip, float rowHeight, int32_t magStep, int32_t j, bool singleRow, int32_t& top,
                 int32_t& bottom) override;
    void magnify(plat::Rect& tab, int32_t magStep) override;
};

// Tabs hanging below a body above them.
class BottomTabStripRender : public TabStripRenderer {
    VN_OBJ(BottomTabStripRender)
    void drawBase(const plat::Rect& strip, const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style,
                  plat::DeviceContext& dc) override;
    void drawTab(const plat::Rect& tab, const plat::Rect& strip, const Str& caption, bool enabled,
                 const Ref<IWidgetLook>& look, const Ref<ITabStripStyle>& style, bool selected,
                 plat::DeviceContext& dc) override;
    plat::Rect tabArea(const plat::Rect& tab, const plat::Rect& strip, bool selected) override;
    void rowBand(const plat::Rect& strip, float rowHeight, int32_t magStep, int32_t j, bool singleRow, int32_t& top,
                 int32_t& bottom) override;
    void magnify(plat::Rect& tab, int32_t magStep) override;
};

// A bottom renderer when the placement's side is the bottom, else a top one.
Ref<TabStripRenderer> makeTabStripRenderer(const Ref<IPlacement>& placement);

} // namespace vn
