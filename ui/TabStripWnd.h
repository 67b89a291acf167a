// TabStripWind: the self-drawn window of the tab-strip widgets. One or more rows of tabs with
// captions, one of them current; tabs can be disabled one by one. A press on an enabled tab
// makes it current and tells the owning processor through ITabStripController. The window never
// paints on its own: setters, selection changes and wm::paint clear upToDate, and the
// processor's refresh pass calls drawOnSurface, which draws into a copy of the screen area on
// the shared direct-drawing object's work surface and copies it back, so nothing half-drawn
// ever shows. All drawing is therefore in screen coordinates. The controller hears of a new
// current tab last, after the window's own state is set: its handling may delete the window
// (a host that changes page from there), and the window then touches nothing of itself.
#pragma once

#include "core/Col24.h"
#include "core/Reference.h"
#include "platform/draw/DeviceContext.h"
#include "platform/draw/Font.h"
#include "platform/gui/WindowObject.h"
#include "tokens/Sequences.h"
#include "tokens/StyleTokens.h"
#include "ui/UIObj.h"

#include <cstdint>
#include <memory>

namespace vn {

class CDirectDraw;

class ITabStripController : public virtual Obj {
public:
    // Tab (1-based) became current by the user or by a selection call.
    virtual void tabSelected(int32_t tab) = 0;
};

class TabStripWind : public plat::WindowObject, public UIObj {
public:
    // Creates the child window at once; the controller is held weakly.
    TabStripWind(plat::WindowHandle parent, const Ref<ITabStripController>& controller, const plat::Rect& rect);
    ~TabStripWind() override;

    void setTexts(const Ref<TextSequence>& texts);
    void setLook(const Ref<IWidgetLook>& look);
    void setBackColor(const Col24& color);
    void setPlacement(const Ref<IPlacement>& placement);
    void setEnabled(const Ref<BooleanSequence>& enabled);
    // Also makes the font anew from the style's font definition.
    void setStyle(const Ref<ITabStripStyle>& style);

    int32_t getCurTab() const { return m_current; }
    // The caption sequence given last; empty while none was given.
    Ref<TextSequence> getTexts() const { return Ref<TextSequence>(m_texts.get()); }
    // True without an enabled sequence or when it has no element n.
    bool isTabEnabled(int32_t n) const;
    // n clamped to the tabs there are (one without captions, none with an empty caption
    // sequence); a disabled or already current tab changes nothing.
    void selectTab(int32_t n);
    // One step back or forward, passing over disabled tabs; a full round selects nothing.
    void selectPrevTab();
    void selectNextTab();
    // The tab under a point in client coordinates, or -1.
    int32_t findTabAt(plat::Point point);
    // The refresh pass, with the shared direct-drawing object held.
    void drawOnSurface(CDirectDraw& directDraw);
    // Draws the strip in screen coordinates on a context of the whole screen.
    void draw(plat::DeviceContext& dc);

    const plat::Font& font() const { return m_font; }

protected:
    void onPaint() override;
    void onLeftButtonDown(uint32_t flags, plat::Point point) override;

private:
    // The number of captions; 1 while no caption sequence was given.
    int32_t tabCount() const;
    // Below 1 gives 1, above the count gives the count (0 for an empty caption sequence).
    int32_t clampTab(int32_t n) const;
    // Stores the new current tab, then tells the controller.
    void makeCurrent(int32_t n);
    // Selects the next enabled tab when the current one is disabled; false when that ended
    // with this window deleted.
    bool leaveDisabledTab();
    plat::Rect stripRect() const;

    WeakRef<ITabStripController> m_controller;
    plat::Font m_font;
    Col24 m_backColor;
    Ref<IWidgetLook> m_look;
    Ref<ITabStripStyle> m_style;
    Ref<IPlacement> m_placement;
    Ref<BooleanSequence> m_enabled;
    Ref<TextSequence> m_texts;
    int32_t m_current = 0;
    // Cleared by the destructor: a controller call that deleted the window must not touch it after.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace vn
