#include "platform/com/ControlBase.h"

#include "platform/com/TypeLibrary.h"

#include "platform/gui/Paint.h"
#include "platform/gui/WindowObject.h"

namespace plat {

// The control's window: its messages go to the control's hooks.
class ControlWindow : public WindowObject {
public:
    explicit ControlWindow(ControlBase& control)
        : m_control(control)
    {
    }

    using WindowObject::callDefault;

protected:
    bool preCreateWindow(CreateParams& params) override { return m_control.preCreateWindow(params); }
    int32_t onCreate(const CreateParams&) override
    {
        if (defaultHandling() == -1)
            return -1;
        return m_control.onCreate();
    }
    void onDestroy() override
    {
        m_control.onDestroy();
        defaultHandling();
    }
    void onSize(uint32_t, int32_t width, int32_t height) override
    {
        defaultHandling();
        m_control.onSize(width, height);
    }
    void onSetFocus(WindowHandle) override
    {
        defaultHandling();
        if (m_control.m_site)
            m_control.m_site->OnFocus(true);
        m_control.onSetFocus();
    }
    void onPaint() override
    {
        PaintContext paint(handle());
        Rect bounds;
        clientRect(handle(), bounds);
        if (paint.isValid())
            m_control.onDraw(paint.dc(), bounds);
    }
    LResult onMessage(MessageId message, WParam wParam, LParam lParam) override
    {
        return m_control.onMessage(message, wParam, lParam);
    }

private:
    ControlBase& m_control;
};

ControlBase::ControlBase(const Guid& classId, const Guid& eventInterface, uint32_t miscStatus)
    : m_classId(classId)
    , m_miscStatus(miscStatus)
    , m_events(this, eventInterface)
{
}

ControlBase::~ControlBase()
{
    m_window.reset();
}

LResult ControlBase::onMessage(MessageId message, WParam wParam, LParam lParam)
{
    return defaultMessage(message, wParam, lParam);
}

LResult ControlBase::defaultMessage(MessageId message, WParam wParam, LParam lParam)
{
    return m_window ? m_window->callDefault(message, wParam, lParam) : 0;
}

WindowHandle ControlBase::window() const
{
    return m_window ? m_window->handle() : WindowHandle {};
}

void ControlBase::setTypeLibrary(const Guid& libraryId, uint16_t majorVersion, uint16_t minorVersion, const Guid& dispatchInterface)
{
    m_libraryId = libraryId;
    m_libraryMajor = majorVersion;
    m_libraryMinor = minorVersion;
    m_dispatchInterface = dispatchInterface;
    m_typeInfo.reset();
}

ITypeInfo* ControlBase::typeInfo()
{
    if (!m_typeInfo && !m_libraryId.isNull()) {
        InterfacePtr<ITypeLib> library;
        if (succeeded(loadRegisteredTypeLibrary(m_libraryId, m_libraryMajor, m_libraryMinor, 0, library.receive())))
            m_typeInfo = typeInfoOf(library.get(), m_dispatchInterface);
    }
    return m_typeInfo.get();
}

HRESULT ControlBase::FindConnectionPoint(const Guid& iid, IConnectionPoint** point)
{
    return findConnectionPoint({ &m_events }, iid, point);
}

HRESULT ControlBase::SetClientSite(IControlSite* site)
{
    m_site = InterfacePtr<IControlSite>(site);
    return S_OK;
}

HRESULT ControlBase::GetClientSite(IControlSite** site)
{
    if (!site)
        return E_POINTER;
    *site = m_site.get();
    if (*site)
        (*site)->AddRef();
    return S_OK;
}

HRESULT ControlBase::activate(bool show)
{
    if (window()) {
        if (show)
            showWindow(window(), sw::showNoActivate);
        return S_OK;
    }
    if (!m_site)
        return E_UNEXPECTED;
    CreateParams params;
    int32_t childId = 0;
    PLAT_RETURN_IF_FAILED(m_site->GetWindowContext(&params.parent, &params.rect, &childId));
    params.id = childId;
    params.style = ws::child | ws::clipSiblings;
    auto created = std::make_unique<ControlWindow>(*this);
    m_window = std::move(created);
    if (!m_window->create(params)) {
        m_window.reset();
        return E_FAIL;
    }
    // The window is made hidden (a control's style hook may replace the style whole) and shown
    // once it exists, as in-place activation does.
    if (show)
        showWindow(window(), sw::showNoActivate);
    m_site->OnInPlaceActivate();
    return S_OK;
}

HRESULT ControlBase::DoVerb(int32_t verb)
{
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
        return activate(true);
    case OLEIVERB_HIDE:
        if (window())
            showWindow(window(), sw::hide);
        return S_OK;
    case OLEIVERB_PROPERTIES:
        // The default property frame of a control without property pages is empty.
        return S_OK;
    default:
        return E_NOTIMPL;
    }
}

HRESULT ControlBase::InPlaceDeactivate()
{
    if (m_window) {
        // Destroyed through the object, so the control's destroy hook runs.
        m_window->destroy();
        m_window.reset();
        if (m_site)
            m_site->OnInPlaceDeactivate();
    }
    return S_OK;
}

