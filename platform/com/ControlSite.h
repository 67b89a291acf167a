// Control containment: the container's side of one hosted control. `create` makes the control
// from a class string (a ProgID or a braced class id) or a class id, gives it this site,
// initialises it (IPersistStreamInit::InitNew, else IPersistStorage::InitNew on a new storage
// in memory) and activates it in place, so its window exists when `create` answers.
#pragma once

#include "platform/com/ControlInterfaces.h"
#include "platform/com/Storage.h"

#include <string>

namespace plat {

class ControlSite : public ComObject<IControlSite, IControlNames> {
public:
    struct Placement {
        std::string title;   // the control window's text
        uint32_t style = 0;  // added to the control's own window style (ws::visible, ws::border ...)
        Rect rect;           // in the parent's client coordinates
        WindowHandle parent;
        int32_t id = 0;      // child-window id
        std::string place;   // the names the site gives the control (IControlNames)
        std::string name;
    };

    // Failures: CO_E_CLASSSTRING, REGDB_E_CLASSNOTREG and the other creation errors, E_NOINTERFACE
    // when the object is no control, or what its initialisation or activation answers.
    static HRESULT create(std::string_view classString, const Placement& placement, InterfacePtr<ControlSite>& site);
    static HRESULT create(const Guid& classId, const Placement& placement, InterfacePtr<ControlSite>& site);
    // Hosts an object made some other way (a control of the program itself).
    static HRESULT host(IUnknown* control, const Placement& placement, InterfacePtr<ControlSite>& site);

    IUnknown* control() const { return m_control.get(); }
    // The control's IDispatch, AddRef'ed for the caller; null when it has none.
    InterfacePtr<IDispatch> dispatch() const;
    WindowHandle window() const;
    // Moves the control (parent client coordinates).
    bool setRect(const Rect& rect);
    // Deactivates and closes the control and lets it go; the window is gone afterwards.
    void destroy();

    HRESULT GetWindowContext(WindowHandle* parent, Rect* position, int32_t* childId) override;
    HRESULT OnPosRectChange(const Rect& position) override;
    HRESULT OnFocus(bool) override { return S_OK; }
    HRESULT OnInPlaceActivate() override { return S_OK; }
    HRESULT OnInPlaceDeactivate() override { return S_OK; }
    HRESULT GetNames(std::string* place, std::string* name) override;

    ~ControlSite() override;

private:
    HRESULT attach(IUnknown* control);

    Placement m_placement;
    InterfacePtr<IUnknown> m_control;
    InterfacePtr<IOleObject> m_object;
    InterfacePtr<IOleInPlaceObject> m_inPlace;
    InterfacePtr<IStorage> m_storage; // for a control that only persists in a storage
};

// The host-side dispatch driver: a property put or get by dispatch id.
HRESULT setDispatchProperty(IDispatch* object, DispId id, Variant value);
HRESULT getDispatchProperty(IDispatch* object, DispId id, Variant& value);

} // namespace plat
