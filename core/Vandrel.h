// Vandrel: the engine manager, one per process, made on first use (getVandrel) and never null.
// It serves the palette and token-type catalogues, creates processors by type name, holds the
// engine's settings and the set of work screens, and runs the idle routine: the foreground-idle
// hook of the user-interface thread calls onIdle, which drains the command queue (the only way
// other threads hand work to the network), links views that were loaded and polls the
// processors. A 6 ms refresh timer posts message 1324 to the manager's hidden window, whose
// handler repaints the work screens that asked for it; the timer rests while nothing happens
// (RefreshTimer.h), so that a program at rest sleeps.
#pragma once

#include "core/ACommand.h"
#include "core/Activity.h"
#include "core/Chrono.h"
#include "core/CriticalSection.h"
#include "core/Processor.h"
#include "core/TypeRegistry.h"
#include "core/WorkScreen.h"
#include "mainobject/WorkScreenManager.h"
#include "platform/com/Unknown.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace vn {

class DueViews;
class HoverHelp;
class LinkStages;
class RefreshTimer;
class VandroUI;
struct IVandroMain;

// The work screens in creation order.
class ProViewContainerSet {
public:
    const std::vector<Ref<ProViewContainer>>& containers() const { return m_containers; }
    void add(const Ref<ProViewContainer>& container) { m_containers.push_back(container); }
    void remove(ProViewContainer* container);
    bool isEmpty() const { return m_containers.empty(); }
    // The container whose parent window is that window; empty when none.
    Ref<ProViewContainer> findByWindow(plat::WindowHandle parent) const;
    // The first edit work screen lying directly on the active MDI child of its frame.
    Ref<ProViewContainer> currentEditContainer() const;
    void clear() { m_containers.clear(); }

private:
    std::vector<Ref<ProViewContainer>> m_containers;
};

class Vandrel : public IWorkScreenManager {
public:
    // The message the refresh timer posts to the hidden window (user + 300).
    static constexpr plat::MessageId refreshMessage = 1324;
    static constexpr int refreshPeriodMilliseconds = 6;

    Vandrel();
    ~Vandrel() override;
    Vandrel(const Vandrel&) = delete;
    Vandrel& operator=(const Vandrel&) = delete;

    // The manager, if it was made.
    static Vandrel* existing();
    // Stops the refresh timer, then destroys the manager (queued commands are discarded).
    static void destroy();

    // --- catalogues -----------------------------------------------------------------------
    TypeCatalogue& catalogue() { return *m_catalogue; }
    Ref<TypeSequence> getTokenTypes() const { return m_catalogue->getTokenTypes(); }
    Ref<TypeSequence> plugObjTypes() const { return m_catalogue->plugObjTypes(); }
    Ref<Category> getCategory(const Str& name) { return m_catalogue->getCategory(name); }
    // The entry of that token type; unknown: logs "token type <name> not found" and answers
    // UnknownToken's entry (empty, with a second log line, when that is missing too).
    Ref<TypeRef> findTokenType(const Str& name);
    std::vector<Str> listCategoryNames() const;
    // The processor types of the current category, in registration order.
    std::vector<Str> listTypeNames() const;
    // A processor of that registered type; a Dummy when the name is unknown or is no
    // processor; beyond a palette limit it is still made, flagged dummy.
    Ref<Processor> createProcessor(const Str& typeName, plat::WindowHandle parentWindow);
    // -1, -1 unless the current component is a processor without a size of its own: 80, 40.
    void getNewControlSize(int& width, int& height);
    // "<n> token types", "<n> processor types", "<n> categories", then one line per container.
    std::vector<Str> dumpStatistics() const;

    // --- settings -------------------------------------------------------------------------
    void setDesignMode(bool on);
    bool isDesignMode() const;
    void setDebugMode(bool on) { m_debugMode = on; }
    bool isDebugMode() const { return m_debugMode; }
    void setDrawBackground(bool on);
    bool isDrawBackground() const { return m_drawBackground; }
    void setDoubleBuffering(bool on) { m_doubleBuffering = on; }
    bool isDoubleBuffering() const { return m_doubleBuffering; }
    void setAutoMagnify(bool on) { m_autoMagnify = on; }
    bool isAutoMagnify() const { return m_autoMagnify; }
    // The base path gets a trailing backslash unless empty.
    void setBasePath(const Str& path);
    const Str& getBasePath() const { return m_basePath; }
    // The name itself when it holds ':', else the base path followed by the name.
    Str resolvePath(const Str& name) const;
    // The main dictionary (an IDictionary of the token types); empty when none.
    void setDictionary(const Ref<Obj>& dictionary);
    Ref<Obj> getDictionary() const { return Ref<Obj>(m_dictionary.get()); }
    void setCurrentCategory(const Str& category);
    void setCurrentComponent(const Str& component);
    Str getCurrentCategory() const { return m_currentCategory; }
    Str getCurrentComponent() const { return m_currentComponent; }
    // The IDE's label style (kept, handed out to nobody), wiring style and work-screen
    // background (each replaced when another object, then a repaint is requested).
    void setLabelStyle(const Ref<Obj>& style);
    void setWiringStyle(const Ref<Obj>& style);
    void setBackground(const Ref<Obj>& background);
    Ref<Obj> getWiringStyle() const { return Ref<Obj>(m_wiringStyle.get()); }
    Ref<Obj> getBackground() const { return Ref<Obj>(m_background.get()); }
    void setObjectInspector(const Ref<IObjectInspector>& inspector) { m_inspector = inspector; }
    Ref<IObjectInspector> getObjectInspector() const { return Ref<IObjectInspector>(m_inspector.get()); }
    // While on, the idle routine leaves the hover help alone; turned off, the hover help
    // follows the cursor again at once.
    void setMouseTracking(bool on);
    bool isMouseTracking() const { return m_mouseTracking; }
    // The hover help that the idle pass runs (HoverHelp.h).
    HoverHelp& hoverHelp() { return *m_hoverHelp; }
    int getChangeCount() const { return m_changeCount; }
    int getLayersChangeCount() const { return m_layersChangeCount; }
    void bumpLayersChangeCount() { ++m_layersChangeCount; }
    Ref<VandroUI> getVandroUI() const;
    // Milliseconds since the manager was made. Double: a float of milliseconds steps by 8 ms
    // and more once its count passes 2^26 (about 19 hours), and motions timed on it jerk.
    double getTime() const { return m_clock.elapsed(); }

