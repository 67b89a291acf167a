#include "platform/com/ControlSite.h"

#include "platform/com/Activation.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Persist.h"
#include "platform/gui/Window.h"

namespace plat {

HRESULT ControlSite::create(std::string_view classString, const Placement& placement, InterfacePtr<ControlSite>& site)
{
    Guid classId;
    PLAT_RETURN_IF_FAILED(classIdFromString(classString, classId));
    return create(classId, placement, site);
}

HRESULT ControlSite::create(const Guid& classId, const Placement& placement, InterfacePtr<ControlSite>& site)
{
    InterfacePtr<IUnknown> control;
    PLAT_RETURN_IF_FAILED(createInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, control.receiveVoid()));
    return host(control.get(), placement, site);
}

HRESULT ControlSite::host(IUnknown* control, const Placement& placement, InterfacePtr<ControlSite>& site)
{
    site.reset();
    if (!control)
        return E_POINTER;
    auto created = makeObject<ControlSite>();
    created->m_placement = placement;
    HRESULT status = created->attach(control);
    if (failed(status)) {
        created->destroy();
        return status;
    }
    site = std::move(created);
    return S_OK;
}

HRESULT ControlSite::attach(IUnknown* control)
{
    m_control = InterfacePtr<IUnknown>(control);
    m_object = InterfacePtr<IOleObject>::query(control);
    m_inPlace = InterfacePtr<IOleInPlaceObject>::query(control);
    if (!m_object)
        return E_NOINTERFACE;
    // The client site first, as the controls of this system ask.
    HRESULT status = m_object->SetClientSite(this);
    if (failed(status))
        return status;
    if (auto streamInit = InterfacePtr<IPersistStreamInit>::query(control)) {
        status = streamInit->InitNew();
    } else if (auto storageInit = InterfacePtr<IPersistStorage>::query(control)) {
        auto bytes = createLockBytesOnStore(std::make_shared<VectorByteStore>());
        status = createStorageOnLockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, m_storage.receive());
        if (succeeded(status))
            status = storageInit->InitNew(m_storage.get());
    }
    if (failed(status))
        return status;
    Size extent { pixelsToHimetric(m_placement.rect.width()), pixelsToHimetric(m_placement.rect.height()) };
    m_object->SetExtent(extent);
    PLAT_RETURN_IF_FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE));
    WindowHandle handle = window();
    if (!handle)
        return E_FAIL;
    if (m_placement.style)
        modifyStyle(handle, 0, m_placement.style, swp::frameChanged);
    if (!m_placement.title.empty())
        setWindowText(handle, m_placement.title);
    return S_OK;
}

ControlSite::~ControlSite() = default;

InterfacePtr<IDispatch> ControlSite::dispatch() const
{
    return InterfacePtr<IDispatch>::query(m_control.get());
}

WindowHandle ControlSite::window() const
{
    WindowHandle handle;
    if (m_inPlace)
        m_inPlace->GetWindow(&handle);
    return handle;
}

bool ControlSite::setRect(const Rect& rect)
{
    m_placement.rect = rect;
    if (!m_inPlace)
        return false;
    return succeeded(m_inPlace->SetObjectRects(rect, rect));
}

void ControlSite::destroy()
{
    if (m_inPlace)
        m_inPlace->InPlaceDeactivate();
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        // The control holds the site: break the cycle.
        m_object->SetClientSite(nullptr);
    }
    m_inPlace.reset();
    m_object.reset();
    m_storage.reset();
    m_control.reset();
}

HRESULT ControlSite::GetWindowContext(WindowHandle* parent, Rect* position, int32_t* childId)
{
    if (parent)
        *parent = m_placement.parent;
    if (position)
        *position = m_placement.rect;
    if (childId)
        *childId = m_placement.id;
    return S_OK;
}

HRESULT ControlSite::GetNames(std::string* place, std::string* name)
{
    if (place)
        *place = m_placement.place;
    if (name)
        *name = m_placement.name;
    return S_OK;
}

HRESULT ControlSite::OnPosRectChange(const Rect& position)
{
    return setRect(position) ? S_OK : E_FAIL;
}

HRESULT setDispatchProperty(IDispatch* object, DispId id, Variant value)
{
    std::vector<Variant> arguments;
    arguments.push_back(std::move(value));
    return invokeDispatch(object, id, DISPATCH_PROPERTYPUT, std::move(arguments));
}

HRESULT getDispatchProperty(IDispatch* object, DispId id, Variant& value)
{
    return invokeDispatch(object, id, DISPATCH_PROPERTYGET, {}, &value);
}

} // namespace plat
