// Pages through the player: the order of container events and page handlers, navigation,
// page moves requested by scripts (run as the outermost event returns), name resolution
// through TeskForm, the moves the host asks during events and switches, the main event
// handler's lifetime, the saved states of real PlugCompo controls, and controls at extreme
// stored rectangles.
#include "PlayerCtrlTestSupport.h"

#include "control/PlugCompoCtrl.h"
#include "core/Vandrel.h"
#include "platform/gui/Window.h"
#include "player/TeskPage.h"
#include "player/TeskObject.h"

using namespace plat;
using namespace playerctrl_test;

namespace {

class PlayerPages : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        registerServers();
        ASSERT_TRUE(createPlayer());
    }
    // Pages One, Two, Three whose handlers announce entering and leaving.
    static std::vector<TeskPageRecord> announcingPages()
    {
        std::vector<TeskPageRecord> pages;
        for (const char* name : {"One", "Two", "Three"})
            pages.push_back(page(name, {handler("OnEnteringPage", std::string("MsgBox \"enter ") + name + "\""),
                                        handler("OnExitingPage", std::string("MsgBox \"exit ") + name + "\"")}));
        return pages;
    }
    void open(const TeskDocument& doc)
    {
        ASSERT_EQ(putUrl(writeDocument(doc)), S_OK);
        ASSERT_FALSE(currentPage().empty());
    }
    // The PlugCompo control of the current page's object `index`.
    CPlugCompoCtrl* pageControl(size_t index = 0)
    {
        TeskPage* page = m_player->currentPage();
        if (!page || page->objects().size() <= index)
            return nullptr;
        InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::adopt(page->objects()[index]->controlDispatch());
        return dynamic_cast<CPlugCompoCtrl*>(dispatch.get());
    }
    static std::vector<std::string> moved(const std::string& from, const std::string& to)
    {
        return {"event OnExitingPage", "box VBScript | exit " + from, "box VBScript | enter " + to, "event OnEnteringPage"};
    }
};

TEST_F(PlayerPages, EntersAndLeavesPagesWithEventsAndHandlersInOrder)
{
    TeskDocument doc = document(announcingPages());
    doc.handlers = {handler("OnLoadDocument", "MsgBox \"load\"")};
    doc.mainPage->handlers = {handler("OnEnteringPage", "MsgBox \"main entering\"")};
    open(doc);
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | load", "box VBScript | enter One", "event OnEnteringPage"}));

    struct Step {
        DispId method;
        std::vector<Variant> arguments;
        bool answer;
        std::string page;                // current page afterwards
        std::vector<std::string> log;    // what the container and the boxes saw
    };
    const std::vector<Step> steps = {
        {playerDispatch::nextPage, {}, true, "Two", moved("One", "Two")},
        {playerDispatch::gotoPage, {Variant(u"Three")}, true, "Three", moved("Two", "Three")},
        {playerDispatch::nextPage, {}, false, "Three", {}},
        {playerDispatch::lastPage, {}, true, "Three", {}},
        {playerDispatch::gotoPage, {Variant(u"three")}, false, "Three", {}},
        {playerDispatch::gotoPage, {Variant(u"Three")}, true, "Three", {}},
        {playerDispatch::prevPage, {}, true, "Two", moved("Three", "Two")},
        {playerDispatch::firstPage, {}, true, "One", moved("Two", "One")},
        {playerDispatch::prevPage, {}, false, "One", {}},
        {playerDispatch::firstPage, {}, true, "One", {}},
        {playerDispatch::lastPage, {}, true, "Three", moved("One", "Three")},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(call(step.method, step.arguments), step.answer);
        EXPECT_EQ(currentPage(), step.page);
        EXPECT_EQ(m_log.take(), step.log);
    }
}

TEST_F(PlayerPages, StartPageIsTheLastFlaggedPage)
{
    std::vector<TeskPageRecord> pages = announcingPages();
    pages[0].startFlag = 1;
    pages[1].startFlag = 7;
    open(document(pages));
    EXPECT_EQ(currentPage(), "Two");
    open(document(announcingPages()));
    EXPECT_EQ(currentPage(), "One");
}

