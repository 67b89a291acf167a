#include "core/Vandrel.h"

#include "core/DueViews.h"
#include "core/Emissions.h"
#include "core/Exceptions.h"
#include "core/FatalLog.h"
#include "core/HandOff.h"
#include "core/HoverHelp.h"
#include "core/KeyStrokeCmd.h"
#include "core/LinkStages.h"
#include "core/RefreshTimer.h"
#include "core/RunLogged.h"
#include "core/StdProcessor.h"
#include "core/VandroUI.h"
#include "mainobject/VandroInterfaces.h"
#include "platform/com/Activation.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Window.h"
#include "platform/sys/Thread.h"
#include "platform/sys/Uuid.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <thread>
#include <utility>

namespace vn {

namespace {

Vandrel* s_manager = nullptr;

constexpr const char* messageWindowClass = "ManagerMessageWindow";

// The work screen of that parent window, as findByWindow, without a reference of its own:
// letting a reference to a work screen that no root holds go walks its client ring, which holds
// a weak link of each of its views.
ProViewContainer* containerOfWindow(const ProViewContainerSet& set, plat::WindowHandle parent)
{
    if (parent)
        for (const Ref<ProViewContainer>& container : set.containers())
            if (container->getParentWindow() == parent)
                return container.get();
    return nullptr;
}

bool holdsView(ProViewContainer& container, IProcessorView* view)
{
    for (const Ref<IProcessorView>& each : container.views())
        if (each.get() == view)
            return true;
    return false;
}

} // namespace

// --- the set of work screens -------------------------------------------------------------------

void ProViewContainerSet::remove(ProViewContainer* container)
{
    for (auto it = m_containers.begin(); it != m_containers.end(); ++it)
        if (it->get() == container) {
            m_containers.erase(it);
            return;
        }
}

Ref<ProViewContainer> ProViewContainerSet::findByWindow(plat::WindowHandle parent) const
{
    for (const Ref<ProViewContainer>& container : m_containers)
        if (parent && container->getParentWindow() == parent)
            return container;
    return Ref<ProViewContainer>();
}

Ref<ProViewContainer> ProViewContainerSet::currentEditContainer() const
{
    for (const Ref<ProViewContainer>& container : m_containers) {
        if (!container->isEditable())
            continue;
        plat::WindowHandle child = container->getParentWindow();
        plat::WindowHandle client = plat::parentOf(child);
        if (client && plat::handleFromParam(uintptr_t(plat::sendMessage(client, plat::wm::mdiGetActive))) == child)
            return container;
    }
    return Ref<ProViewContainer>();
}

// --- life ------------------------------------------------------------------------------------

Vandrel* getVandrel()
{
    if (!s_manager)
        s_manager = new Vandrel();
    return s_manager;
}

Vandrel* Vandrel::existing() { return s_manager; }

void Vandrel::destroy()
{
    Vandrel* manager = s_manager;
    if (!manager)
        return;
    manager->shutdown();
    s_manager = nullptr;
    delete manager;
}

Vandrel::Vandrel()
    : m_catalogue(&TypeCatalogue::instance()), m_clock("Vandrel", true), m_queueLock(newCriticalSection()),
      m_commands(makeObj<ListOfCommands>()), m_ui(makeObj<VandroUI>()), m_dueViews(std::make_unique<DueViews>()),
      m_linkStages(std::make_unique<LinkStages>()),
      m_hoverHelp(std::make_unique<HoverHelp>())
{
    // Linked only when the creation answers exactly S_OK; otherwise the engine works without it.
    plat::InterfacePtr<IVandroMain> main;
    plat::HRESULT status = plat::createInstance(vandroMainClassId, nullptr, plat::CLSCTX_INPROC_SERVER,
                                                IVandroMain::iid, main.receiveVoid());
    if (status == plat::S_OK && main) {
        m_main = std::move(main);
        m_main->setWorkScreenManager(this);
    }
    // Workers and script sinks hand their work to this thread through the queue: the next idle
    // pass delivers a slice of it. The wake comes from a worker, or from this thread when a
    // slice ended before its batch: the thread then takes what waits in its message queue
    // (input, paints, timers, a quit) and comes back for the rest at its next idle pass.
    HandOff::engine()->setWake([this] {
        m_handOffDue = true;
        wakeIdlePass(m_idleThread.load() == std::this_thread::get_id());
    });
}

Vandrel::~Vandrel()
{
    // No engine object may reach this manager any more; worker emissions wait for the next one.
    HandOff::engine()->setWake(nullptr);
    if (m_main) {
        m_main->setWorkScreenManager(nullptr);
        m_main.reset();
    }
    if (m_screenshotPreparer)
        plat::removeScreenshotPreparer(m_screenshotPreparer);
    m_ticksRunIdle = false;
    m_refreshTimer.reset();
    m_commands->clear();
    if (m_drainBatch)
        m_drainBatch->clear();
    m_containers.clear();
}

Ref<VandroUI> Vandrel::getVandroUI() const { return m_ui; }

// --- catalogues ------------------------------------------------------------------------------

Ref<TypeRef> Vandrel::findTokenType(const Str& name)
{
    Ref<TypeSequence> types = getTokenTypes();
    Ref<TypeRef> found = types ? types->find(name) : Ref<TypeRef>();
    if (found)
        return found;
    fatalLog((Str("token type ") + name + " not found").c_str());
    found = types ? types->find(Str("UnknownToken")) : Ref<TypeRef>();
    if (!found)
        fatalLog("UnknownToken not found !");
    return found;
}

std::vector<Str> Vandrel::listCategoryNames() const
{
    std::vector<Str> names;
    for (const Ref<Category>& category : m_catalogue->categories())
        names.push_back(category->name());
    return names;
}

std::vector<Str> Vandrel::listTypeNames() const
{
    std::vector<Str> names;
    Ref<TypeSequence> types = plugObjTypes();
    if (!types)
        throwUndefined("TypeSequence");
    for (TypeRef* entry : types->elts)
        if (entry->category() == m_currentCategory)
            names.push_back(entry->typeName());
    return names;
}

Ref<Processor> Vandrel::createProcessor(const Str& typeName, plat::WindowHandle parentWindow)
{
    Ref<TypeSequence> types = plugObjTypes();
    Ref<TypeRef> entry = types ? types->find(typeName) : Ref<TypeRef>();
    bool overLimit = false;
    if (entry && entry->type()) {
        Type* type = entry->type();
        if (entry->maxInstances() != -1) {
            int count = 0;
            for (const Ref<ProViewContainer>& container : m_containers.containers())
                count += container->countInstances(type);
            overLimit = count >= entry->maxInstances();
        }
        if (!overLimit && entry->maxInstancesPerScreen() != -1) {
            Ref<ProViewContainer> container = m_containers.findByWindow(parentWindow);
            overLimit = container && container->countInstances(type) >= entry->maxInstancesPerScreen();
        }
    }
    Ref<Obj> object(entry && entry->type() ? entry->type()->create() : nullptr);
    Ref<Processor> processor = refCast<Processor>(object);
    if (!processor)
        return makeObj<Dummy>();
    if (overLimit)
        processor->setDummy(true);
    return processor;
}

void Vandrel::getNewControlSize(int& width, int& height)
{
    width = -1;
    height = -1;
    Ref<TypeSequence> types = plugObjTypes();
    Ref<TypeRef> entry = types ? types->find(m_currentComponent) : Ref<TypeRef>();
    if (!entry || !entry->type())
        return;
    Ref<Obj> object(entry->type()->create());
    Ref<Processor> processor = refCast<Processor>(object);
    if (processor && !processor->hasOwnSize()) {
        width = 80;
        height = 40;
    }
}

std::vector<Str> Vandrel::dumpStatistics() const
{
    Ref<TypeSequence> tokens = getTokenTypes();
    Ref<TypeSequence> processors = plugObjTypes();
    if (!tokens || !processors)
        throwUndefined("TypeSequence");
    auto line = [](int count, const char* what) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", count);
        return Str(number) + what;
    };
    std::vector<Str> lines{line(tokens->size(), " token types"), line(processors->size(), " processor types"),
                           line(int(m_catalogue->categories().size()), " categories")};
    for (const Ref<ProViewContainer>& container : m_containers.containers())
        lines.push_back(container->describe());
    return lines;
}

