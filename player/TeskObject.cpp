#include "player/TeskObject.h"

#include "platform/com/Archive.h"
#include "platform/com/Persist.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "platform/sys/CodePage.h"
#include "player/ClassInfoCache.h"
#include "player/PageActivation.h"
#include "player/PageManager.h"
#include "player/TeskDocumentLoader.h"
#include "player/TeskDocumentReader.h"
#include "player/TeskPage.h"

#include <algorithm>
#include <cstring>

namespace vn {

using namespace plat;

int32_t nextObjectDispatchId()
{
    static int32_t s_nextId = 11111;
    return s_nextId++;
}

namespace {

// The object's event sink. While it delivers an event it holds itself and the control, so a
// handler that destroys the control (or the page) frees neither under the running call.
class ObjectEventSink final : public CDispatchSink {
public:
    ObjectEventSink(ScriptHostContext* pageManager, std::u16string objectName,
        std::vector<std::pair<DispId, std::u16string>> events, IUnknown* control)
        : CDispatchSink(pageManager, std::move(objectName), std::move(events))
        , m_control(control)
    {
    }

    // Breaks the cycle control -> connection point -> sink -> control once unadvised.
    void forgetControl() { m_control.reset(); }

    HRESULT Invoke(DispId member, const Guid& iid, LocaleId locale, uint16_t flags, DispParams* parameters,
        Variant* result, ExcepInfo* exception, uint32_t* argumentError) override
    {
        InterfacePtr<IDispatch> self(this);
        InterfacePtr<IUnknown> control = m_control;
        return CDispatchSink::Invoke(member, iid, locale, flags, parameters, result, exception, argumentError);
    }

private:
    InterfacePtr<IUnknown> m_control;
};

Rect normalised(const Rect& rect)
{
    return Rect { std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
        std::max(rect.top, rect.bottom) };
}

} // namespace

TeskObject::TeskObject(std::string classString, TeskPage* page, const Rect& rectangle, std::u16string name)
    : m_classString(std::move(classString))
    , m_name(std::move(name))
    , m_rect(rectangle)
    , m_dispatchId(nextObjectDispatchId())
    , m_page(page)
{
}

std::unique_ptr<TeskObject> TeskObject::fromRecord(const TeskObjectRecord& record, TeskPage* page)
{
    auto object = std::make_unique<TeskObject>(record.classString, page, record.rectangle, utf16FromAnsi(record.name));
    for (const TeskHandler& handler : record.handlers)
        object->addHandler(
            { utf16FromAnsi(handler.eventName), utf16FromAnsi(handler.parameters), utf16FromAnsi(handler.body) });
    object->setSavedState(record.state);
    return object;
}

TeskObject::~TeskObject()
{
    destroyControl();
    if (m_savedState)
        freeMemory(m_savedState);
}

void TeskObject::setSavedState(const std::vector<uint8_t>& bytes)
{
    if (m_savedState) {
        freeMemory(m_savedState);
        m_savedState = MemoryHandle();
    }
    if (bytes.empty())
        return;
    m_savedState = allocateMemory(bytes.size());
    if (!m_savedState)
        return;
    MemoryLock lock(m_savedState);
    std::memcpy(lock.data(), bytes.data(), bytes.size());
}

std::vector<uint8_t> TeskObject::savedStateBytes() const
{
    if (!m_savedState)
        return {};
    MemoryLock lock(m_savedState);
    if (!lock.data())
        return {};
    return std::vector<uint8_t>(lock.bytes(), lock.bytes() + lock.size());
}

ControlSite::Placement TeskObject::placement(WindowHandle parent) const
{
    ControlSite::Placement placement;
    placement.style = ws::visible | ws::border;
    placement.rect = windowRange(m_rect);   // any stored rectangle: where the window layer puts it
    placement.parent = parent;
    placement.id = m_dispatchId;
    // What the control names itself by in its log lines.
    if (m_page)
        placement.place = ansiFromUtf16(m_page->name());
    placement.name = ansiFromUtf16(m_name);
    return placement;
}

bool TeskObject::canCreateControl(WindowHandle parent) const
{
    InterfacePtr<ControlSite> site;
    if (failed(ControlSite::create(m_classString, placement(parent), site)) || !site)
        return false;
    site->destroy();
    return true;
}

bool TeskObject::createControl(PageManager* player)
{
    if (m_site)
        destroyControl();
    m_player = player;
    WindowHandle parent = player ? player->window() : WindowHandle();
    if (failed(ControlSite::create(m_classString, placement(parent), m_site)) || !m_site) {
        m_site.reset();
        m_player = nullptr;
        showPlayerMessage("Can't create control " + ansiFromUtf16(m_name));
        return false;
    }
    IUnknown* control = m_site->control();
    m_oleControl = InterfacePtr<IOleControl>::query(control);
    m_pointContainer = InterfacePtr<IConnectionPointContainer>::query(control);
    connectEvents();
    if (m_savedState)
        loadControlState(m_savedState);
    m_dispatch = m_site->dispatch();
    adviseChanges();
    setRect(m_rect);
    if (WindowHandle window = controlWindow())
        updateWindow(window);
    notifyCreated();
    return true;
}

void TeskObject::connectEvents()
{
    if (!m_pointContainer)
        return;
    try {
        const ClassInfo& info = ClassInfoCache::process().lookup(m_classString);
        InterfacePtr<IConnectionPoint> point;
        if (failed(m_pointContainer->FindConnectionPoint(info.eventInterface, point.receive())) || !point) {
            m_pointContainer.reset();
            return;
        }
        auto sink = makeObject<ObjectEventSink>(m_player, m_name,
            CDispatchSink::eventTable(ClassInfoCache::process(), m_classString), m_site->control());
        uint32_t cookie = 0;
        if (failed(point->Advise(sink->unknown(), &cookie))) {
            sink->forgetControl();
            m_pointContainer.reset();
            return;
        }
        m_point = std::move(point);
        m_eventSink = InterfacePtr<CDispatchSink>::adopt(sink.detach());
        m_eventCookie = cookie;
    } catch (const CClassInfoException&) {
        m_point.reset();
        m_pointContainer.reset();
    }
}

void TeskObject::adviseChanges()
{
    IUnknown* control = m_site->control();
    if (auto data = InterfacePtr<IDataObject>::query(control)) {
        FormatEtc format;
        format.format = 0;
        format.targetDevice = nullptr;
        format.aspect = DVASPECT_CONTENT;
        format.index = -1;
        format.medium = TYMED_NULL;
        uint32_t connection = 0;
        if (succeeded(data->DAdvise(&format, ADVF_NODATA, this, &connection)))
            m_dataConnection = connection;
    }
    if (auto view = InterfacePtr<IViewObject>::query(control))
        m_viewAdvised = succeeded(view->SetAdvise(DVASPECT_CONTENT, 0, this));
}

void TeskObject::notifyCreated()
{
    InterfacePtr<IDispatch> activation;
    if (failed(m_site->control()->QueryInterface(pageActivationInterfaceId, activation.receiveVoid())) || !activation)
        return;
    DispParams none;
    HRESULT status = activation->Invoke(
        pageActivationDispId, Guid {}, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    if (failed(status))
        throw PageActivationError(status);
}

void TeskObject::saveControlState()
{
    if (!m_site)
        return;
    if (isWindow(controlWindow()) && m_player)
        m_player->updateWindow();
    if (!m_savedState)
        m_savedState = allocateMemory(0);
    if (m_savedState)
        writeState(m_savedState);
}

void TeskObject::writeState(MemoryHandle block)
{
    IUnknown* control = m_site ? m_site->control() : nullptr;
    if (!control)
        return;
    if (auto streamInit = InterfacePtr<IPersistStreamInit>::query(control)) {
        InterfacePtr<IStream> stream = createStreamOnMemoryBlock(block);
        if (stream)
            streamInit->Save(stream.get(), true);
    } else if (auto persistStream = InterfacePtr<IPersistStream>::query(control)) {
        InterfacePtr<IStream> stream = createStreamOnMemoryBlock(block);
        if (stream)
            persistStream->Save(stream.get(), true);
    } else if (auto persistStorage = InterfacePtr<IPersistStorage>::query(control)) {
        InterfacePtr<ILockBytes> bytes = createLockBytesOnMemoryBlock(block);
        InterfacePtr<IStorage> storage;
        if (bytes
            && succeeded(createStorageOnLockBytes(
                bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage.receive())))
            persistStorage->Save(storage.get(), false);
    }
}

void TeskObject::loadControlState(MemoryHandle block)
{
    IUnknown* control = m_site ? m_site->control() : nullptr;
    if (!control || !block)
        return;
    if (auto streamInit = InterfacePtr<IPersistStreamInit>::query(control)) {
        if (InterfacePtr<IStream> stream = createStreamOnMemoryBlock(block))
            streamInit->Load(stream.get());
    } else if (auto persistStream = InterfacePtr<IPersistStream>::query(control)) {
        if (InterfacePtr<IStream> stream = createStreamOnMemoryBlock(block))
            persistStream->Load(stream.get());
    } else if (auto persistStorage = InterfacePtr<IPersistStorage>::query(control)) {
        InterfacePtr<ILockBytes> bytes = createLockBytesOnMemoryBlock(block);
        InterfacePtr<IStorage> storage;
        if (bytes && succeeded(openStorageOnLockBytes(bytes.get(), STGM_READ | STGM_SHARE_EXCLUSIVE, storage.receive())))
            persistStorage->Load(storage.get());
    }
}

void TeskObject::destroyControl(Repaint repaint)
{
    if (repaint == Repaint::first && m_site && isWindow(controlWindow()) && m_player)
        m_player->updateWindow();
    if (m_eventSink) {
        if (m_point)
            m_point->Unadvise(m_eventCookie);
        static_cast<ObjectEventSink*>(m_eventSink.get())->forgetControl();
        m_eventSink.reset();
        m_eventCookie = 0;
    }
    m_point.reset();
    m_pointContainer.reset();
    // The control keeps this object as its advise sink: take it back before the object can go.
    if (m_site && m_site->control()) {
        if (m_dataConnection)
            if (auto data = InterfacePtr<IDataObject>::query(m_site->control()))
                data->DUnadvise(m_dataConnection);
        if (m_viewAdvised)
            if (auto view = InterfacePtr<IViewObject>::query(m_site->control()))
                view->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    }
    m_dataConnection = 0;
    m_viewAdvised = false;
    m_dispatch.reset();
    m_oleControl.reset();
    if (m_site) {
        InterfacePtr<ControlSite> site = std::move(m_site);
        site->destroy();
    }
    m_player = nullptr;
}

Rect TeskObject::setRect(const Rect& rectangle)
{
    Rect previous = m_rect;
    m_rect = rectangle;
    WindowHandle window = controlWindow();
    if (!m_site || !window)
        return previous;
    Rect target = windowRange(normalised(rectangle));
    m_site->setRect(target);
    moveWindow(window, target, true);
    updateWindow(window);
    Rect actual;
    if (!windowRect(window, actual))
        return previous;
    WindowHandle parent = m_player ? m_player->window() : parentOf(window);
    Point topLeft { actual.left, actual.top };
    Point bottomRight { actual.right, actual.bottom };
    mapWindowPoints(WindowHandle(), parent, topLeft);
    mapWindowPoints(WindowHandle(), parent, bottomRight);
    // Keep the orientation the caller gave: swapped edges stay swapped.
    bool swappedX = rectangle.right < rectangle.left;
    bool swappedY = rectangle.bottom < rectangle.top;
    m_rect.left = swappedX ? bottomRight.x : topLeft.x;
    m_rect.right = swappedX ? topLeft.x : bottomRight.x;
    m_rect.top = swappedY ? bottomRight.y : topLeft.y;
    m_rect.bottom = swappedY ? topLeft.y : bottomRight.y;
    return previous;
}

void TeskObject::serializeHandlers(Archive& archive)
{
    for (const TeskHandler& handler : TeskDocumentReader::readHandlers(archive))
        addHandler({ utf16FromAnsi(handler.eventName), utf16FromAnsi(handler.parameters), utf16FromAnsi(handler.body) });
}

void TeskObject::serializeState(Archive& archive)
{
    int32_t size = archive.readInt32();
    if (size < 0)
        throw TeskDocumentError(TeskDocumentError::Kind::badData, "negative state size in project document");
    // The bytes are read as they arrive: a damaged size cannot allocate more than the data holds.
    setSavedState(size > 0 ? archive.readBlock(uint32_t(size)) : std::vector<uint8_t>());
}

bool TeskObject::addTexts(bool withBody)
{
    if (m_handlers.empty())
        return true;
    PageManager* pageManager = m_page ? m_page->pageManager() : m_player;
    bool allAdded = true;
    for (const ScriptHandler& handler : m_handlers) {
        ScriptHandlerScope scope(m_name, handler.eventName);
        if (!pageManager || !pageManager->addScriptText(handlerSubText(m_name, handler, withBody)))
            allAdded = false;
    }
    return allAdded;
}

bool TeskObject::addHandlersToScript() { return addTexts(true); }

bool TeskObject::removeHandlersFromScript() { return addTexts(false); }

WindowHandle TeskObject::controlWindow() const { return m_site ? m_site->window() : WindowHandle(); }

IDispatch* TeskObject::controlDispatch() const
{
    if (!m_site)
        return nullptr;
    return m_site->dispatch().detach();
}

HRESULT TeskObject::QueryInterface(const Guid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IUnknown::iid || iid == IAdviseSink::iid) {
        *object = static_cast<IAdviseSink*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

} // namespace vn