TEST_F(PlayerPages, ScriptPageMovesRunAfterTheEventHasReturned)
{
    std::vector<TeskPageRecord> pages = announcingPages();
    pages[0].objects.push_back(object(plugCompoClassText(), "Btn", {10, 10, 90, 40},
        {handler("SendText", "MsgBox \"click \" & Val\r\nTeskDocument.NextPage\r\nMsgBox \"after\"", "Val")}));
    pages[1].objects.push_back(object(plugCompoClassText(), "Btn", {10, 10, 90, 40},
        {handler("SendText", "TeskDocument.NextPage\r\nTeskDocument.PrevPage", "Val")}));
    pages[2].handlers.push_back(handler("OnEnteringPage", "TeskDocument.GotoPage \"One\""));
    pages[2].objects.push_back(object(plugCompoClassText(), "Btn", {10, 10, 90, 40},
        {handler("SendText", "MsgBox \"three\"", "Val")}));
    open(document(pages));
    m_log.take();
    CPlugCompoCtrl* button = pageControl();
    ASSERT_TRUE(button);
    ASSERT_TRUE(m_player->currentPage()->objects()[0]->hasEventSink());

    // The move runs as the event returns, inside the control's call that fired it.
    std::vector<std::string> expected = {"box VBScript | click now", "box VBScript | after"};
    for (const std::string& line : moved("One", "Two"))
        expected.push_back(line);
    button->sendText(Str("now"));
    EXPECT_EQ(m_log.take(), expected);
    EXPECT_EQ(currentPage(), "Two");
    pump();
    EXPECT_TRUE(m_log.take().empty());

    // Only the last request counts: NextPage then PrevPage goes back.
    pageControl()->sendText(Str("x"));
    EXPECT_EQ(m_log.take(), moved("Two", "One"));

    // A request made while a page is entered waits for the next control event.
    ASSERT_TRUE(call(playerDispatch::lastPage));
    pump();
    EXPECT_EQ(currentPage(), "Three");
    m_log.take();
    pageControl()->sendText(Str("x"));
    expected = {"box VBScript | three"};
    for (const std::string& line : moved("Three", "One"))
        expected.push_back(line);
    EXPECT_EQ(m_log.take(), expected);
    EXPECT_EQ(currentPage(), "One");
}

TEST_F(PlayerPages, ScriptsReachObjectsByNameInAnyLetterCase)
{
    TeskDocument doc = document({page("One")});
    doc.mainPage->objects.push_back(object(plugCompoProgId(), "Logo", {0, 0, 50, 20}));
    doc.pages[0].objects.push_back(object(plugCompoProgId(), "Btn", {10, 30, 90, 60}));
    doc.pages[0].handlers = {handler("OnEnteringPage",
        "MsgBox IsObject(logo) & IsObject(BTN) & IsObject(TeskForm.bTn) & IsObject(TeskPage) & IsObject(nosuch)")};
    open(doc);
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | TrueTrueTrueTrueFalse", "event OnEnteringPage"}));
    const std::optional<DispId> button = m_player->findObject(u"btn");
    ASSERT_TRUE(button);
    EXPECT_EQ(*button, m_player->currentPage()->objects()[0]->dispatchId());
    EXPECT_EQ(m_player->findObject(u"LOGO"), m_player->mainPage()->objects()[0]->dispatchId());

    // Control moves from the host side match names exactly.
    EXPECT_FALSE(m_player->setControlPosition(u"btn", 5, 5));
    EXPECT_TRUE(m_player->setControlPosition(u"Btn", 30, 40));
    EXPECT_EQ(m_player->currentPage()->objects()[0]->rect(), (Rect {30, 40, 110, 70}));
    EXPECT_TRUE(m_player->setControlSize(u"Btn", 20, 10));
    EXPECT_EQ(m_player->currentPage()->objects()[0]->rect(), (Rect {30, 40, 50, 50}));
    EXPECT_FALSE(m_player->setControlSize(u"Logo", 20, 10)) << "only objects of the current page";
}