// --- settings --------------------------------------------------------------------------------

void Vandrel::setDesignMode(bool on)
{
    if (on == m_ui->isDesignMode())
        return;
    m_ui->setDesignMode(on);
    bumpChangeCount();
    updateHoverAtCursor();
    for (const Ref<ProViewContainer>& container : std::vector<Ref<ProViewContainer>>(m_containers.containers()))
        container->refreshBackground();
    // The work screens' own command, when the IDE registered it.
    if (Ref<ACommand> command = refCast<ACommand>(createObjOfType("UpdateBackCmd")))
        postCommand(std::move(command));
    requestRepaint();
}

bool Vandrel::isDesignMode() const { return m_ui->isDesignMode(); }

void Vandrel::setDrawBackground(bool on)
{
    if (on == m_drawBackground)
        return;
    m_drawBackground = on;
    bumpChangeCount();
    for (const Ref<ProViewContainer>& container : std::vector<Ref<ProViewContainer>>(m_containers.containers()))
        container->refreshBackground();
    requestRepaint();
}

void Vandrel::setBasePath(const Str& path)
{
    m_basePath = path;
    ensureTrailingBackslash(m_basePath);
}

Str Vandrel::resolvePath(const Str& name) const
{
    for (const char* c = name.c_str(); *c; ++c)
        if (*c == ':')
            return name;
    return m_basePath + name;
}

