// The control base: what every control of the system gets from the platform — dispatch from
// a table, events through a connection point on its default event interface, the persistence
// interfaces over one property-exchange routine, a modified flag, data and view advise
// acceptance, and a window made by in-place activation whose painting calls onDraw.
//
// A control derives from ControlBase, fills m_dispatchTable, overrides doPropertyExchange
// (version, then exchangeStockProperties, then its own properties) and the window hooks.
#pragma once

#include "platform/com/Advise.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlInterfaces.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Persist.h"
#include "platform/com/PropertyExchange.h"
#include "platform/draw/DeviceContext.h"
#include "platform/gui/Window.h"

#include <memory>

namespace plat {

class ControlWindow;

class ControlBase : public DispatchObject<IConnectionPointContainer, IOleObject, IOleInPlaceObject, IOleControl,
                        IPersistStreamInit, IPersistStream, IDataObject, IViewObject> {
public:
    ControlBase(const Guid& classId, const Guid& eventInterface, uint32_t miscStatus);
    ~ControlBase() override;

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(const Guid& iid, IConnectionPoint** point) override;
    // IOleObject
    HRESULT SetClientSite(IControlSite* site) override;
    HRESULT GetClientSite(IControlSite** site) override;
    HRESULT DoVerb(int32_t verb) override;
    HRESULT Close(uint32_t saveOption) override;
    HRESULT GetMiscStatus(uint32_t* status) override;
    HRESULT SetExtent(const Size& himetric) override;
    HRESULT GetExtent(Size* himetric) override;
    // IOleInPlaceObject
    HRESULT GetWindow(WindowHandle* window) override;
    HRESULT InPlaceDeactivate() override;
    HRESULT SetObjectRects(const Rect& position, const Rect& clip) override;
    // IOleControl
    HRESULT OnAmbientPropertyChange(DispId) override { return S_OK; }
    HRESULT FreezeEvents(bool freeze) override;
    // IPersistStreamInit, IPersistStream
    HRESULT GetClassID(Guid* classId) override;
    HRESULT IsDirty() override { return m_modified ? S_OK : S_FALSE; }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;
    HRESULT GetSizeMax(uint64_t* size) override;
    HRESULT InitNew() override;
    // IDataObject, IViewObject: notifications are accepted and kept.
    HRESULT GetData(const FormatEtc*, StorageMedium*) override { return E_NOTIMPL; }
    HRESULT DAdvise(const FormatEtc* format, uint32_t flags, IAdviseSink* sink, uint32_t* connection) override;
    HRESULT DUnadvise(uint32_t connection) override;
    HRESULT SetAdvise(uint32_t aspects, uint32_t flags, IAdviseSink* sink) override;
    HRESULT GetAdvise(uint32_t* aspects, uint32_t* flags, IAdviseSink** sink) override;

    WindowHandle window() const;
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

protected:
    // The property exchange, for loads, saves and resets. The default exchanges the version
    // 0x00010000 and the stock properties.
    virtual void doPropertyExchange(PropertyExchange& exchange);
    // The base control's own properties: its extent (pixels) and its stock-property mask.
    void exchangeStockProperties(PropertyExchange& exchange);

    // The type library whose entry `dispatchInterface` describes this control's dispatch
    // interface; it is loaded from the registry when a caller first asks for type information.
    void setTypeLibrary(const Guid& libraryId, uint16_t majorVersion, uint16_t minorVersion, const Guid& dispatchInterface);
    ITypeInfo* typeInfo() override;

    // Window hooks. preCreateWindow may rewrite the window's parameters (false refuses);
    // onCreate answering -1 refuses the window.
    virtual bool preCreateWindow(CreateParams&) { return true; }
    virtual int32_t onCreate() { return 0; }
    virtual void onDestroy() { }
    virtual void onSize(int32_t width, int32_t height) { }
    virtual void onSetFocus() { }
    // Paints the control; `bounds` is its client rectangle.
    virtual void onDraw(DeviceContext& dc, const Rect& bounds) { }
    // Every other message; answer defaultMessage(...) for the platform's handling.
    virtual LResult onMessage(MessageId message, WParam wParam, LParam lParam);
    LResult defaultMessage(MessageId message, WParam wParam, LParam lParam);

    // Fires an event synchronously to every connected sink (none while events are frozen).
    HRESULT fireEvent(DispId id, const std::vector<Variant>& arguments);

    // Container services: the control's size in pixels (passed to the container), its
    // rectangle in the container (false when it is not placed).
    bool setControlSize(int32_t width, int32_t height);
    bool getControlSize(int32_t& width, int32_t& height) const;
    bool setRectInContainer(const Rect& rect);
    bool getRectInContainer(Rect& rect) const;
    IControlSite* site() const { return m_site.get(); }

    int32_t m_extentWidth = 100;
    int32_t m_extentHeight = 50;
    uint32_t m_stockMask = 0;
    uint32_t m_propertyVersion = 0x00010000;

private:
    friend class ControlWindow;
    HRESULT activate(bool show);

    Guid m_classId;
    uint32_t m_miscStatus;
    ConnectionPoint m_events;
    AdviseHolder m_adviseHolder;
    InterfacePtr<IControlSite> m_site;
    Guid m_libraryId;
    uint16_t m_libraryMajor = 0;
    uint16_t m_libraryMinor = 0;
    Guid m_dispatchInterface;
    InterfacePtr<ITypeInfo> m_typeInfo;
    std::unique_ptr<ControlWindow> m_window;
    bool m_modified = false;
    int32_t m_freezeCount = 0;
};

} // namespace plat
