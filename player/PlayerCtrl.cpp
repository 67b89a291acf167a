#include "player/PlayerCtrl.h"

#include "player/PlayerControlIds.h"
#include "player/OpeningSlices.h"
#include "player/PlayerPropPage.h"
#include "player/TeskDocumentLoader.h"
#include "player/TeskDocumentReader.h"
#include "player/TeskPage.h"

#include "mainobject/VandroInterfaces.h"
#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ControlSite.h"
#include "platform/gui/controls/DialogAbout.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/ProgramEnd.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/SystemColors.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/ErrorBoundary.h"
#include "platform/sys/PathMapping.h"

#include <algorithm>
#include <stdexcept>

namespace vn {

using namespace plat;

namespace {

constexpr const char16_t* scriptLanguage = u"VBScript";
constexpr const char* aboutTitle = "About Player Control";
constexpr const char* aboutText = "Player Control, Version 1.0";

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The folder of a document path (platform form) as TeskDocument.Path gives it: the host's
// absolute form ("/home/me/scene", taken against the current directory when the path is
// relative), one separator throughout, without a trailing one; names the code page lacks in the
// form that maps back (HostNames.h).
std::string absoluteFolderOf(const std::string& path)
{
    const std::string host = hostPathText(path);
    const size_t separator = host.find_last_of('/');
    if (separator == std::string::npos)
        return std::string();
    return separator == 0 ? host.substr(0, 1) : host.substr(0, separator);
}

// Counts a running page switch for as long as it lives.
class SwitchScope {
public:
    explicit SwitchScope(int32_t& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~SwitchScope() { --m_depth; }
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;

private:
    int32_t& m_depth;
};

} // namespace

ServerModule& CPlayerCtrl::serverModule()
{
    static ServerModule s_module;
    return s_module;
}

CPlayerCtrl::CPlayerCtrl()
    : ControlBase(playerControlClassId, player::eventsId, player::miscStatus)
    , m_count(serverModule())
    , m_headerValue(TeskDocument::defaultHeaderValue)
    , m_navigator(this)
{
    setTypeLibrary(player::libraryId, 1, 0, player::dispatchId);
    declareMembers();
    m_script.initialise(this, scriptLanguage);
    m_documentItem = makeObject<TeskDocumentDispatchSink>(&m_script, this, &m_navigator);
    m_defaultMainItem = makeObject<TeskNullMainDispatchSink>();
    m_mainEventHandler = InterfacePtr<IDispatch>(m_defaultMainItem.get());
    linkEngine();
}

CPlayerCtrl::~CPlayerCtrl()
{
    deletePages();
    m_script.close();
    unlinkEngine();
    if (m_probeParent)
        destroyWindow(m_probeParent);
}

void CPlayerCtrl::linkEngine()
{
    InterfacePtr<IVandroEngine> engine;
    if (succeeded(createInstance(vandroMainClassId, nullptr, CLSCTX_INPROC_SERVER, IVandroEngine::iid, engine.receiveVoid())))
        m_engine = std::move(engine);
}

void CPlayerCtrl::unlinkEngine() { m_engine.reset(); }

// --- _DPlayer -------------------------------------------------------------------------------

void CPlayerCtrl::declareMembers()
{
    auto answer = [](DispatchCall& call, Variant value) {
        call.setResult(std::move(value));
        return S_OK;
    };
    m_dispatchTable.property(
        u"DocumentURL", playerDispatch::documentUrl,
        [this, answer](DispatchCall& call) { return answer(call, Variant(std::u16string_view(getDocumentURL()))); },
        [this](DispatchCall& call) {
            Variant value;
            HRESULT status = call.putValueAs(VT_BSTR, value);
            if (succeeded(status))
                setDocumentURL(value.text());
            return status;
        });
    m_dispatchTable.property(u"CurrentPage", playerDispatch::currentPage,
        [this, answer](DispatchCall& call) { return answer(call, Variant(std::u16string_view(getCurrentPage()))); });
    m_dispatchTable.property(
        u"MainEventHandler", playerDispatch::mainEventHandler,
        [this, answer](DispatchCall& call) { return answer(call, Variant(m_mainEventHandler.get())); },
        [this](DispatchCall& call) {
            const Variant& put = call.putValue();
            if (put.type() == VT_EMPTY || put.type() == VT_NULL) {
                setMainEventHandler(nullptr);
                return S_OK;
            }
            Variant value;
            HRESULT status = call.putValueAs(VT_DISPATCH, value);
            if (succeeded(status))
                setMainEventHandler(value.dispatch());
            return status;
        });
    m_dispatchTable.property(u"ProjectWindowWidth", playerDispatch::projectWindowWidth,
        [this, answer](DispatchCall& call) { return answer(call, Variant(m_projectWidth)); });
    m_dispatchTable.property(u"ProjectWindowHeight", playerDispatch::projectWindowHeight,
        [this, answer](DispatchCall& call) { return answer(call, Variant(m_projectHeight)); });
    // A page move that fails inside a control's activation comes back as an exception answer.
    auto move = [](DispatchCall& call, auto body) -> HRESULT {
        try {
            call.setResult(Variant(body()));
            return S_OK;
        } catch (const std::exception& failure) {
            return call.raise(E_FAIL, u"Player", utf16FromAnsi(failure.what()));
        }
    };
    m_dispatchTable.method(u"NextPage", playerDispatch::nextPage,
        [this, move](DispatchCall& call) { return move(call, [&] { return nextPage(); }); }, 0, 0);
    m_dispatchTable.method(u"PrevPage", playerDispatch::prevPage,
        [this, move](DispatchCall& call) { return move(call, [&] { return prevPage(); }); }, 0, 0);
    m_dispatchTable.method(u"FirstPage", playerDispatch::firstPage,
        [this, move](DispatchCall& call) { return move(call, [&] { return firstPage(); }); }, 0, 0);
    m_dispatchTable.method(u"LastPage", playerDispatch::lastPage,
        [this, move](DispatchCall& call) { return move(call, [&] { return lastPage(); }); }, 0, 0);
    m_dispatchTable.method(u"GotoPage", playerDispatch::gotoPage, [this, move](DispatchCall& call) {
        std::u16string name;
        PLAT_RETURN_IF_FAILED(call.textArgument(0, name));
        return move(call, [&] { return gotoPage(name); });
    }, 1, 1);
    m_dispatchTable.method(u"ReloadDocument", playerDispatch::reloadDocument, [this](DispatchCall&) {
        ReloadDocument();
        return S_OK;
    }, 0, 0);
    m_dispatchTable.method(u"ResetDocument", playerDispatch::resetDocument, [this](DispatchCall&) {
        ResetDocument();
        return S_OK;
    }, 0, 0);
    m_dispatchTable.method(u"AboutBox", playerDispatch::aboutBox, [this](DispatchCall&) {
        AboutBox();
        return S_OK;
    }, 0, 0);
}

std::u16string CPlayerCtrl::getDocumentURL() const { return utf16FromAnsi(m_documentUrl); }

std::u16string CPlayerCtrl::getCurrentPage() const { return m_currentPage ? m_currentPage->name() : std::u16string(); }

void CPlayerCtrl::setMainEventHandler(IDispatch* handler)
{
    m_mainEventHandler = InterfacePtr<IDispatch>(handler ? handler : static_cast<IDispatch*>(m_defaultMainItem.get()));
}

void CPlayerCtrl::setDocumentURL(std::u16string_view value)
{
    const std::string text = ansiFromUtf16(value);
    const std::string path = trimmed(text);
    if (path.empty())
        return;
    if (!m_windowReady) {
        m_documentUrl = text;
        setModified();
        return;
    }
    // A failure of any step is swallowed (its line goes to the fatal log): the player shows its
    // own message and stays usable.
    if (!swallowFailure([&] { clearDocument(); })) {
        showPlayerMessage(playerText::playerReset);
        setModified();
        return;
    }
    if (swallowFailure(false, [&] { return openDocument(path); }))
        m_documentUrl = path;
    else if (!swallowFailure([&] { clearDocument(true); }))
        showPlayerMessage(playerText::playerReset);
    setModified();
}

void CPlayerCtrl::ReloadDocument()
{
    if (m_documentUrl.empty())
        return;
    const std::string path = m_documentUrl;
    if (!swallowFailure([&] {
            clearDocument();
            setDocumentURL(utf16FromAnsi(path));
        }))
        showPlayerMessage(playerText::reloadFailed);
}

void CPlayerCtrl::ResetDocument()
{
    if (!swallowFailure([&] { clearDocument(); }))
        showPlayerMessage(playerText::resetFailed);
}

void CPlayerCtrl::AboutBox() { runAboutDialog(window(), aboutTitle, aboutText); }

HRESULT CPlayerCtrl::DoVerb(int32_t verb)
{
    if (verb != OLEIVERB_PROPERTIES)
        return ControlBase::DoVerb(verb);
    auto page = makeObject<CPlayerPropPage>();
    page->edit(this, window());
    return S_OK;
}

// --- persistence and window -----------------------------------------------------------------

void CPlayerCtrl::doPropertyExchange(PropertyExchange& exchange)
{
    exchange.exchangeVersion(m_propertyVersion, player::propertyVersion);
    exchangeStockProperties(exchange);
    if (exchange.isLoading() && m_windowReady) {
        std::string value;
        exchange.exchangeText(value, "");
        setDocumentURL(utf16FromAnsi(value));
    } else {
        exchange.exchangeText(m_documentUrl, "");
    }
    removeBorder();
}

void CPlayerCtrl::removeBorder()
{
    const WindowHandle handle = ControlBase::window();
    if (handle && (windowStyle(handle) & ws::border))
        modifyStyle(handle, ws::border, 0, swp::frameChanged);
}

int32_t CPlayerCtrl::onCreate()
{
    if (!m_documentUrl.empty()) {
        const std::string path = m_documentUrl;
        m_documentUrl.clear();
        bool opened = false;
        if (!swallowFailure([&] { opened = openDocument(path); }))
            showPlayerMessage(playerText::projectLoading);
        if (opened)
            m_documentUrl = path;
        else if (!swallowFailure([&] { clearDocument(true); }))
            showPlayerMessage(playerText::projectReset);
    }
    m_windowReady = true;
    removeBorder();
    ControlBase::setModified(false);
    return 0;
}

void CPlayerCtrl::onDestroy()
{
    m_windowReady = false;
    deletePages();
    if (m_probeParent)
        destroyWindow(m_probeParent);
    m_probeParent = {};
}

void CPlayerCtrl::onSize(int32_t, int32_t) { removeBorder(); }

void CPlayerCtrl::onDraw(DeviceContext& dc, const Rect& bounds)
{
    if (m_engine)
        m_engine->requestRepaint(&dc);
    dc.fillRect(bounds, Brush::solid(systemColor(SystemColor::Window)));
}

LResult CPlayerCtrl::onMessage(MessageId message, WParam wParam, LParam lParam)
{
    if (message == playerRunPendingMoveMessage) {
        // Taken in a turn of a page's opening (OpeningSlices.h): the move waits for its end.
        if (OpeningSlices::turning()) {
            m_hostMoveDeferred = true;
            return 0;
        }
        m_hostMoveDeferred = false;
        try {
            m_navigator.runPending();
        } catch (const std::exception&) {
            // The page stays as far as its entering got; the message loop goes on.
        }
        return 0;
    }
    return ControlBase::onMessage(message, wParam, lParam);
}

bool CPlayerCtrl::ignoresEvents() { return plat::quitRequested(); }

void CPlayerCtrl::updateWindow()
{
    // A window that is being destroyed is not painted: its children, the controls among them,
    // stay in it until its destruction ends, and would be painted for nothing.
    if (!m_windowReady)
        return;
    if (const WindowHandle handle = ControlBase::window())
        plat::updateWindow(handle);
}

// --- document life cycle --------------------------------------------------------------------

bool CPlayerCtrl::canCreateControl(const std::string& classString)
{
    if (!m_probeParent || !isWindow(m_probeParent)) {
        CreateParams params;
        params.style = ws::popup;
        params.rect = {0, 0, 200, 200};
        m_probeParent = createWindow(params);
    }
    ControlSite::Placement placement;
    placement.style = ws::visible | ws::border;
    placement.rect = {0, 0, 100, 50};
    placement.parent = m_probeParent;
    InterfacePtr<ControlSite> site;
    const HRESULT status = ControlSite::create(classString, placement, site);
    if (site)
        site->destroy();
    return succeeded(status);
}

bool CPlayerCtrl::openDocument(const std::string& path)
{
    const auto opening = std::chrono::steady_clock::now();
    TeskDocument document;
    if (!TeskDocumentLoader::open(path, document,
            [this](const std::string& classString) { return canCreateControl(classString); }))
        return false;
    // The scripts may ask for it from the first handler on (OnLoadDocument).
    m_documentFolder = utf16FromAnsi(absoluteFolderOf(path));
    loadProject(document, opening);
    return true;
}

void CPlayerCtrl::loadProject(TeskDocument& document, std::chrono::steady_clock::time_point opening)
{
    if (teskVersion::hasHeader(document.version)) {
        m_headerValue = document.headerValue;
        m_headerRecord = document.headerRecord;
    }
    if (teskVersion::hasDocumentName(document.version))
        m_documentName = utf16FromAnsi(document.name);
    if (document.windowWidth && document.windowHeight) {
        m_projectWidth = *document.windowWidth;
        m_projectHeight = *document.windowHeight;
    }
    if (document.mainPage)
        m_mainPage = TeskPage::fromRecord(*document.mainPage, this);
    for (const TeskPageRecord& record : document.pages)
        m_pages.push_back(TeskPage::fromRecord(record, this));
    m_documentItem->addHandlers(document.handlers);

    const std::optional<size_t> start = document.startPage();
    m_currentPage = start && *start < m_pages.size() ? m_pages[*start].get() : nullptr;
    const uint64_t generation = m_generation;
    // The document's reading and its pages' objects count toward its first page's opening (and
    // toward none later, also when no page opens).
    OpeningSlices::countSpentBefore(std::chrono::steady_clock::now() - opening);
    struct SpentTaken {
        ~SpentTaken() { OpeningSlices::countSpentBefore({}); }
    } spentTaken;
    if (m_mainPage) {
        m_mainPage->createControls(this);
        // The program's end, come while the main page's controls were made, stops the loading.
        if (!m_mainPage->madeWhole())
            return;
    }
    m_documentItem->addHandlersToScript();
    m_documentItem->fireScriptEvent(u"OnLoadDocument");
    // A program whose end came while the document loaded (its OnLoadDocument stopped by a
    // signal or the exit time) enters no page.
    if (!m_currentPage || generation != m_generation || plat::quitRequested())
        return;
    {
        SwitchScope switching(m_switching);
        m_currentPage->enter(this);
        if (generation == m_generation && m_currentPage->madeWhole())
            fireEnteringPage();
    }
    postDeferredMove();
}

void CPlayerCtrl::clearDocument(bool evenWithoutDocument)
{
    if (m_documentUrl.empty() && !evenWithoutDocument)
        return;
    ++m_generation;
    m_documentUrl.clear();
    m_documentName.clear();
    m_documentFolder.clear();
    m_headerValue = TeskDocument::defaultHeaderValue;
    m_headerRecord = {};
    m_currentPage = nullptr;
    m_script.close();
    m_script.initialise(this, scriptLanguage);
    // The document's handlers go with the document.
    m_documentItem = makeObject<TeskDocumentDispatchSink>(&m_script, this, &m_navigator);
    deletePages();
    setModified();
}

void CPlayerCtrl::deletePages()
{
    m_currentPage = nullptr;
    // At the program's end, a teardown that lasts is cut short: the project's close runs (its
    // Class_Terminate handlers), and the program ends with what is left of the pages.
    auto destroyControls = [this](const std::unique_ptr<TeskPage>& page) {
        if (page && !page->destroyControlsAtProgramEnd()) {
            m_script.close();
            endProcessNow();
        }
    };
    destroyControls(m_mainPage);
    for (const auto& page : m_pages)
        destroyControls(page);
    m_mainPage.reset();
    m_pages.clear();
}

// --- page moves -----------------------------------------------------------------------------

void CPlayerCtrl::fireEnteringPage() { fireEvent(playerEvents::onEnteringPage, {}); }

void CPlayerCtrl::fireExitingPage() { fireEvent(playerEvents::onExitingPage, {}); }

bool CPlayerCtrl::switchToPage(TeskPage* page)
{
    if (page == m_currentPage)
        return true;
    const uint64_t generation = m_generation;
    {
        SwitchScope switching(m_switching);
        if (m_currentPage) {
            fireExitingPage();
            // A container that cleared or replaced the document meanwhile ends the switch.
            if (generation != m_generation)
                return true;
            m_currentPage->leave();
        }
        if (const WindowHandle handle = ControlBase::window()) {
            invalidateRect(handle, nullptr, Erase::Yes);
            plat::updateWindow(handle);
        }
        m_currentPage = page;
        page->enter(this);
        if (generation == m_generation && page->madeWhole())
            fireEnteringPage();
    }
    postDeferredMove();
    return true;
}

bool CPlayerCtrl::deferWhileBusy(const std::function<void()>& request)
{
    if (m_switching == 0 && CDispatchSink::eventNesting() == 0)
        return false;
    request();
    m_hostMoveDeferred = true;
    return true;
}

void CPlayerCtrl::postDeferredMove()
{
    if (m_switching > 0 || !m_hostMoveDeferred || CDispatchSink::eventNesting() > 0)
        return;
    if (const WindowHandle handle = ControlBase::window())
        postMessage(handle, playerRunPendingMoveMessage);
}

void CPlayerCtrl::runPendingMoveMessage()
{
    // Sent, not posted: the move runs while the control whose event asked for it is still
    // firing that event, so no other event of the page being left runs on it.
    if (const WindowHandle handle = ControlBase::window())
        sendMessage(handle, playerRunPendingMoveMessage);
}

bool CPlayerCtrl::nextPage()
{
    if (deferWhileBusy([&] { m_navigator.next(); }))
        return true;
    auto at = std::find_if(m_pages.begin(), m_pages.end(), [&](const auto& page) { return page.get() == m_currentPage; });
    if (at == m_pages.end() || at + 1 == m_pages.end())
        return false;
    return switchToPage((at + 1)->get());
}

bool CPlayerCtrl::prevPage()
{
    if (deferWhileBusy([&] { m_navigator.prev(); }))
        return true;
    auto at = std::find_if(m_pages.begin(), m_pages.end(), [&](const auto& page) { return page.get() == m_currentPage; });
    if (at == m_pages.end() || at == m_pages.begin())
        return false;
    return switchToPage((at - 1)->get());
}

bool CPlayerCtrl::firstPage()
{
    if (deferWhileBusy([&] { m_navigator.first(); }))
        return true;
    if (m_pages.empty())
        return false;
    return switchToPage(m_pages.front().get());
}

bool CPlayerCtrl::lastPage()
{
    if (deferWhileBusy([&] { m_navigator.last(); }))
        return true;
    if (m_pages.empty())
        return false;
    return switchToPage(m_pages.back().get());
}

bool CPlayerCtrl::gotoPage(std::u16string_view name)
{
    if (deferWhileBusy([&] { m_navigator.gotoPage(name); }))
        return true;
    for (const auto& page : m_pages)
        if (page->name() == name)
            return switchToPage(page.get());
    return false;
}

TeskObject* CPlayerCtrl::currentObjectNamed(std::u16string_view name)
{
    return m_currentPage ? m_currentPage->findObject(name) : nullptr;
}

bool CPlayerCtrl::setControlPosition(std::u16string_view name, int32_t left, int32_t top)
{
    TeskObject* object = currentObjectNamed(name);
    if (!object)
        return false;
    const Rect old = object->rect();
    object->setRect(Rect {left, top, saturated(int64_t(left) + old.width()), saturated(int64_t(top) + old.height())});
    return true;
}

bool CPlayerCtrl::setControlSize(std::u16string_view name, int32_t width, int32_t height)
{
    TeskObject* object = currentObjectNamed(name);
    if (!object)
        return false;
    const Rect old = object->rect();
    object->setRect(Rect {old.left, old.top, saturated(int64_t(old.left) + width), saturated(int64_t(old.top) + height)});
    return true;
}

// --- what the script host asks --------------------------------------------------------------

bool CPlayerCtrl::addScriptText(std::u16string_view text) { return m_script.addScriptText(text); }

IDispatch* CPlayerCtrl::currentPageItem() { return m_currentPage ? m_currentPage->pageItem() : nullptr; }

std::optional<DispId> CPlayerCtrl::findObject(std::u16string_view name)
{
    for (TeskPage* page : {m_currentPage, m_mainPage.get()}) {
        if (!page)
            continue;
        for (const auto& object : page->objects())
            if (equalsIgnoringCase(object->name(), name))
                return object->dispatchId();
    }
    return std::nullopt;
}

IDispatch* CPlayerCtrl::objectDispatch(DispId id)
{
    for (TeskPage* page : {m_currentPage, m_mainPage.get()}) {
        if (!page)
            continue;
        for (const auto& object : page->objects())
            if (object->dispatchId() == id)
                return object->controlDispatch();
    }
    return nullptr;
}

} // namespace vn