void Vandrel::setDictionary(const Ref<Obj>& dictionary)
{
    if (dictionary.get() != m_dictionary.get())
        m_dictionary = dictionary;
}

void Vandrel::setLabelStyle(const Ref<Obj>& style)
{
    if (style.get() != m_labelStyle.get())
        m_labelStyle = style;
}

void Vandrel::setWiringStyle(const Ref<Obj>& style)
{
    if (style.get() != m_wiringStyle.get())
        m_wiringStyle = style;
    requestRepaint();
}

void Vandrel::setBackground(const Ref<Obj>& background)
{
    if (background.get() != m_background.get())
        m_background = background;
    requestRepaint();
}

void Vandrel::setMouseTracking(bool on)
{
    m_mouseTracking = on;
    if (on) {
        m_hoverHelp->hide();
    } else {
        updateHoverAtCursor();
        m_hoverHelp->restart();
    }
}

void Vandrel::setCurrentCategory(const Str& category)
{
    if (category == m_currentCategory)
        return;
    m_currentCategory = category;
    bumpChangeCount();
    Str first;
    if (Ref<TypeSequence> types = plugObjTypes())
        for (TypeRef* entry : types->elts)
            if (entry->category() == category) {
                first = entry->typeName();
                break;
            }
    if (first == m_currentComponent)
        return;
    m_currentComponent = first;
    Ref<TypeSequence> types = plugObjTypes();
    Ref<TypeRef> entry = types ? types->find(first) : Ref<TypeRef>();
    if (entry && entry->category() != m_currentCategory) {
        m_currentCategory = entry->category();
        bumpChangeCount();
    }
    bumpChangeCount();
}

void Vandrel::setCurrentComponent(const Str& component)
{
    if (component == m_currentComponent)
        return;
    m_currentComponent = component;
    Ref<TypeSequence> types = plugObjTypes();
    Ref<TypeRef> entry = types ? types->find(component) : Ref<TypeRef>();
    if (entry && entry->category() != m_currentCategory) {
        m_currentCategory = entry->category();
        bumpChangeCount();
    }
    bumpChangeCount();
}

// --- commands --------------------------------------------------------------------------------

void Vandrel::postCommand(Ref<ACommand> command)
{
    if (!command)
        return;
    {
        CriticalSectionLock lock(*m_queueLock);
        const bool fromDrain = m_drainBatch && m_drainThread == plat::currentThreadId();
        (fromDrain ? m_drainBatch : m_commands)->append(command);
        command.release();   // under the lock: the user-interface thread may be running it already
    }
    wakeIdlePass(false);
}

