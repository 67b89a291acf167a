#include "control/PlugCompoCtrl.h"

#include "control/PlugCompoIds.h"
#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "ide/LabelView.h"
#include "ide/WorkScreenContainer.h"
#include "platform/sys/CodePage.h"

#include <exception>
#include <string>

namespace vn {

using namespace plat;

void ViewCreationCmd::execute()
{
    if (m_control)
        m_control->createView();
}

ServerModule& CPlugCompoCtrl::serverModule()
{
    static ServerModule s_module;
    return s_module;
}

CPlugCompoCtrl::CPlugCompoCtrl()
    : ControlBase(plugcompo::classId, plugcompo::eventsId, plugcompo::miscStatus)
    , m_count(serverModule())
{
    setTypeLibrary(plugcompo::libraryId, 1, 0, plugcompo::dispatchId);
    declareMethods();
    // The views of the controls live on the work screens of their pages, with label columns.
    static const bool s_workScreens = [] {
        installWorkScreens();
        installLabelViews();
        installHoverHints();
        return true;
    }();
    (void)s_workScreens;
}

CPlugCompoCtrl::~CPlugCompoCtrl()
{
    // Normally done when the window went; a control released without its destroy hook must
    // still leave no creation command queued against it and no view on a work screen.
    if (!m_host.isClosed())
        onDestroy();
    m_creationCommand.release();
    m_host.release();
}

void CPlugCompoCtrl::declareMethods()
{
    // A failure inside the network run never leaves the component: the caller gets the
    // exception answer (DISP_E_EXCEPTION, source "VNCore", code E_FAIL, the failure's text) and
    // the control stays usable. A method that the view's processor does not take (InjectText on
    // a SignalScriptSrc, any of them on a display) is not supported: DISP_E_MEMBERNOTFOUND, which
    // a script sees as error 438. Without a view, before its first idle pass, each does nothing.
    auto answer = [](bool taken) { return taken ? S_OK : DISP_E_MEMBERNOTFOUND; };
    m_dispatchTable.method(u"InjectSignal", plugcompo::injectSignal, [this, answer](DispatchCall& call) {
        return call.guarded(u"VNCore", [&] {
            ProcessorView* view = m_host.view();
            return view ? answer(view->injectSignal()) : S_OK;
        });
    }, 0, 0);
    // A value is taken as the script's CBool takes it: a number is true unless 0, a text is
    // "True" or "False" (any case) or a number's text.
    m_dispatchTable.method(u"InjectBoolean", plugcompo::injectBoolean, [this, answer](DispatchCall& call) {
        Variant value;
        PLAT_RETURN_IF_FAILED(call.argumentAs(0, VT_BOOL, value));
        return call.guarded(u"VNCore", [&] {
            ProcessorView* view = m_host.view();
            return view ? answer(view->injectBoolean(value.boolValue() != 0)) : S_OK;
        });
    }, 1, 1);
    m_dispatchTable.method(u"InjectInteger", plugcompo::injectInteger, [this, answer](DispatchCall& call) {
        int32_t value = 0;
        PLAT_RETURN_IF_FAILED(call.int32Argument(0, value));
        return call.guarded(u"VNCore", [&] {
            ProcessorView* view = m_host.view();
            return view ? answer(view->injectInteger(value)) : S_OK;
        });
    }, 1, 1);
    m_dispatchTable.method(u"InjectReal", plugcompo::injectReal, [this, answer](DispatchCall& call) {
        double value = 0;
        PLAT_RETURN_IF_FAILED(call.doubleArgument(0, value));
        return call.guarded(u"VNCore", [&] {
            ProcessorView* view = m_host.view();
            return view ? answer(view->injectReal(float(value))) : S_OK;
        });
    }, 1, 1);
    m_dispatchTable.method(u"InjectText", plugcompo::injectText, [this, answer](DispatchCall& call) {
        std::u16string value;
        PLAT_RETURN_IF_FAILED(call.textArgument(0, value));
        // The engine's texts end at their first NUL character: such a text is refused whole,
        // before anything is sent, rather than sent cut short.
        if (size_t zero = value.find(u'\0'); zero != std::u16string::npos)
            return call.raise(E_INVALIDARG, u"VNCore",
                u"InjectText: the text holds a NUL character (Chr(0)) at position " + utf16FromAnsi(std::to_string(zero + 1))
                    + u", and a text sent into a network ends at its first NUL; nothing was sent");
        return call.guarded(u"VNCore", [&] {
            ProcessorView* view = m_host.view();
            return view ? answer(view->injectText(Str(ansiFromUtf16(value).c_str()))) : S_OK;
        });
    }, 1, 1);
}

// --- IStateMan ------------------------------------------------------------------------------

void CPlugCompoCtrl::startTracking()
{
    ControlBase::setModified(false);
    m_trackingStarted = true;
}

void CPlugCompoCtrl::setModifiedState(bool modified)
{
    if (m_trackingStarted)
        ControlBase::setModified(modified);
}

// --- events ---------------------------------------------------------------------------------

void CPlugCompoCtrl::sendSignal() { fireEvent(plugcompo::sendSignal, {}); }

void CPlugCompoCtrl::sendBoolean(bool value) { fireEvent(plugcompo::sendBoolean, {Variant(value)}); }

void CPlugCompoCtrl::sendInteger(int32_t value) { fireEvent(plugcompo::sendInteger, {Variant(value)}); }

void CPlugCompoCtrl::sendReal(float value) { fireEvent(plugcompo::sendReal, {Variant(double(value))}); }

void CPlugCompoCtrl::sendText(const Str& value)
{
    fireEvent(plugcompo::sendText, {Variant(std::u16string_view(utf16FromAnsi(value.c_str())))});
}

void CPlugCompoCtrl::insertControl(const Str& classId, int16_t mode, int16_t width, int16_t height)
{
    fireEvent(plugcompo::insertControl, {Variant(std::u16string_view(utf16FromAnsi(classId.c_str()))), Variant(mode),
                                         Variant(width), Variant(height)});
}

// --- view -----------------------------------------------------------------------------------

ControlPlace CPlugCompoCtrl::placeGivenBySite() const
{
    ControlPlace place;
    if (auto names = InterfacePtr<IControlNames>::query(site())) {
        std::string page, name;
        if (succeeded(names->GetNames(&page, &name))) {
            place.page = Str(page.c_str());
            place.control = Str(name.c_str());
        }
    }
    return place;
}

void CPlugCompoCtrl::createView()
{
    if (m_host.view()) {
        ControlBase::setModified(false);
        return;
    }
    m_host.setView(makeObj<ProcessorView>(window(), static_cast<IStateMan*>(this), static_cast<IScriptSinks*>(this), true));
}

void CPlugCompoCtrl::doPropertyExchange(PropertyExchange& exchange)
{
    exchange.exchangeVersion(m_propertyVersion, plugcompo::propertyVersion);
    exchangeStockProperties(exchange);
    if (!m_windowCreated)
        return;
    if (exchange.isLoading()) {
        std::string presentation, stored, reserved1, reserved2;
        exchange.exchangeText(presentation, "");
        exchange.exchangeText(stored, "");
        exchange.exchangeText(reserved1, "");
        exchange.exchangeText(reserved2, "");
        m_host.release();
        m_host.setView(makeObj<ProcessorView>(window(), static_cast<IStateMan*>(this),
                                              static_cast<IScriptSinks*>(this), Str(presentation.c_str()),
                                              Str(stored.c_str()), placeGivenBySite()));
        return;
    }
    if (!m_trackingStarted || !isModified())
        return;
    std::string presentation, stored, reserved1, reserved2;
    if (ProcessorView* view = m_host.view()) {
        presentation = view->buildPresentationData().c_str();
        stored = view->buildStoredData().c_str();
    }
    exchange.exchangeText(presentation, "");
    exchange.exchangeText(stored, "");
    exchange.exchangeText(reserved1, "");
    exchange.exchangeText(reserved2, "");
}

// --- window ---------------------------------------------------------------------------------

bool CPlugCompoCtrl::preCreateWindow(CreateParams& params)
{
    params.style = ws::child | ws::clipSiblings;
    return true;
}

int32_t CPlugCompoCtrl::onCreate()
{
    if (!zdkManagerReady())
        return -1;
    m_creationCommand.release();
    Ref<ACommand> command = makeObj<ViewCreationCmd>(this);
    m_creationCommand = command;
    getVandrel()->postCommand(command);
    m_windowCreated = true;
    m_host.onCreate();
    return 0;
}

void CPlugCompoCtrl::onDestroy()
{
    // A creation command still waiting must never run against this control.
    if (m_creationCommand)
        m_creationCommand.destroySupplier();
    m_host.onDestroy();
}

void CPlugCompoCtrl::onSize(int32_t, int32_t) { m_host.onSize(); }

void CPlugCompoCtrl::onSetFocus() { m_host.onSetFocus(); }

void CPlugCompoCtrl::onDraw(DeviceContext& dc, const Rect&) { m_host.onPaint(dc); }

} // namespace vn