    // --- commands ---------------------------------------------------------------------------
    // Appends under the queue's lock and returns at once; from any thread, during a drain too.
    // The queue takes over the caller's reference: keep no other reference to the command on
    // another thread.
    void postCommand(Ref<ACommand> command);
    int pendingCommandCount();

    // --- work screens -------------------------------------------------------------------------
    // Who makes the work screen of a parent window (the IDE sets it).
    using ContainerFactory = std::function<Ref<ProViewContainer>(plat::WindowHandle parent)>;
    void setContainerFactory(ContainerFactory factory) { m_containerFactory = std::move(factory); }
    ProViewContainerSet& containers() { return m_containers; }
    void registerView(const Ref<IProcessorView>& view, bool loading);
    void unregisterView(const Ref<IProcessorView>& view);
    Ref<IProcessorView> findViewOfWindow(plat::WindowHandle control) const;
    Ref<IProcessorView> findViewOfProcessor(const IProcessor* processor) const;
    Ref<ProViewContainer> findContainerOf(plat::WindowHandle control) const;
    Ref<ProViewContainer> findContainerOfParent(plat::WindowHandle parent) const;
    Ref<ProViewContainer> getActiveContainer() const { return m_containers.currentEditContainer(); }
    // In design mode: whether the work screen of the control's parent is edited (with nested,
    // also the one two levels above that parent).
    bool isEditedWindow(plat::WindowHandle control, bool nested) const;
    // Offers each auto-connecting unconnected input, then each output, to the work screens.
    void autoConnect(const Ref<Processor>& processor);
    void refreshAllLabels();
    // Runs the hover update of every work screen at the cursor now.
    void updateHoverAtCursor();
    // Every processor of every work screen gets its default tokens again.
    void refreshContainers();
    void broadcastKey(int virtualKey, int scan, bool extended, bool up);
    void requestRepaint()
    {
        m_repaintRequested = true;
        activity::note();
    }
    void requestRepaint(void* deviceContext) override { requestRepaint(); }
    bool isRepaintRequested() const { return m_repaintRequested; }
    // The refresh message's handler: repaints the visible work screens when asked to.
    void refreshWorkScreens();
    // Views that came or went hold the next repaint for the idle pass that links them: a
    // picture of the page as it stands, taken without that pass, drops the hold first.
    void releaseRepaintHold() { m_holdRepaint = false; }
    // What a refresh tick draws, now: a screenshot taken before the next tick shows it too.
    void refreshForScreenshot();
    // The view of the control under the cursor (none over an edited work screen) hears the
    // mouse enter and leave; then the views that may have changed update (core/DueViews.h).
    void setViewUnderCursor();
    Ref<IProcessorView> getViewUnderCursor() const { return Ref<IProcessorView>(m_viewUnderCursor.get()); }
    int repaintPassCount() const { return m_repaintPasses; }

    // --- idle and refresh -------------------------------------------------------------------
    // One pass of the idle routine; engine exceptions are caught and logged for the whole pass.
    // The first pass after a view was registered makes the hidden window and the refresh timer.
    // The link stages of loaded views run whole, or, from the thread's idle hook, in slices
    // (core/LinkStages.h): a pass that stops a round asks for the next pass, and the views of a
    // work screen whose round is under way have no idle step until it ends.
    enum class LinkRun { whole, inSlices };
    void onIdle(LinkRun links = LinkRun::whole);
    // Whether the link stages of a work screen are under way (a round stopped at a slice's end).
    bool isLinking() const;
    void enableRefreshTimer(bool on);
    // Stops the refresh timer and forgets the hidden window; the next idle pass makes them again.
    void shutdown();
    plat::WindowHandle messageWindow() const { return m_messageWindow; }
    bool hasRefreshTimer() const { return m_refreshTimer != nullptr; }
    // Whether the refresh timer ticks now (it rests while nothing happens).
    bool isRefreshTicking() const;