// A document may store any four edges. Its controls play where the window layer can put them,
// and host moves computed from such rectangles stay within that range too.
TEST_F(PlayerPages, ADocumentWithExtremeRectanglesPlaysItsControlsWithinTheWindowRange)
{
    constexpr int32_t low = INT32_MIN;
    constexpr int32_t high = INT32_MAX;
    TeskDocument doc = document({page("One"), page("Two")});
    doc.pages[0].objects.push_back(object(plugCompoProgId(), "Whole", {low, low, high, high}));
    doc.pages[0].objects.push_back(object(plugCompoProgId(), "Inverted", {high, high, low, low}));
    doc.pages[0].objects.push_back(object(plugCompoProgId(), "Edge", {high - 5, low, high, low + 5}));
    open(doc);
    auto expectWithinRange = [&](const char* when) {
        const auto& objects = m_player->currentPage()->objects();
        for (size_t index = 0; index < objects.size(); ++index) {
            const auto& object = objects[index];
            SCOPED_TRACE(std::string(when) + ", object " + std::to_string(index));
            ASSERT_TRUE(object->hasControl());
            Rect placed;
            ASSERT_TRUE(windowPlacement(object->controlWindow(), placed));
            EXPECT_GE(placed.left, -32768);
            EXPECT_LE(placed.left, 32767);
            EXPECT_GE(placed.top, -32768);
            EXPECT_LE(placed.top, 32767);
            EXPECT_GE(placed.width(), 0);
            EXPECT_LE(placed.width(), maxWindowSide);
            EXPECT_GE(placed.height(), 0);
            EXPECT_LE(placed.height(), maxWindowSide);
        }
    };
    expectWithinRange("entered");
    Rect placed;
    ASSERT_TRUE(windowPlacement(m_player->currentPage()->objects()[0]->controlWindow(), placed));
    EXPECT_EQ(placed, (Rect {-32768, -32768, -1, -1}));

    EXPECT_TRUE(m_player->setControlPosition(u"Whole", high, low));
    EXPECT_TRUE(m_player->setControlPosition(u"Edge", low, high));
    EXPECT_TRUE(m_player->setControlSize(u"Inverted", high, low));
    EXPECT_TRUE(m_player->setControlSize(u"Edge", high, high));
    expectWithinRange("moved");

    // Leaving saves the states, entering again places the controls anew.
    ASSERT_TRUE(call(playerDispatch::nextPage));
    pump();
    ASSERT_TRUE(call(playerDispatch::prevPage));
    pump();
    EXPECT_EQ(currentPage(), "One");
    expectWithinRange("entered again");
}