HRESULT ControlBase::Close(uint32_t)
{
    InPlaceDeactivate();
    return S_OK;
}

HRESULT ControlBase::GetMiscStatus(uint32_t* status)
{
    if (!status)
        return E_POINTER;
    *status = m_miscStatus;
    return S_OK;
}

HRESULT ControlBase::SetExtent(const Size& himetric)
{
    m_extentWidth = himetricToPixels(himetric.cx);
    m_extentHeight = himetricToPixels(himetric.cy);
    return S_OK;
}

HRESULT ControlBase::GetExtent(Size* himetric)
{
    if (!himetric)
        return E_POINTER;
    *himetric = Size { pixelsToHimetric(m_extentWidth), pixelsToHimetric(m_extentHeight) };
    return S_OK;
}

HRESULT ControlBase::GetWindow(WindowHandle* handle)
{
    if (!handle)
        return E_POINTER;
    *handle = window();
    return *handle ? S_OK : E_FAIL;
}

HRESULT ControlBase::SetObjectRects(const Rect& position, const Rect&)
{
    m_extentWidth = position.width();
    m_extentHeight = position.height();
    if (window())
        moveWindow(window(), position, true);
    return S_OK;
}

HRESULT ControlBase::FreezeEvents(bool freeze)
{
    m_freezeCount += freeze ? 1 : -1;
    return S_OK;
}

HRESULT ControlBase::GetClassID(Guid* classId)
{
    if (!classId)
        return E_POINTER;
    *classId = m_classId;
    return S_OK;
}

void ControlBase::doPropertyExchange(PropertyExchange& exchange)
{
    exchange.exchangeVersion(m_propertyVersion, 0x00010000);
    exchangeStockProperties(exchange);
}

void ControlBase::exchangeStockProperties(PropertyExchange& exchange)
{
    exchange.exchangeExtent(m_extentWidth, m_extentHeight, m_extentWidth, m_extentHeight);
    exchange.exchangeStockMask(m_stockMask, 0);
}

HRESULT ControlBase::Load(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    try {
        Archive archive(stream, Archive::Mode::load);
        PropertyExchange exchange(PropertyExchange::Direction::load, &archive);
        doPropertyExchange(exchange);
    } catch (const ArchiveException& exception) {
        return exception.status();
    }
    return S_OK;
}

HRESULT ControlBase::Save(IStream* stream, bool clearDirty)
{
    if (!stream)
        return E_POINTER;
    try {
        Archive archive(stream, Archive::Mode::store);
        PropertyExchange exchange(PropertyExchange::Direction::save, &archive);
        doPropertyExchange(exchange);
        archive.close();
    } catch (const ArchiveException& exception) {
        return exception.status();
    }
    if (clearDirty)
        m_modified = false;
    return S_OK;
}

HRESULT ControlBase::GetSizeMax(uint64_t* size)
{
    if (!size)
        return E_POINTER;
    // Measured by saving into a scratch block.
    auto scratch = std::make_shared<VectorByteStore>();
    bool modified = m_modified;
    HRESULT status = Save(createStreamOnStore(scratch).get(), false);
    m_modified = modified;
    *size = scratch->size();
    return status;
}

HRESULT ControlBase::InitNew()
{
    PropertyExchange exchange(PropertyExchange::Direction::reset, nullptr);
    doPropertyExchange(exchange);
    return S_OK;
}

HRESULT ControlBase::DAdvise(const FormatEtc* format, uint32_t flags, IAdviseSink* sink, uint32_t* connection)
{
    return m_adviseHolder.dataAdvise(format, flags, sink, connection);
}

HRESULT ControlBase::DUnadvise(uint32_t connection)
{
    return m_adviseHolder.dataUnadvise(connection);
}

HRESULT ControlBase::SetAdvise(uint32_t aspects, uint32_t flags, IAdviseSink* sink)
{
    return m_adviseHolder.setViewAdvise(aspects, flags, sink);
}

HRESULT ControlBase::GetAdvise(uint32_t* aspects, uint32_t* flags, IAdviseSink** sink)
{
    return m_adviseHolder.getViewAdvise(aspects, flags, sink);
}

HRESULT ControlBase::fireEvent(DispId id, const std::vector<Variant>& arguments)
{
    if (m_freezeCount > 0)
        return S_FALSE;
    // A sink may release the control while it handles the event: keep it alive meanwhile.
    InterfacePtr<IUnknown> keep(unknown());
    return m_events.fire(id, arguments);
}

bool ControlBase::setControlSize(int32_t width, int32_t height)
{
    Rect rect;
    if (!getRectInContainer(rect)) {
        m_extentWidth = width;
        m_extentHeight = height;
        return true;
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return setRectInContainer(rect);
}

bool ControlBase::getControlSize(int32_t& width, int32_t& height) const
{
    width = m_extentWidth;
    height = m_extentHeight;
    return true;
}

bool ControlBase::setRectInContainer(const Rect& rect)
{
    if (!m_site || !window())
        return false;
    return succeeded(m_site->OnPosRectChange(rect));
}

bool ControlBase::getRectInContainer(Rect& rect) const
{
    if (!window())
        return false;
    return windowPlacement(window(), rect);
}

} // namespace plat
