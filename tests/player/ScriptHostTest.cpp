// The player's script host with stand-ins for the player, its pages and their controls.
#include "player/ScriptItems.h"

#include "PlayerTestSupport.h"

#include "platform/com/Archive.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Stream.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vn {
namespace {

using namespace plat;

// A control stand-in: a Caption property and a Note method that records its argument as text.
class FakeControl : public DispatchObject<> {
public:
    FakeControl()
    {
        m_dispatchTable.property(
            u"Caption", 1,
            [this](DispatchCall& call) {
                call.setResult(Variant(std::u16string_view(caption)));
                return S_OK;
            },
            [this](DispatchCall& call) {
                Variant value;
                HRESULT result = call.putValueAs(VT_BSTR, value);
                if (succeeded(result))
                    caption = value.text();
                return result;
            });
        m_dispatchTable.method(u"Note", 2, [this](DispatchCall& call) {
            Variant value;
            HRESULT result = call.argumentAs(0, VT_BSTR, value);
            notes.emplace_back(succeeded(result) ? value.text() : u"?");
            if (onNote)
                onNote();
            return S_OK;
        });
    }
    std::u16string caption;
    std::vector<std::u16string> notes;
    std::function<void()> onNote;
};

struct FakeObject {
    std::u16string name;
    DispId id;
    InterfacePtr<FakeControl> control;
};

// The player stand-in: a main page and a current page of named objects, the three items and
// the navigator; page moves and the runs of the private message are recorded.
class FakePlayer : public ScriptHostContext {
public:
    FakePlayer()
        : navigator(this)
    {
        document = InterfacePtr<TeskDocumentDispatchSink>::adopt(new TeskDocumentDispatchSink(&script, this, &navigator));
        page = InterfacePtr<TeskPageDispatchSink>::adopt(new TeskPageDispatchSink(&script));
        main = InterfacePtr<TeskNullMainDispatchSink>::adopt(new TeskNullMainDispatchSink());
    }
    ~FakePlayer() override { script.close(); }

    FakeControl* addObject(bool onMainPage, std::u16string name, DispId id)
    {
        auto control = makeObject<FakeControl>();
        (onMainPage ? mainObjects : pageObjects).push_back({ std::move(name), id, control });
        return control.get();
    }

    WindowHandle window() override { return WindowHandle(7); }
    IDispatch* mainItem() override { return main.get(); }
    IDispatch* documentItem() override { return document.get(); }
    IDispatch* currentPageItem() override { return hasPage ? page.get() : nullptr; }
    std::optional<DispId> findObject(std::u16string_view name) override
    {
        for (const auto* objects : { &pageObjects, &mainObjects })
            for (const FakeObject& object : *objects)
                if (equalsIgnoringCase(object.name, name))
                    return object.id;
        return std::nullopt;
    }
    IDispatch* objectDispatch(DispId id) override
    {
        for (const auto* objects : { &pageObjects, &mainObjects })
            for (const FakeObject& object : *objects)
                if (object.id == id) {
                    object.control->AddRef();
                    return object.control.get();
                }
        return nullptr;
    }
    std::u16string documentName() override { return u"Project One"; }
    IDispatch* getScriptDispatch() override { return script.scriptDispatch(); }
    void runPendingMoveMessage() override
    {
        ++messages;
        navigator.runPending();
    }
    bool nextPage() override { return record(u"next"); }
    bool prevPage() override { return record(u"prev"); }
    bool firstPage() override { return record(u"first"); }
    bool lastPage() override { return record(u"last"); }
    bool gotoPage(std::u16string_view name) override { return record(u"goto " + std::u16string(name)); }
    bool setControlPosition(std::u16string_view name, int32_t left, int32_t top) override
    {
        return place(name, u"position", left, top);
    }
    bool setControlSize(std::u16string_view name, int32_t width, int32_t height) override
    {
        return place(name, u"size", width, height);
    }

    bool record(std::u16string move)
    {
        moves.push_back(std::move(move) + (CDispatchSink::eventNesting() ? u" (inside an event)" : u""));
        return true;
    }
    bool place(std::u16string_view name, std::u16string_view what, int32_t first, int32_t second)
    {
        for (const FakeObject& object : pageObjects)
            if (object.name == name) {
                placements.push_back(std::u16string(name) + u" " + std::u16string(what) + u" "
                    + utf8ToUtf16(std::to_string(first) + "," + std::to_string(second)));
                return true;
            }
        return false;
    }