TEST_F(PlayerPages, MainEventHandlerIsKeptWhileSet)
{
    TeskDocument doc = document({page("One")});
    doc.handlers = {handler("OnLoadDocument", "TeskMain.Ping")};
    const std::string path = writeDocument(doc);
    {
        auto host = makeObject<HostHandler>(m_log);
        ASSERT_EQ(setDispatchProperty(dispatch(), playerDispatch::mainEventHandler, Variant(static_cast<IDispatch*>(host.get()))), S_OK);
        Variant value;
        ASSERT_EQ(getDispatchProperty(dispatch(), playerDispatch::mainEventHandler, value), S_OK);
        EXPECT_EQ(value.dispatch(), static_cast<IDispatch*>(host.get()));
    } // the host lets its own reference go
    ASSERT_EQ(putUrl(path), S_OK);
    EXPECT_EQ(m_log.count("host ping"), 1u);

    // An empty value selects the default main item again, which has no Ping.
    ASSERT_EQ(setDispatchProperty(dispatch(), playerDispatch::mainEventHandler, Variant()), S_OK);
    EXPECT_EQ(invokeDispatch(dispatch(), playerDispatch::reloadDocument, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(m_log.count("host ping"), 1u);
    Variant value;
    ASSERT_EQ(getDispatchProperty(dispatch(), playerDispatch::mainEventHandler, value), S_OK);
    EXPECT_NE(value.dispatch(), nullptr);
}

TEST_F(PlayerPages, HostMoveDuringAControlEventWaitsUntilTheEventHasReturned)
{
    std::vector<TeskPageRecord> pages = announcingPages();
    pages[0].objects.push_back(object(plugCompoClassText(), "Btn", {10, 10, 90, 40},
        {handler("SendText", "TeskMain.Go\r\nMsgBox \"after go\"", "Val")}));
    open(document(pages));
    auto host = makeObject<HostHandler>(m_log);
    ASSERT_EQ(setDispatchProperty(dispatch(), playerDispatch::mainEventHandler, Variant(static_cast<IDispatch*>(host.get()))), S_OK);
    host->onGo = [this] {
        m_log.add(std::string("host next ") + (call(playerDispatch::nextPage) ? "true" : "false"));
        m_log.add("host sees " + currentPage());
    };
    m_log.take();
    CPlugCompoCtrl* button = pageControl();
    ASSERT_TRUE(button);
    std::vector<std::string> expected = {"host go", "host next true", "host sees One", "box VBScript | after go"};
    for (const std::string& line : moved("One", "Two"))
        expected.push_back(line);
    button->sendText(Str("x"));
    EXPECT_EQ(m_log.take(), expected) << "the move runs as the event returns";
    EXPECT_EQ(currentPage(), "Two");
}

TEST_F(PlayerPages, HostMoveDuringASwitchWaitsUntilTheSwitchIsDone)
{
    open(document(announcingPages()));
    m_log.take();
    m_events->onExiting = [this] { m_log.add(std::string("host next ") + (call(playerDispatch::nextPage) ? "true" : "false")); };
    ASSERT_TRUE(call(playerDispatch::nextPage));
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"event OnExitingPage", "host next true", "box VBScript | exit One",
                                                       "box VBScript | enter Two", "event OnEnteringPage"}));
    pump();
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"event OnExitingPage", "host next true", "box VBScript | exit Two",
                                                       "box VBScript | enter Three", "event OnEnteringPage"}));
    EXPECT_EQ(currentPage(), "Three");
    pump();
    EXPECT_TRUE(m_log.take().empty()) << "NextPage on the last page moves nowhere";
    EXPECT_EQ(currentPage(), "Three");
}

TEST_F(PlayerPages, DocumentClearedInsideOnExitingPageEndsTheSwitch)
{
    open(document(announcingPages()));
    m_log.take();
    m_events->onExiting = [this] { invokeDispatch(dispatch(), playerDispatch::resetDocument, DISPATCH_METHOD, {}); };
    ASSERT_TRUE(call(playerDispatch::nextPage));
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"event OnExitingPage"}));
    EXPECT_EQ(currentPage(), "");
    EXPECT_EQ(url(), "");
}

TEST_F(PlayerPages, PlugCompoStatesAreSavedAtLeaveAndRestoredAtEnter)
{
    std::vector<TeskPageRecord> pages = {page("One"), page("Two")};
    pages[0].objects.push_back(object(plugCompoProgId(), "Compo", {10, 10, 200, 80}));
    getVandrel()->setCurrentComponent(Str("TextScriptSrc"));
    open(document(pages));
    TeskObject* compo = m_player->currentPage()->objects()[0].get();
    EXPECT_FALSE(compo->savedState()) << "no state in the document";
    pump(); // the new control makes its view at the idle pass
    ASSERT_TRUE(pageControl() && pageControl()->view());
    EXPECT_STREQ(pageControl()->view()->processor->getType()->name(), "TextScriptSrc");

    ASSERT_TRUE(call(playerDispatch::nextPage));
    EXPECT_FALSE(compo->hasControl());
    const std::vector<uint8_t> saved = compo->savedStateBytes();
    EXPECT_FALSE(saved.empty());

    // The palette now offers another component, but the control comes back with its own.
    getVandrel()->setCurrentComponent(Str("IntegerScriptSrc"));
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_TRUE(call(playerDispatch::prevPage));
        ASSERT_TRUE(pageControl() && pageControl()->view());
        EXPECT_STREQ(pageControl()->view()->processor->getType()->name(), "TextScriptSrc");
        pump();
        EXPECT_STREQ(pageControl()->view()->processor->getType()->name(), "TextScriptSrc");
        ASSERT_TRUE(call(playerDispatch::nextPage));
    }
}

} // namespace