    // --- keyboard -----------------------------------------------------------------------------
    // The keyboard hook's filter: queues a KeyStrokeCmd unless the same scan code and flags
    // were queued less than 1.0 ms before, by the manager's clock; answers whether it queued.
    static constexpr double keyRepeatFilterMilliseconds = 1.0;
    bool keyStroke(int virtualKey, int scan, bool extended, bool up);

    // A new unique identifier text: 36 lower-case hexadecimal characters in groups 8-4-4-4-12.
    static Str newId();

private:
    void runQueuedCommands();
    void idlePass(LinkRun links);
    // Has the next idle pass come soon (see postCommand); fromItsThread: the idle passes' own
    // thread asks for one more.
    void wakeIdlePass(bool fromItsThread);
    // One slice of the worker emissions on the hand-off queue, when they woke this manager.
    void deliverHandOff();
    void createMessageWindow();
    // The refresh message's handler: the refresh pass, then the timer rests if nothing happened.
    void onRefreshTick();
    void bumpChangeCount() { ++m_changeCount; }

    TypeCatalogue* m_catalogue;
    Chrono m_clock;
    std::unique_ptr<CriticalSection> m_queueLock;
    Ref<ListOfCommands> m_commands;
    // While a drain runs: the commands it took, and those its own thread posts meanwhile.
    Ref<ListOfCommands> m_drainBatch;
    uint32_t m_drainThread = 0;
    int m_drainDepth = 0;   // a command may run a nested drain (a modal loop's idle passes)
    Ref<VandroUI> m_ui;
    ProViewContainerSet m_containers;
    ContainerFactory m_containerFactory;
    std::unique_ptr<DueViews> m_dueViews;   // what a refresh tick visits
    std::unique_ptr<LinkStages> m_linkStages;

    int m_changeCount = 1;
    int m_layersChangeCount = 1;
    int m_lastIdleChangeCount = 1;
    bool m_debugMode = false;
    bool m_drawBackground = true;
    bool m_doubleBuffering = true;
    bool m_autoMagnify = false;
    bool m_mouseTracking = false;
    Str m_basePath;
    Ref<Obj> m_dictionary;
    Ref<Obj> m_labelStyle;
    Ref<Obj> m_wiringStyle;
    Ref<Obj> m_background;
    Str m_currentCategory;
    Str m_currentComponent;
    WeakRef<IObjectInspector> m_inspector;
    WeakRef<IProcessorView> m_viewUnderCursor;
    std::unique_ptr<HoverHelp> m_hoverHelp;

    bool m_repaintRequested = false;
    bool m_holdRepaint = false;
    bool m_hover = false;
    bool m_firstIdleDone = false;
    int m_repaintPasses = 0;
    plat::WindowHandle m_messageWindow;
    std::unique_ptr<RefreshTimer> m_refreshTimer;
    // Read by threads that post commands: whether a refresh tick will run the idle pass for them.
    std::atomic<bool> m_ticksRunIdle{false};
    // The thread that runs the idle passes, woken for commands when no tick is there to do it.
    std::atomic<std::thread::id> m_idleThread;
    // Worker emissions wait on the hand-off queue for the next idle pass (HandOff.h).
    std::atomic<bool> m_handOffDue{false};
    // The user-interface thread's count of messages taken when the last tick began: a count
    // that moved since means something else came in, which may need the next tick.
    uint64_t m_takenAtTick = 0;
    bool m_idleSinceTick = false;   // an idle pass ran since the last tick
    int32_t m_screenshotPreparer = 0;
    // VNMain's main object, which hands this manager's repaint interface to the player controls;
    // null when it could not be created.
    plat::InterfacePtr<IVandroMain> m_main;

    // The last queued key stroke.
    bool m_keyQueued = false;
    int m_lastScan = 0;
    bool m_lastExtended = false;
    bool m_lastUp = false;
    double m_lastKeyTime = 0;   // milliseconds of m_clock
};

// The manager, made on first call; never null.
Vandrel* getVandrel();

// Registers processor class X in the palette (made from its type record, in that category,
// with that description; limits -1 for none). One static object per class:
//   VN_REGISTER_PROCESSOR(TextEcho, "Test", "Echoes a text");
template <class X>
struct ProcessorRegistration {
    ProcessorRegistration(const char* category, const char* description, int maxInstances = -1,
                          int maxInstancesPerScreen = -1)
    {
        Vandrel* manager = getVandrel();
        TypeRegistrar(&manager->catalogue(), manager->plugObjTypes(), X::LocalType::instance(), Str(category),
                      Str(description), nullptr, maxInstances, maxInstancesPerScreen);
    }
};

// Sets a child window's text to "$TeskClient:NoDrag" so the host leaves drags on it alone.
void markNoDrag(plat::WindowHandle child);

} // namespace vn

#define VN_REGISTER_PROCESSOR(X, ...) \
    static const ::vn::ProcessorRegistration<X> s_paletteRegistration_##X{__VA_ARGS__}