    CScript script;
    PlayerPageNavigator navigator;
    InterfacePtr<TeskDocumentDispatchSink> document;
    InterfacePtr<TeskPageDispatchSink> page;
    InterfacePtr<TeskNullMainDispatchSink> main;
    std::vector<FakeObject> mainObjects;
    std::vector<FakeObject> pageObjects;
    bool hasPage = true;
    std::vector<std::u16string> moves;
    std::vector<std::u16string> placements;
    int32_t messages = 0;
};

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(player.script.initialise(&player, u"VBScript"));
        recorder = player.addObject(false, u"Recorder", 1001);
    }

    // Fires event `id` of a sink for `objectName` with the arguments in natural order.
    void fire(const std::u16string& objectName, DispId id, std::vector<Variant> arguments = {})
    {
        auto sink = InterfacePtr<CDispatchSink>::adopt(
            new CDispatchSink(&player, objectName, { { 1, u"Click" }, { 2, u"MouseMove" } }));
        EXPECT_EQ(invokeDispatch(sink.get(), id, DISPATCH_METHOD, std::move(arguments)), S_OK);
    }

    test::MessageBoxRecorder boxes;
    FakePlayer player;
    FakeControl* recorder = nullptr;
};

TEST_F(ScriptHostTest, ItemsAndObjectsResolveByNameInAnyLetterCase)
{
    FakeControl* button = player.addObject(false, u"Btn1", 1002);
    FakeControl* logo = player.addObject(true, u"Logo", 1003);
    FakeControl* shadowed = player.addObject(true, u"btn1", 1004);
    EXPECT_TRUE(player.script.addScriptText(u"btn1.Caption = \"page\"\r\nLOGO.caption = \"main\"\r\n"
                                            u"Recorder.Note TeskDocument.Name\r\nRecorder.Note teskdocument.NAME"));
    EXPECT_EQ(button->caption, u"page");
    EXPECT_EQ(shadowed->caption, u"");
    EXPECT_EQ(logo->caption, u"main");
    EXPECT_EQ(recorder->notes, (std::vector<std::u16string> { u"Project One", u"Project One" }));
    for (const auto& box : boxes.boxes())
        ADD_FAILURE() << box.second;

    struct Case {
        const char16_t* name;
        HRESULT result;
        DispId id;
    };
    for (const Case& c : { Case { u"TeskMain", S_OK, 996 }, Case { u"teskdocument", S_OK, 997 },
             Case { u"TESKPAGE", S_OK, 998 }, Case { u"BTN1", S_OK, 1002 }, Case { u"logo", S_OK, 1003 },
             Case { u"TeskForm", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN }, Case { u"Nobody", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN } }) {
        DispId id = 0;
        const char16_t* names[] = { c.name };
        EXPECT_EQ(player.script.GetIDsOfNames(Guid {}, names, 1, 0, &id), c.result) << utf16ToUtf8(c.name);
        EXPECT_EQ(id, c.id) << utf16ToUtf8(c.name);
    }
}

