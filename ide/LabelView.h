// Label views: the title, input and output columns of a processor view in edit mode. Each owns
// one small child window (LabelsWindow) of the control's window, paints its labels there, tracks
// the label under the cursor, lets the designer drag a port label onto another label to connect
// ports and shows its column's context menu (commands in LabelCommands.cpp).
#pragma once

#include "core/Named.h"
#include "core/Processor.h"
#include "core/VandroUI.h"
#include "ide/LabelsView.h"
#include "ide/PropertyEditor.h"
#include "tokens/StyleTokens.h"
#include "platform/gui/WindowObject.h"

#include <memory>

namespace vn {

class ProcessorView;
class LabelsWindow;
class PopupMenu;

// Fixed look of the label columns.
namespace labelStyle {
constexpr int32_t marginX = 2;
constexpr int32_t marginY = 0;
constexpr int32_t labelHeight = 14;
constexpr int32_t linePitch = 14;
} // namespace labelStyle

// The library's two cursors, made once: 201, an open hand, and 202, a gripping hand, each
// below a small cross whose centre is the hot spot.
const plat::Cursor* loadOpenHandCursor();
const plat::Cursor* loadGripHandCursor();
// The drag cursor of that id: 201 while no connection is possible, 202 over a label that can
// take the dragged one. Null for any other id.
const plat::Cursor* labelDragCursor(int32_t id);

class LabelsViewInfo : public virtual Obj {
    VN_OBJ(LabelsViewInfo)
public:
    VN_LINK(NamedObj, selectedLabel);
    LabelsViewInfo() = default;
    Ref<NamedObj> getSelectedLabel() const { return Ref<NamedObj>(selectedLabel.get()); }
    void setSelectedLabel(const Ref<NamedObj>& label);
    bool upToDate = true;
};

// The title label: stands for the whole processor.
class ProViewTitle : public NamedObj, public IProcessorRef {
    VN_ABSTRACT_OBJ(ProViewTitle)
public:
    VN_WEAK_LINK(Processor, pro);
    explicit ProViewTitle(const Ref<Processor>& processor);
    void getName(Str& out) const override { out = name; }
    bool getTypeName(Str& out) const override;
    Ref<IProcessor> getProcessor() override { return Ref<IProcessor>(pro.get()); }
    Str name;
    Str description;
};

class LabelsView : public ILabelsView {
public:
    ~LabelsView() override;

    // --- ILabelsView ---
    Dims getSize() override;
    void layout() override;
    void show(bool visible) override;
    void invalidate() override { info->upToDate = false; }
    void update(plat::Point cursor) override { update(cursor, nullptr); }
    void closeEditor() override {}
    plat::Point labelAnchor(const Port* port, bool rightEdge) override;

    void update(plat::Point cursor, plat::DeviceContext* deviceContext);
    virtual void onLeftButtonDown();
    virtual void onLeftButtonUp();
    // Another window took the mouse during a drag: the drag ends, connecting nothing.
    void onMouseLost();
    virtual void onMouseMove();
    virtual void onRightButtonDown();
    virtual void fillMenu(PopupMenu& menu) = 0;
    virtual void onMenuCommand(int32_t commandId) = 0;
    virtual bool canTrack() { return true; }
    virtual bool isTitle() { return false; }
    virtual bool getHintAt(Str& text);
    // Point relative to the window's outer top-left corner; empty outside the margins.
    Ref<NamedObj> labelAt(plat::Point point);

    plat::WindowHandle window() const;
    Ref<NamedObj> selectedLabel() const { return info->getSelectedLabel(); }
    Ref<IProcessorView> processorView() const { return Ref<IProcessorView>(myView.get()); }

    // A label style stored with the view; the labels are always painted in the fixed look,
    // so nothing sets or reads it.
    VN_LINK(ILabelStyle, style);
    VN_LINK(LabelsViewInfo, info);
    VN_LINK(NamedObjSequence, labels);
    VN_WEAK_LINK(IProcessorView, myView);

protected:
    LabelsView(plat::WindowHandle parent, const Ref<IProcessorView>& view, const Ref<NamedObjSequence>& labelList,
               bool rightAligned, bool bottomAligned, bool centred, bool passive, const char* windowText);
    void paintLabels(plat::DeviceContext& dc);
    Dims requiredSize();