void Vandrel::wakeIdlePass(bool fromItsThread)
{
    // The next tick brings the idle pass; without ticks, the thread of the idle passes is
    // woken for it. That thread itself, asking for one more pass, is nudged: its loop runs the
    // idle pass again once its messages are taken instead of waiting for them.
    activity::note();
    if (!fromItsThread && m_ticksRunIdle.load())
        return;
    const std::thread::id idleThread = m_idleThread.load();
    if (idleThread != std::thread::id() && (fromItsThread || idleThread != std::this_thread::get_id()))
        plat::wakeThread(idleThread);
}

int Vandrel::pendingCommandCount()
{
    CriticalSectionLock lock(*m_queueLock);
    return m_commands->size() + (m_drainBatch ? m_drainBatch->size() : 0);
}

void Vandrel::runQueuedCommands()
{
    // The commands waiting when the drain begins become its batch, run one by one in posting
    // order with the queue's lock let go, so a command may wait for a thread that is posting at
    // that moment (a processor stopping its worker). Commands the drain's own thread posts
    // meanwhile join the batch and run in this drain; those of other threads wait for the next.
    // A drain nested in a command (the idle pass of a message box's or a dialog's loop opened by
    // a handler) takes the commands other threads posted meanwhile into the batch, after those
    // the outer drain has still to run, as the main loop's next drain would: the workers' hand-off
    // is delivered, and the clocks go on, behind the box.
    {
        CriticalSectionLock lock(*m_queueLock);
        if (m_drainDepth++ == 0) {
            m_drainBatch = m_commands;
            m_commands = makeObj<ListOfCommands>();
            m_drainThread = plat::currentThreadId();
        } else {
            while (Ref<ACommand> waiting = m_commands->takeFirst())
                m_drainBatch->append(waiting);
        }
    }
    for (;;) {
        Ref<ACommand> command;
        {
            CriticalSectionLock lock(*m_queueLock);
            command = m_drainBatch->takeFirst();
        }
        if (!command)
            break;
        runLogged([&command] { command->execute(); });
        command.release();
    }
    CriticalSectionLock lock(*m_queueLock);
    if (--m_drainDepth == 0)
        m_drainBatch = nullptr;
}

// --- work screens ----------------------------------------------------------------------------

void Vandrel::registerView(const Ref<IProcessorView>& view, bool loading)
{
    if (!view)
        throwUndefined("IProcessorView");
    m_holdRepaint = true;
    requestRepaint();
    plat::WindowHandle parent = view->getParentWindow();
    ProViewContainer* container = containerOfWindow(m_containers, parent);
    if (!container) {
        if (!m_containerFactory)
            throwUndefined("ProViewContainer");
        Ref<ProViewContainer> made = m_containerFactory(parent);
        if (!made)
            throwUndefined("ProViewContainer");
        made->setLayersClient(m_ui.get());
        m_containers.add(made);
        container = made.get();
    }
    container->addView(view, loading);
    m_dueViews->add(view.get());
    bumpChangeCount();
}

void Vandrel::unregisterView(const Ref<IProcessorView>& view)
{
    m_hover = false;
    if (!view)
        return;
    m_dueViews->remove(view.get());
    // A view that knows its work screen is looked up there; any other among every view.
    ProViewContainer* own = nullptr;
    if (auto* proView = dynamic_cast<IProView*>(view.get()))
        own = proView->getContainer();
    for (const Ref<ProViewContainer>& container : m_containers.containers()) {
        if (own ? container.get() != own : !holdsView(*container, view.get()))
            continue;
        m_holdRepaint = true;
        requestRepaint();
        // The set keeps the work screen while its view leaves; a reference is taken only to
        // keep the one that goes empty through its removal.
        ProViewContainer* held = container.get();
        held->removeView(view);
        const auto& all = m_containers.containers();
        const bool listed = std::any_of(all.begin(), all.end(), [held](const Ref<ProViewContainer>& each) { return each.get() == held; });
        Ref<ProViewContainer> kept;
        if (listed && held->isEmpty()) {
            kept = held;
            m_containers.remove(held);
        }
        bumpChangeCount();
        return;
    }
}

Ref<IProcessorView> Vandrel::findViewOfWindow(plat::WindowHandle control) const
{
    return Ref<IProcessorView>(m_dueViews->viewOfControl(control));
}

