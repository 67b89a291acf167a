// CPlugCompoCtrl: the PlugCompo control. Each instance carries one processor view; it keeps
// the view's two stored texts in its persistent properties, rebuilds the view on every load,
// hands host values to the view's script source through its Inject methods and fires the
// host's events for the processors (IScriptSinks). ViewCreationCmd gives a control that
// loaded nothing a new view at the engine manager's first idle pass after its window exists.
#pragma once

#include "control/ScriptInterfaces.h"
#include "control/ViewHost.h"
#include "core/ACommand.h"
#include "ide/ProcessorView.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ControlBase.h"

namespace vn {

class CPlugCompoCtrl;

class ViewCreationCmd : public ACommand {
    VN_OBJ(ViewCreationCmd)
    ViewCreationCmd() = default;
    explicit ViewCreationCmd(CPlugCompoCtrl* control) : m_control(control) {}
    void execute() override;

private:
    CPlugCompoCtrl* m_control = nullptr;   // the control destroys this command with its window
};

class CPlugCompoCtrl : public plat::ControlBase, public IStateMan, public IScriptSinks {
public:
    CPlugCompoCtrl();
    ~CPlugCompoCtrl() override;

    // IStateMan
    void startTracking() override;
    void setModified() override { setModifiedState(true); }
    bool isModified() const override { return ControlBase::isModified(); }
    // While tracking, sets the modified flag to the argument; otherwise nothing.
    void setModifiedState(bool modified);

    // IScriptSinks: each fires its event at once.
    void sendSignal() override;
    void sendBoolean(bool value) override;
    void sendInteger(int32_t value) override;
    void sendReal(float value) override;
    void sendText(const Str& value) override;
    void insertControl(const Str& classId, int16_t mode, int16_t width, int16_t height) override;

    // Run by the creation command: a new view of the palette's current component, unless a
    // load built one already (then only the modified flag is cleared).
    void createView();

    bool isWindowCreated() const { return m_windowCreated; }
    bool isTrackingStarted() const { return m_trackingStarted; }
    Ref<ProcessorView> view() const { return m_host.viewRef(); }

    // The class object of the control, for DllGetClassObject.
    static plat::ServerModule& serverModule();

protected:
    void doPropertyExchange(plat::PropertyExchange& exchange) override;
    bool preCreateWindow(plat::CreateParams& params) override;
    int32_t onCreate() override;
    void onDestroy() override;
    void onSize(int32_t width, int32_t height) override;
    void onSetFocus() override;
    void onDraw(plat::DeviceContext& dc, const plat::Rect& bounds) override;

private:
    void declareMethods();
    // The names the container's site gives this control (none when it gives none).
    ControlPlace placeGivenBySite() const;

    plat::ServerObjectCount m_count;
    bool m_windowCreated = false;
    bool m_trackingStarted = false;
    // The view and what the control's window messages do to it.
    ViewHost m_host;
    Ref<ACommand> m_creationCommand;
};

} // namespace vn