    Ref<VandroUI> m_vandroUI;
    plat::WindowHandle m_parentWindow;
    std::unique_ptr<LabelsWindow> m_window;
    bool m_rightAligned, m_bottomAligned, m_centred, m_passive;
};

class TitleView : public LabelsView {
    VN_ABSTRACT_OBJ(TitleView)
public:
    VN_WEAK_LINK(ProcessorView, proView);
    // Keeps the title label alive (the label list holds it only weakly).
    VN_LINK(ProViewTitle, titleLabel);
    TitleView(plat::WindowHandle parent, ProcessorView& view, const Ref<NamedObjSequence>& labelList,
              const Ref<ProViewTitle>& title);
    void fillMenu(PopupMenu& menu) override;
    void onMenuCommand(int32_t commandId) override;
    bool isTitle() override { return true; }
    bool getHintAt(Str& text) override;
};

// The input column also edits input values in place and answers the open editor.
class InputLabelsView : public LabelsView, public IPropertiesBrowser {
    VN_ABSTRACT_OBJ(InputLabelsView)
public:
    // The open property editor; empty when none.
    VN_LINK(PropertyEditor, propEdit);
    InputLabelsView(plat::WindowHandle parent, ProcessorView& view, const Ref<NamedObjSequence>& labelList);
    void fillMenu(PopupMenu& menu) override;
    void onMenuCommand(int32_t commandId) override;
    void closeEditor() override { propEdit = Ref<PropertyEditor>(); }
    bool canTrack() override { return !propEdit; }
    void editDefault();
    void injectValue();
    void tick();
    void openPropertyEditor(const Ref<IProperty>& property, bool navigation);

    // --- IPropertiesBrowser ---
    void propertyChanged() override;
    void endEdit() override { closeEditor(); }
    void editPrevious() override { editNeighbour(-1); }
    void editNext() override { editNeighbour(1); }

private:
    void editNeighbour(int step);
};

class OutputLabelsView : public LabelsView {
    VN_ABSTRACT_OBJ(OutputLabelsView)
public:
    OutputLabelsView(plat::WindowHandle parent, ProcessorView& view, const Ref<NamedObjSequence>& labelList);
    void fillMenu(PopupMenu& menu) override;
    void onMenuCommand(int32_t commandId) override;
};

// The child window of a label view; reaches its view only weakly and survives the view being
// destroyed by one of its own message handlers.
class LabelsWindow : public plat::WindowObject {
public:
    LabelsWindow(plat::WindowHandle parent, LabelsView* view, const char* text);
    ~LabelsWindow() override;
    Ref<ILabelsView> getLabelsView() const { return Ref<ILabelsView>(m_view.get()); }
    Ref<NamedObj> labelAt(plat::Point point);
    // Cleared when the view lets go of the window.
    void detachView() { m_view = nullptr; }

protected:
    bool preCreateWindow(plat::CreateParams& params) override;
    void onPaint() override;
    void onLeftButtonDown(uint32_t, plat::Point) override;
    void onLeftButtonUp(uint32_t, plat::Point) override;
    void onRightButtonDown(uint32_t, plat::Point) override;
    void onMouseMove(uint32_t, plat::Point) override;
    void onCaptureChanged(plat::WindowHandle capturing) override;
    bool onCommand(plat::WParam wParam, plat::LParam lParam) override;

private:
    template <class Handler>
    void dispatch(Handler&& handler);
    WeakRef<LabelsView> m_view;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The label under the screen cursor in whatever labels window lies there; empty when none.
Ref<NamedObj> labelUnderCursor();

// The hover-help text at a screen point: the hint of the label there, or, over a control outside
// an editing work screen (control may be empty), its processor's hint text, translated by the
// project's dictionary when it has an entry. window is where the hint belongs.
bool findHoverHint(plat::WindowHandle control, plat::Point screen, Str& text, plat::WindowHandle& window);
// Has the engine manager's hover help find its texts with findHoverHint.
void installHoverHints();

// Makes processor views build these label views.
void installLabelViews();

} // namespace vn