Ref<IProcessorView> Vandrel::findViewOfProcessor(const IProcessor* processor) const
{
    for (const Ref<ProViewContainer>& container : m_containers.containers())
        for (const Ref<IProcessorView>& view : container->views())
            if (view->getProcessor().get() == processor)
                return view;
    return Ref<IProcessorView>();
}

Ref<ProViewContainer> Vandrel::findContainerOf(plat::WindowHandle control) const
{
    return m_containers.findByWindow(plat::parentOf(control));
}

Ref<ProViewContainer> Vandrel::findContainerOfParent(plat::WindowHandle parent) const
{
    return m_containers.findByWindow(parent);
}

bool Vandrel::isEditedWindow(plat::WindowHandle control, bool nested) const
{
    if (!isDesignMode())
        return false;
    plat::WindowHandle parent = plat::parentOf(control);
    ProViewContainer* container = containerOfWindow(m_containers, parent);
    if (container && container->isEditable())
        return true;
    if (!nested)
        return false;
    container = containerOfWindow(m_containers, plat::parentOf(plat::parentOf(parent)));
    return container && container->isEditable();
}

void Vandrel::autoConnect(const Ref<Processor>& processor)
{
    if (!processor)
        return;
    std::vector<Ref<ProViewContainer>> containers = m_containers.containers();
    for (InputPort* input : processor->inputs) {
        if (!input->isAutoConnecting() || input->isConnected())
            continue;
        for (const Ref<ProViewContainer>& container : containers)
            if (container->autoConnectInput(Ref<InputPort>(input)))
                break;
    }
    for (OutputPort* output : processor->outputs)
        for (const Ref<ProViewContainer>& container : containers)
            container->autoConnectOutput(Ref<OutputPort>(output));
}

void Vandrel::updateHoverAtCursor()
{
    plat::Point cursor = plat::cursorPosition();
    for (const Ref<ProViewContainer>& container : std::vector<Ref<ProViewContainer>>(m_containers.containers()))
        container->updateHover(cursor);
}

void Vandrel::refreshAllLabels()
{
    for (const Ref<ProViewContainer>& container : std::vector<Ref<ProViewContainer>>(m_containers.containers()))
        if (plat::isWindowVisible(container->getParentWindow()))
            for (const Ref<IProcessorView>& view : container->views())
                view->invalidateLabels();
}

void Vandrel::refreshContainers()
{
    for (const Ref<ProViewContainer>& container : std::vector<Ref<ProViewContainer>>(m_containers.containers()))
        for (const Ref<IProcessorView>& view : container->views())
            if (Ref<Processor> processor = refCast<Processor>(view->getProcessor()))
                processor->feedDefaultTokens();
}

void Vandrel::broadcastKey(int virtualKey, int scan, bool extended, bool up)
{
    for (const Ref<ProViewContainer>& container : std::vector<Ref<ProViewContainer>>(m_containers.containers()))
        for (const Ref<IProcessorView>& view : container->views())
            view->onKeyStroke(virtualKey, scan, extended, up);
}

void Vandrel::refreshWorkScreens()
{
    if (m_holdRepaint || !m_repaintRequested)
        return;
    m_repaintRequested = false;
    ++m_repaintPasses;
    std::vector<Ref<ProViewContainer>> containers = m_containers.containers();
    std::vector<ProViewContainer*> paintedThemselves;
    for (const Ref<ProViewContainer>& container : containers) {
        if (!plat::isWindowVisible(container->getParentWindow()))
            continue;
        // An edited work screen shows the design look, and nothing while the background is off.
        bool paintedItself = false;
        if (!isDesignMode() || !container->isEditable())
            paintedItself = container->paint(false);
        else if (m_drawBackground)
            paintedItself = container->paint(true);
        if (paintedItself)
            paintedThemselves.push_back(container.get());
    }
    // A work screen whose redraw is off counts as hidden, so the full redraw looks at every one:
    // otherwise a suspended screen would never be shown again.
    for (const Ref<ProViewContainer>& container : containers) {
        if (!container->needsFullRedraw())
            continue;
        container->clearNeedsFullRedraw();
        if (std::find(paintedThemselves.begin(), paintedThemselves.end(), container.get()) != paintedThemselves.end())
            continue;
        plat::WindowHandle parent = container->getParentWindow();
        if (container->redrawSuspended()) {
            plat::sendMessage(parent, plat::wm::setRedraw, 1);
            container->clearRedrawSuspended();
        }
        plat::redrawWindow(parent, nullptr, nullptr, plat::rdw::invalidate | plat::rdw::erase | plat::rdw::updateNow);
    }
    m_dueViews->visit(m_containers, m_viewUnderCursor.get(), m_layersChangeCount);
}

