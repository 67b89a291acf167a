// WorkScreenContainer: one work screen, the processor views whose controls share a parent
// window, in join order (weakly held), with its layers, its play look and the flags the engine
// manager works with. It paints nothing but wires; it answers, keeps lists and forwards calls.
// installWorkScreens makes the engine manager create these for new parent windows.
#pragma once

#include "core/Links.h"
#include "core/WorkScreen.h"
#include "ide/Layers.h"

#include <string>
#include <unordered_map>

namespace vn {

class Drawing2D;
class ProcessorView;

class WorkScreenContainer : public ProViewContainer {
    VN_ABSTRACT_OBJ(WorkScreenContainer)
public:
    VN_LINK(LayersManager, layersMan);
    VN_WEAK_LINKS(IProcessorView, viewList);
    VN_LINK(Obj, playBackground);
    VN_LINK(Obj, boundaryStyle);
    VN_LINK(Obj, boundaryLook);

    // Reads whether the parent is edited (a frame wider than 2 pixels) and a document window
    // of the application's main window, then takes WS_BORDER off the parent.
    explicit WorkScreenContainer(plat::WindowHandle parent);

    Ref<LayersManager> getLayersMan() const { return Ref<LayersManager>(layersMan.get()); }
    bool isTopLevel() const { return m_topLevel; }
    Ref<Obj> getPlayBackground() const { return Ref<Obj>(playBackground.get()); }
    Ref<Obj> getBoundaryStyle() const { return Ref<Obj>(boundaryStyle.get()); }
    Ref<Obj> getBoundaryLook() const { return Ref<Obj>(boundaryLook.get()); }
    // Always requests a repaint.
    void setPlayBackground(const Ref<Obj>& background);
    void setBoundaryStyle(const Ref<Obj>& style);
    void setBoundaryLook(const Ref<Obj>& look);

    // The first view (join order) of exactly that id; empty when none.
    Ref<IProcessorView> findView(const Str& id);
    Ref<IProcessorView> findViewOfControl(plat::WindowHandle control);
    // Every view adds the wires of its outputs (origin in screen coordinates).
    void buildAllWires(const Ref<Obj>& wiringStyle, plat::Point origin, const Ref<Drawing2D>& drawing);
    void updateHover(plat::Point cursor, IProcessorView* hovered, bool force);

    // --- ProViewContainer ---
    plat::WindowHandle getParentWindow() override { return m_parent; }
    void addView(const Ref<IProcessorView>& view, bool loading) override;
    void removeView(const Ref<IProcessorView>& view) override;
    std::vector<Ref<IProcessorView>> views() override;
    // Every view after views joined, the layers changed or markIdleDue, else those whose
    // processor polls at idle.
    std::vector<Ref<IProcessorView>> idleViews() override;
    void markIdleDue() override { m_idleAllDue = true; }
    bool isEmpty() override { return !viewList.hasElements(); }
    int countInstances(Type* type) override;
    bool isEditable() override { return m_editable; }
    bool needsLinking() override { return m_needsLinking; }
    void clearNeedsLinking() override { m_needsLinking = false; }
    Str describe() override;
    void setLayersClient(ILayersManClient* client) override;
    bool paint(bool designLook) override;
    bool needsFullRedraw() override { return m_needsFullRedraw; }
    void clearNeedsFullRedraw() override { m_needsFullRedraw = false; }
    bool redrawSuspended() override { return m_redrawSuspended; }
    void clearRedrawSuspended() override { m_redrawSuspended = false; }
    void updateHover(plat::Point cursor) override;
    bool autoConnectInput(const Ref<InputPort>& input) override;
    void autoConnectOutput(const Ref<OutputPort>& output) override;

private:
    plat::WindowHandle m_parent;
    // The first view of each id, rebuilt at the first lookup after the views changed; weak, so
    // a view destroyed meanwhile is found as none.
    std::unordered_map<std::string, WeakRef<IProcessorView>> m_idIndex;
    // The views whose processor polls at every idle pass, in join order: what a pass costs when
    // nothing changed for the others.
    std::vector<WeakRef<IProcessorView>> m_polled;
    bool m_idleAllDue = false;
    int m_idleLayersChange = 0;   // the layers change count of the last pass that took every view
    bool m_idIndexValid = false;
    bool m_editable = false;
    bool m_topLevel = false;
    bool m_needsLinking = false;
    bool m_redrawSuspended = false;
    bool m_needsFullRedraw = false;
};

// The engine manager makes a WorkScreenContainer for each new parent window from now on.
void installWorkScreens();

} // namespace vn