TEST_F(ScriptHostTest, InvokeAnswersTheItemsAndFailsWithoutPageOrObject)
{
    Variant result;
    ASSERT_EQ(player.script.Invoke(997, Guid {}, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.type(), VT_DISPATCH);
    EXPECT_EQ(result.dispatch(), static_cast<IDispatch*>(player.document.get()));
    EXPECT_EQ(player.script.Invoke(5555, Guid {}, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    player.hasPage = false;
    EXPECT_EQ(player.script.Invoke(998, Guid {}, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    EXPECT_FALSE(player.script.addScriptText(u"TeskPage.Anything"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(ScriptHostTest, GetItemInfoAnswersOnlyTeskFormAsUnknown)
{
    IUnknown* item = nullptr;
    EXPECT_EQ(player.script.GetItemInfo(u"teskform", SCRIPTINFO_IUNKNOWN, &item, nullptr), S_OK);
    EXPECT_EQ(item, player.script.unknown());
    EXPECT_EQ(player.script.GetItemInfo(u"TeskMain", SCRIPTINFO_IUNKNOWN, &item, nullptr), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(player.script.GetItemInfo(u"TeskForm", SCRIPTINFO_IUNKNOWN | SCRIPTINFO_ITYPEINFO, &item, nullptr),
        TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(player.script.GetItemInfo(u"TeskForm", SCRIPTINFO_IUNKNOWN, nullptr, nullptr), E_POINTER);
    WindowHandle window;
    EXPECT_EQ(player.script.GetWindow(&window), S_OK);
    EXPECT_EQ(window, WindowHandle(7));
    EXPECT_EQ(player.script.GetWindow(nullptr), E_INVALIDARG);
}

TEST_F(ScriptHostTest, HandlerTextsAreSubsNamedAfterOwnerAndEvent)
{
    ScriptHandler handler { u"Click", u"x, y", u"Recorder.Note x" };
    EXPECT_EQ(handlerSubText(u"Btn1", handler), u"Sub Btn1_Click(x, y)\r\nRecorder.Note x\r\nEnd Sub");
    EXPECT_EQ(handlerSubText(u"Btn1", handler, false), u"Sub Btn1_Click(x, y)\r\n\r\nEnd Sub");

    player.page->addHandler({ u"OnEnteringPage", u"", u"Recorder.Note \"entered\"" });
    player.page->addHandler({ u"OnExitingPage", u"", u"Recorder.Note \"left\"" });
    EXPECT_TRUE(player.page->addHandlersToScript());
    EXPECT_FALSE(player.page->fireScriptEvent(u"onenteringpage")); // event names match exactly
    EXPECT_FALSE(player.page->fireScriptEvent(u"OnBeginPaint"));
    EXPECT_TRUE(player.page->fireScriptEvent(u"OnEnteringPage"));
    EXPECT_TRUE(player.page->fireScriptEvent(u"OnExitingPage"));
    EXPECT_TRUE(player.page->removeHandlersFromScript());
    EXPECT_TRUE(player.page->fireScriptEvent(u"OnEnteringPage"));
    EXPECT_EQ(recorder->notes, (std::vector<std::u16string> { u"entered", u"left" }));
    EXPECT_TRUE(player.main->addHandlersToScript()); // no handlers: nothing to add
}

TEST_F(ScriptHostTest, ControlEventsCallObjectEventSubsWithTheirArguments)
{
    FakeControl* button = player.addObject(false, u"Btn1", 1002);
    ASSERT_TRUE(player.script.addScriptText(handlerSubText(u"Btn1", { u"Click", u"", u"Btn1.Caption = \"clicked\"" })));
    ASSERT_TRUE(player.script.addScriptText(
        handlerSubText(u"Btn1", { u"MouseMove", u"x, y", u"Recorder.Note x & \"/\" & y" })));
    fire(u"Btn1", 1);
    EXPECT_EQ(button->caption, u"clicked");
    fire(u"btn1", 2, { Variant(int32_t(12)), Variant(u"34") });
    fire(u"Btn1", 3); // not in the event table
    fire(u"Other", 1); // no such Sub
    EXPECT_EQ(recorder->notes, (std::vector<std::u16string> { u"12/34" }));
    EXPECT_EQ(player.messages, 4);
    EXPECT_EQ(CDispatchSink::eventNesting(), 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ScriptHostTest, PageMovesRunAfterTheOutermostEventOnlyTheLastCounts)
{
    player.addObject(false, u"Btn1", 1002);
    ASSERT_TRUE(player.script.addScriptText(
        handlerSubText(u"Btn1", { u"Click", u"", u"TeskDocument.NextPage\r\nTeskDocument.PrevPage" })));
    fire(u"Btn1", 1);
    EXPECT_EQ(player.moves, (std::vector<std::u16string> { u"prev" }));

    // A request made outside any event waits for the next event.
    player.moves.clear();
    ASSERT_TRUE(player.script.addScriptText(u"TeskDocument.GotoPage \"Intro\""));
    EXPECT_TRUE(player.moves.empty());
    EXPECT_EQ(player.navigator.pendingKind(), PlayerPageNavigator::Named);
    fire(u"Nobody", 1);
    EXPECT_EQ(player.moves, (std::vector<std::u16string> { u"goto Intro" }));
    EXPECT_EQ(player.navigator.pendingKind(), PlayerPageNavigator::None);

    // A nested event does not run the move; the outer one does when it returns.
    player.moves.clear();
    player.addObject(false, u"Btn2", 1005);
    ASSERT_TRUE(player.script.addScriptText(
        handlerSubText(u"Btn2", { u"Click", u"", u"TeskDocument.LastPage\r\nRecorder.Note \"fire inner\"" })));
    ASSERT_TRUE(player.script.addScriptText(handlerSubText(u"Btn1", { u"Click", u"", u"TeskDocument.FirstPage" })));
    recorder->onNote = [this] {
        recorder->onNote = nullptr;
        fire(u"Btn1", 1);
        EXPECT_TRUE(player.moves.empty());
    };
    fire(u"Btn2", 1);
    EXPECT_EQ(player.moves, (std::vector<std::u16string> { u"first" }));
}

TEST_F(ScriptHostTest, DocumentItemMembersCheckTheirArguments)
{
    player.addObject(false, u"Btn1", 1002);
    struct Case {
        DispId id;
        std::vector<Variant> arguments;
        HRESULT result;
        PlayerPageNavigator::Kind pending;
    };
    Variant text(u"Intro");
    Case cases[] = {
        { 9991, {}, S_OK, PlayerPageNavigator::Next },
        { 9991, { Variant(int16_t(1)) }, HRESULT(0xFFFFFFFF), PlayerPageNavigator::None },
        { 9994, {}, S_OK, PlayerPageNavigator::Last },
        { 9995, { Variant(u"Intro") }, S_OK, PlayerPageNavigator::Named },
        { 9995, { Variant::reference(&text) }, S_OK, PlayerPageNavigator::Named },
        { 9995, { Variant(int32_t(2)) }, HRESULT(0xFFFFFFFF), PlayerPageNavigator::None },
        { 9995, {}, HRESULT(0xFFFFFFFF), PlayerPageNavigator::None },
        { 12345, {}, S_OK, PlayerPageNavigator::None },
    };
    for (Case& c : cases) {
        player.navigator.runPending();
        player.moves.clear();
        EXPECT_EQ(invokeDispatch(player.document.get(), c.id, DISPATCH_METHOD, c.arguments), c.result) << c.id;
        EXPECT_EQ(player.navigator.pendingKind(), c.pending) << c.id;
    }
    EXPECT_EQ(invokeDispatch(player.document.get(), 9996, DISPATCH_METHOD,
                  { Variant(u"Btn1"), Variant(u"10"), Variant(int32_t(20)) }),
        S_OK);
    EXPECT_EQ(invokeDispatch(player.document.get(), 9997, DISPATCH_METHOD,
                  { Variant(u"btn1"), Variant(int32_t(10)), Variant(int32_t(20)) }),
        E_INVALIDARG); // control names match exactly here
    EXPECT_EQ(invokeDispatch(player.document.get(), 9997, DISPATCH_METHOD, { Variant(u"Btn1"), Variant(int32_t(10)) }),
        E_INVALIDARG);
    EXPECT_EQ(player.placements, (std::vector<std::u16string> { u"Btn1 position 10,20" }));

    Variant name;
    EXPECT_EQ(invokeDispatch(player.document.get(), 9891, DISPATCH_PROPERTYGET, {}, &name), S_OK);
    EXPECT_EQ(name.text(), u"Project One");
    EXPECT_EQ(invokeDispatch(player.document.get(), 9891, DISPATCH_METHOD, {}, &name), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invokeDispatch(player.document.get(), 9891, DISPATCH_PROPERTYPUT, { Variant(u"x") }), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ScriptHostTest, DefaultMainItemValidatesInsertControlEx)
{
    const std::string usage = "The usage mode specified doesn't allow\nto specify also the object dimensions";
    struct Case {
        std::vector<Variant> arguments;
        HRESULT result;
        bool box;
    };
    Case cases[] = {
        { { Variant(u"{A}"), Variant(int16_t(0)), Variant(int16_t(3)), Variant(int16_t(4)) }, HRESULT(0xFFFFFFFF), true },
        { { Variant(u"{A}"), Variant(int16_t(1)), Variant(int16_t(3)), Variant(2.9) }, S_OK, false },
        { { Variant(u"{A}"), Variant(int16_t(0)) }, S_OK, false },
        { { Variant(u"{A}"), Variant(int16_t(1)), Variant(int16_t(3)) }, HRESULT(0xFFFFFFFF), false },
        { { Variant(u"{A}"), Variant(int32_t(1)) }, HRESULT(0xFFFFFFFF), false },
        { { Variant(u"{A}"), Variant(int16_t(1)), Variant(u"3"), Variant(int16_t(4)) }, HRESULT(0xFFFFFFFF), false },
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        size_t before = boxes.boxes().size();
        EXPECT_EQ(invokeDispatch(player.main.get(), 9997, DISPATCH_METHOD, cases[index].arguments), cases[index].result)
            << index;
        ASSERT_EQ(boxes.boxes().size(), before + (cases[index].box ? 1 : 0)) << index;
        if (cases[index].box) {
            EXPECT_EQ(boxes.boxes().back(), std::make_pair(std::string("TeskVirtualObject"), usage));
        }
    }
    EXPECT_EQ(invokeDispatch(player.main.get(), 9996, DISPATCH_METHOD, { Variant(u"{A}") }), S_OK);
    EXPECT_EQ(invokeDispatch(player.main.get(), 9996, DISPATCH_METHOD, {}), HRESULT(0xFFFFFFFF));
}

TEST_F(ScriptHostTest, ScriptErrorsAreShownWithCodeDescriptionAndPosition)
{
    struct Case {
        std::u16string text;
        uint32_t line;
    };
    Case cases[] = {
        { handlerSubText(u"Btn1", { u"Click", u"", u"If Then" }), 1 }, // syntax error in the body
        { u"Dim a\r\na = 1\r\na = a / 0", 2 },                        // run-time error
    };
    for (const Case& c : cases) {
        size_t before = boxes.boxes().size();
        EXPECT_FALSE(player.script.addScriptText(c.text));
        ASSERT_EQ(boxes.boxes().size(), before + 1);
        const ScriptErrorInfo& error = player.script.lastError();
        EXPECT_LT(error.code, 0);
        EXPECT_FALSE(error.description.empty());
        EXPECT_EQ(error.line, c.line);
        std::string expected = "Error\t" + std::to_string(error.code) + "\nDescr\t" + utf16ToUtf8(error.description)
            + "\nPos\tLine " + std::to_string(c.line) + ", Col " + std::to_string(error.column);
        EXPECT_EQ(boxes.boxes().back().second, expected);
    }
    EXPECT_TRUE(player.script.addScriptText(u"Dim b"));
    EXPECT_EQ(player.script.lastError().code, S_OK);
}

TEST_F(ScriptHostTest, HandlerThatFailedToCompileShowsOneBoxAndIsNotCalled)
{
    // A compile error in one handler: one box while the texts are added, none when its event
    // comes (the handler is not called); the handler that compiled is called as usual.
    struct Row {
        const char16_t* event;
        const char16_t* body;
        bool compiles;
    };
    const Row rows[] = {
        { u"OnLoadDocument", u"If Then", false },
        { u"OnCloseDocument", u"Recorder.Note \"closed\"", true },
    };
    for (const Row& row : rows)
        player.document->addHandler({ row.event, u"", row.body });
    size_t before = boxes.boxes().size();
    EXPECT_FALSE(player.document->addHandlersToScript());
    ASSERT_EQ(boxes.boxes().size(), before + 1);
    EXPECT_NE(boxes.boxes().back().second.find("Line 1,"), std::string::npos) << boxes.boxes().back().second;
    for (const Row& row : rows) {
        SCOPED_TRACE(utf16ToUtf8(row.event));
        EXPECT_TRUE(player.document->fireScriptEvent(row.event));
        EXPECT_EQ(boxes.boxes().size(), before + 1);
    }
    EXPECT_EQ(recorder->notes, (std::vector<std::u16string> { u"closed" }));

    // Once its text compiles, the handler is called again.
    player.document = InterfacePtr<TeskDocumentDispatchSink>::adopt(
        new TeskDocumentDispatchSink(&player.script, &player, &player.navigator));
    player.document->addHandler({ u"OnLoadDocument", u"", u"Recorder.Note \"loaded\"" });
    EXPECT_TRUE(player.document->addHandlersToScript());
    EXPECT_TRUE(player.document->fireScriptEvent(u"OnLoadDocument"));
    EXPECT_EQ(recorder->notes, (std::vector<std::u16string> { u"closed", u"loaded" }));
    EXPECT_EQ(boxes.boxes().size(), before + 1);
}

TEST(ScriptHostWithoutEngine, AdditionsFailAndEventsDoNothing)
{
    FakePlayer player;
    EXPECT_FALSE(player.script.initialise(&player, u"NoSuchLanguage"));
    EXPECT_FALSE(player.script.addScriptText(u"Dim a"));
    EXPECT_EQ(player.script.scriptDispatch(), nullptr);
    auto sink = InterfacePtr<CDispatchSink>::adopt(new CDispatchSink(&player, u"Btn1", { { 1, u"Click" } }));
    EXPECT_EQ(invokeDispatch(sink.get(), 1, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(player.messages, 0);
}

} // namespace
} // namespace vn

namespace vn {
namespace {

using namespace plat;

std::shared_ptr<VectorByteStore> handlerList(int32_t count, const std::vector<std::string>& texts)
{
    auto store = std::make_shared<VectorByteStore>();
    Archive archive(createStreamOnStore(store).get(), Archive::Mode::store);
    archive.writeInt32(count);
    for (const std::string& text : texts)
        archive.writeText(text);
    archive.close();
    return store;
}

TEST_F(ScriptHostTest, HandlerListsAreReadFromTheDocumentArchive)
{
    auto store = handlerList(2, { "OnEnteringPage", "", "Recorder.Note \"caf\xE9\"", "OnExitingPage", "", "" });
    Archive archive(createStreamOnStore(store).get(), Archive::Mode::load);
    player.page->serializeHandlers(archive);
    ASSERT_EQ(player.page->handlers().size(), 2u);
    EXPECT_TRUE(player.page->addHandlersToScript());
    EXPECT_TRUE(player.page->fireScriptEvent(u"OnEnteringPage"));
    EXPECT_EQ(recorder->notes, (std::vector<std::u16string> { u"caf\u00E9" }));

    auto broken = handlerList(3, { "Click", "", "" });
    Archive brokenArchive(createStreamOnStore(broken).get(), Archive::Mode::load);
    EXPECT_ANY_THROW(player.page->serializeHandlers(brokenArchive));
    EXPECT_EQ(player.page->handlers().size(), 2u);
}

TEST_F(ScriptHostTest, MsgBoxAndBadOwnerNamesGoThroughMessageBoxes)
{
    EXPECT_TRUE(player.script.addScriptText(u"MsgBox \"Hello\", 0, \"Title\""));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0], std::make_pair(std::string("Title"), std::string("Hello")));

    // An object without a usable name gives a Sub name the engine rejects: an error box, no crash.
    // ("My Button" is no such name: "Sub My Button_Click()" is a Sub My whose first statement,
    // on its header's line, calls Button_Click.)
    EXPECT_FALSE(player.script.addScriptText(handlerSubText(u"", { u"Click", u"", u"" })));
    EXPECT_FALSE(player.script.addScriptText(handlerSubText(u"My-Button", { u"Click", u"", u"" })));
    EXPECT_EQ(boxes.boxes().size(), 3u);
}

} // namespace
} // namespace vn

namespace vn {
namespace {

TEST(ScriptHostEventTable, ClassWithoutTypeInformationHasNoEvents)
{
    ClassInfoCache cache([](const plat::Guid&, uint16_t, uint16_t, plat::LocaleId, plat::ITypeLib**) {
        return plat::E_FAIL;
    });
    EXPECT_TRUE(CDispatchSink::eventTable(cache, "{5E1A0199-0000-0000-0000-000000000000}").empty());
    EXPECT_TRUE(CDispatchSink::eventTable(cache, "Some.ProgId").empty());
}

} // namespace
} // namespace vn