void Vandrel::setViewUnderCursor()
{
    Ref<IProcessorView> found;
    for (plat::WindowHandle window = plat::windowFromPoint(plat::cursorPosition()); window && !found;
         window = plat::parentOf(window))
        found = findViewOfWindow(window);
    if (found && isEditedWindow(found->getControlWindow(), false))
        found = Ref<IProcessorView>();
    if (found.get() != m_viewUnderCursor.get()) {
        if (Ref<IProView> old = refCast<IProView>(getViewUnderCursor()))
            old->onMouseLeave();
        if (Ref<IProView> now = refCast<IProView>(found))
            now->onMouseEnter();
        m_viewUnderCursor = found.get();
    }
    m_dueViews->visit(m_containers, m_viewUnderCursor.get(), m_layersChangeCount);
}

// --- idle --------------------------------------------------------------------------------------

void Vandrel::onIdle(LinkRun links)
{
    // The hook's caller is the host's message loop: nothing may escape into it.
    runLogged([this, links] { idlePass(links); });
}

bool Vandrel::isLinking() const { return m_linkStages->isLinking(); }

void Vandrel::idlePass(LinkRun links)
{
    // A pass in the loop of a box that a run opened does the page's own work, not that run's:
    // what it posts holds no clock back, even one whose tick caused the run.
    HandOff::OutsideRuns outsideRuns(*HandOff::engine());
    m_idleThread = std::this_thread::get_id();
    m_idleSinceTick = true;
    // Whatever this thread took since the last tick (input, window changes, other threads'
    // messages and calls) may change what the next tick shows.
    if (plat::messagesTaken() != m_takenAtTick)
        activity::note();
    // Destructions that waited for emissions of other threads (core/Emissions.h).
    emissions::finishDeferred();
    if (!m_firstIdleDone && !m_containers.isEmpty()) {
        m_firstIdleDone = true;
        createMessageWindow();
    }
    runQueuedCommands();
    deliverHandOff();
    m_hover = !m_mouseTracking;
    if (m_hover)
        m_hoverHelp->onIdle();
    std::optional<LinkStages::Clock::time_point> linkUntil;
    if (links == LinkRun::inSlices)
        linkUntil = LinkStages::Clock::now() + HandOff::slice;
    for (const Ref<ProViewContainer>& container : std::vector<Ref<ProViewContainer>>(m_containers.containers())) {
        if (!plat::isWindowVisible(container->getParentWindow()))
            continue;
        // A screenshot being prepared pictures the page as it is: a screen not linked yet (the
        // program's end came during its opening) stays so, as the program ends once it is taken.
        if (plat::preparingScreenshot() && !m_linkStages->isLinked(*container))
            continue;
        // A screen still linking has its views' idle steps once it is linked (a starter fires
        // into a page whose connections are all made).
        if (!m_linkStages->run(*container, linkUntil)) {
            wakeIdlePass(true);
            continue;
        }
        // Only the views whose idle step has work: those whose processor polls, and every view
        // after a change that concerns them all.
        for (const Ref<IProcessorView>& view : container->idleViews())
            view->onIdle();
    }
    if (m_changeCount != m_lastIdleChangeCount) {
        m_lastIdleChangeCount = m_changeCount;
        refreshAllLabels();
        updateHoverAtCursor();
        m_holdRepaint = false;
        requestRepaint();
    }
    m_holdRepaint = false;
}

void Vandrel::deliverHandOff()
{
    if (!m_handOffDue.load())
        return;
    // A screenshot being prepared draws the page as it is: deliveries, which a worker may keep
    // going for ever, wait until it is taken (the loop comes back for them at once then).
    if (plat::preparingScreenshot()) {
        plat::wakeThread(std::this_thread::get_id());
        return;
    }
    m_handOffDue = false;
    HandOff::engine()->deliver();
}

