// ProcessorView: ties one hosting control (its window) to the processor it carries. It owns the
// processor, the presentation record (pd) and, until its first link stage, the stored-data
// record read at load (loadSD). It joins the work screen of the control's parent window, belongs
// to a layer, shows label views in edit mode and adds the wires of its outputs.
#pragma once

#include "core/Processor.h"
#include "core/WorkScreen.h"
#include "ide/LabelsView.h"
#include "ide/Layers.h"
#include "ide/StoredRecordReport.h"
#include "ide/StoredRecords.h"

namespace vn {

class Drawing2D;
class WorkScreenContainer;

class ProcessorView : public IProcessorView, public IProView, public IRefreshable {
    VN_ABSTRACT_OBJ(ProcessorView)
public:
    VN_LINK(Processor, processor);
    VN_LINK(PlugObjPD, pd);
    VN_WEAK_LINK(IOwner, owner);
    VN_WEAK_LINK(ProViewContainer, myContainer);
    VN_LINK(ILabelsView, titleLabels);
    VN_LINK(ILabelsView, inputLabels);
    VN_LINK(ILabelsView, outputLabels);
    VN_LINK(PlugObjSD, loadSD);
    // The stored record of a processor whose type is not registered: written back unchanged.
    VN_LINK(PlugObjSD, keptSD);

    // Loading: reads both texts, plugs the processor of the stored type, applies its project
    // data and input values; connections wait for link stage 1. What the records ask and the
    // view cannot make is reported in the fatal log under the names the host gives the control.
    ProcessorView(plat::WindowHandle control, IStateMan* stateMan, IScriptSinks* sinks, const Str& presentation,
                  const Str& storedData, const ControlPlace& place = {});
    // A new view of the palette's current component.
    ProcessorView(plat::WindowHandle control, IStateMan* stateMan, IScriptSinks* sinks, bool isNew);

    // Hosting control's window destroyed: leave the work screen, unplug and destroy the
    // processor and the label views.
    void close();

    // --- the control's window messages ---
    // Label views lay themselves out, then the processor fits its window.
    void onSize();
    void onPaint(plat::DeviceContext* deviceContext);
    bool onSetFocus();

    // --- records ---
    Str buildPresentationData();
    Str buildStoredData();
    void collectInputValues(const Ref<AttribSeq>& seq);
    void collectInputNets(const Ref<NetList>& list);
    void collectOutputNets(const Ref<NetList>& list);
    void applyStoredInputs(const Ref<AttribSeq>& seq);
    void reconnectInputs(const Ref<NetList>& list);
    void reconnectOutputs(const Ref<NetList>& list);

    // --- IOwned ---
    void setOwner(const Ref<IOwner>& newOwner) { setOwner(newOwner.get()); }
    void setOwner(IOwner* newOwner);
    Ref<IOwner> getOwner() const { return Ref<IOwner>(owner.get()); }

    // --- IProView ---
    void setModified() override;
    ProViewContainer* getContainer() override { return myContainer.get(); }
    void onMouseEnter() override;
    void onMouseLeave() override;
    void setDims(Dims size) override;
    std::string logName() override { return describeControl(m_place, idText()); }
    bool canTakeFocus();
    void setPosDims(PosDims place);
    void feedDefaultTokens();

    // --- IProcessorView ---
    plat::WindowHandle getParentWindow() override;
    plat::WindowHandle getControlWindow() override { return m_control; }
    void setContainer(ProViewContainer* container) override;
    void relink(int stage) override;
    void onIdle() override;
    bool pollsAtIdle() override { return m_pollsAtIdle; }
    void invalidateLabels() override;
    void updateVisibility() override;
    bool onKeyStroke(int virtualKey, int scan, bool extended, bool up) override;
    Ref<IProcessor> getProcessor() override { return Ref<IProcessor>(processor.get()); }
    Str getId() override;
    // The id without a copy; empty without presentation record.
    const char* idText() const;
    // Edit mode and label visibility, the minimized size and label tracking at the cursor.
    void updateHover(plat::Point cursor, IProcessorView* hovered, bool force);
    // Adds the wires of the view's outgoing connections (origin in screen coordinates).
    void buildWires(const Ref<Obj>& wiringStyle, plat::Point origin, const Ref<Drawing2D>& drawing);

    // --- the host's injected values: each reaches a processor of the matching source kind;
    // another kind of processor, or none, ignores it (false) ---
    bool injectSignal();
    bool injectBoolean(bool value);
    bool injectInteger(int32_t value);
    bool injectReal(float value);
    bool injectText(const Str& value);

    // --- IRefreshable: the processor's ports changed ---
    void refresh() override;

    // --- commands ---
    void minimize();
    void restore();
    void moveToCurrentLayer();
    void applyLabelVisibility();
    Dims computeNormalSize();

    // The view on a work screen that plugs the processor; null when none.
    static ProcessorView* viewOf(IProcessor* processor);

    bool isLinked() const { return m_linked; }
    bool isEditMode() const { return m_editMode; }
    // Enlarged over its labels by automatic magnification; normalPlace is the place before.
    bool isMagnified() const { return m_magnified; }
    PosDims normalPlace() const { return m_normalPlace; }
    IStateMan* stateMan() const { return m_stateMan; }

private:
    void plugProcessor(const Str& typeName, bool loading);
    void report(const std::string& what) const { reportStoredRecordProblem(m_place, idText(), what); }
    // "connection Counter.res -> Sum.b not made: "
    static std::string connectionText(const ProcessorView* from, const IConDef& entry, const ProcessorView* to);
    void destroyLabels(bool titleToo);
    void updateMagnification(plat::Point cursor, bool mine);
    Ref<LayersManager> layersOfContainer();
    Dims controlSize();

    bool m_linked = false;
    plat::WindowHandle m_control;
    ControlPlace m_place;
    IStateMan* m_stateMan = nullptr;
    IScriptSinks* m_sinks = nullptr;
    bool m_editMode = false;
    int m_seenLayersChange = 0;
    int m_seenProcessorChange = 0;
    bool m_pollsAtIdle = true;   // until the processor's onIdle turned out to be the standard one
    bool m_magnified = false;
    PosDims m_normalPlace;
};

} // namespace vn