void Vandrel::createMessageWindow()
{
    if (!plat::isWindowClassRegistered(messageWindowClass)) {
        plat::WindowClass windowClass;
        windowClass.name = messageWindowClass;
        windowClass.procedure = [](plat::WindowHandle window, plat::MessageId message, plat::WParam wParam,
                                   plat::LParam lParam) -> plat::LResult {
            if (message != refreshMessage)
                return plat::defaultWindowProcedure(window, message, wParam, lParam);
            if (Vandrel* manager = existing(); manager && manager->m_messageWindow == window)
                manager->onRefreshTick();
            return 0;
        };
        plat::registerWindowClass(windowClass);
    }
    plat::CreateParams params;
    params.className = messageWindowClass;
    m_messageWindow = plat::createWindow(params);
    if (m_messageWindow) {
        m_refreshTimer = std::make_unique<RefreshTimer>(m_messageWindow, refreshMessage, refreshPeriodMilliseconds);
        m_ticksRunIdle = true;
    }
    if (!m_screenshotPreparer)
        m_screenshotPreparer = plat::addScreenshotPreparer([] {
            if (Vandrel* manager = existing())
                manager->refreshForScreenshot();
        });
}

void Vandrel::onRefreshTick()
{
    m_takenAtTick = plat::messagesTaken();
    try {
        refreshWorkScreens();
        if (m_hover)
            setViewUnderCursor();
    } catch (const Exception& failure) {
        fatalLog(failure.description());
    } catch (const std::exception& failure) {
        fatalLog(failure.what());
    }
    // The next tick is posted once this one is done, not while it runs: what came in meanwhile
    // (input, a quit request, the idle pass, timers) has its turn, however long the pass.
    if (m_refreshTimer)
        m_refreshTimer->taken();
    // Ticks that come back to back (a long pass, the timer's messages queued meanwhile) leave
    // the processors no idle pass to go on in: only a tick after one may find the program at rest.
    if (m_refreshTimer && std::exchange(m_idleSinceTick, false))
        m_refreshTimer->settle();
}

void Vandrel::refreshForScreenshot()
{
    if (!m_messageWindow)
        return;
    try {
        requestRepaint();
        refreshWorkScreens();
    } catch (const Exception& failure) {
        fatalLog(failure.description());
    }
}

void Vandrel::enableRefreshTimer(bool on)
{
    if (m_refreshTimer)
        m_refreshTimer->enable(on);
}

bool Vandrel::isRefreshTicking() const { return m_refreshTimer && m_refreshTimer->isTicking(); }

void Vandrel::shutdown()
{
    if (m_screenshotPreparer)
        plat::removeScreenshotPreparer(std::exchange(m_screenshotPreparer, 0));
    m_hoverHelp->close();
    m_ticksRunIdle = false;
    m_refreshTimer.reset();
    m_firstIdleDone = false;
    if (m_messageWindow)
        plat::destroyWindow(m_messageWindow);
    m_messageWindow = plat::WindowHandle();
}

// --- keyboard and identifiers -----------------------------------------------------------------

bool Vandrel::keyStroke(int virtualKey, int scan, bool extended, bool up)
{
    // Compared in double: a float count of milliseconds no longer tells 1 ms apart after about
    // 4.7 hours of uptime, and every repeat would then count as the same message seen twice.
    const double now = m_clock.elapsed();
    if (m_keyQueued && scan == m_lastScan && extended == m_lastExtended && up == m_lastUp &&
        now - m_lastKeyTime < keyRepeatFilterMilliseconds)
        return false;
    postCommand(makeObj<KeyStrokeCmd>(virtualKey, scan, extended, up));
    m_keyQueued = true;
    m_lastScan = scan;
    m_lastExtended = extended;
    m_lastUp = up;
    m_lastKeyTime = now;
    return true;
}

Str Vandrel::newId() { return Str(plat::uuidText(plat::createUuid()).c_str()); }

void markNoDrag(plat::WindowHandle child) { plat::setWindowText(child, "$TeskClient:NoDrag"); }

} // namespace vn
