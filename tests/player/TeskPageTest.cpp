// Pages and their objects hosting real test controls in a player stand-in's window: entering
// and leaving, saved states, event sinks, placement, handler Subs.
#include "PageTestSupport.h"
#include "PlayerTestSupport.h"
#include "tools/teskpack/TeskDocumentWriter.h"

#include "platform/com/Archive.h"
#include "platform/com/DispatchTable.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyles.h"
#include "platform/sys/MemoryBlock.h"
#include "player/PageActivation.h"
#include "player/TeskDocumentReader.h"
#include "player/TeskPage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vn::test {
namespace {

using namespace plat;

using Lines = std::vector<std::string>;

class TeskPageTest : public ::testing::Test {
protected:
    // A page built from its record, made the current page of the stand-in.
    std::unique_ptr<TeskPage> makePage(const TeskPageRecord& record)
    {
        auto page = TeskPage::fromRecord(record, &player);
        player.current = page.get();
        return page;
    }
    // The journal lines that are not a control's.
    Lines scriptAndNotes() const
    {
        Lines lines;
        for (const std::string& line : controls.journal())
            if (line.rfind("script ", 0) == 0 || line.rfind("note ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    static int32_t valueOf(TeskObject& object)
    {
        auto dispatch = InterfacePtr<IDispatch>::adopt(object.controlDispatch());
        Variant value;
        EXPECT_EQ(getDispatchProperty(dispatch.get(), pagetest::valueId, value), S_OK);
        return value.i4();
    }
    static void setValue(TeskObject& object, int32_t value)
    {
        auto dispatch = InterfacePtr<IDispatch>::adopt(object.controlDispatch());
        EXPECT_EQ(setDispatchProperty(dispatch.get(), pagetest::valueId, Variant(value)), S_OK);
    }

    PageTestControls controls;
    MessageBoxRecorder boxes;
    FakePageManager player { &controls.journal() };
};

TeskPageRecord twoObjectPage()
{
    TeskPageRecord record;
    record.name = "One";
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "A", { 10, 20, 110, 70 },
        { handler("Click", "Recorder.Note \"A clicked\"") }, eventControlState(5, "five")));
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "B", { 120, 20, 220, 70 },
        { handler("Change", "Recorder.Note \"B changed \" & Value", "Value") }));
    record.handlers = { handler("OnEnteringPage", "Recorder.Note \"entering\""),
        handler("OnExitingPage", "Recorder.Note \"exiting\"") };
    return record;
}

// A page body as the document stores it, followed by one more byte.
std::shared_ptr<VectorByteStore> pageBody(const TeskPageRecord& record)
{
    auto store = std::make_shared<VectorByteStore>();
    Archive archive(createStreamOnStore(store).get(), Archive::Mode::store);
    teskpack::TeskDocumentWriter::writePageBody(archive, record);
    archive.writeByte(0x5A);
    archive.close();
    return store;
}

TEST_F(TeskPageTest, APageBodyIsReadWithItsMissingObjectsSetAside)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::refusedClass(), "Gone1", { 1, 2, 3, 4 },
        { handler("Click", "x") }, { 1, 2, 3 }));
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Kept", { 10, 20, 30, 40 },
        { handler("Click", "Recorder.Note 1"), handler("Change", "y", "Value") }, eventControlState(4, "four")));
    record.objects.push_back(objectRecord("PageTest.Unknown.1", "Gone2", { 0, 0, 5, 5 }));
    record.handlers = { handler("OnEnteringPage", "z") };
    auto store = pageBody(record);
    Archive archive(createStreamOnStore(store).get(), Archive::Mode::load);
    TeskPage page(u"Read", &player);
    std::vector<std::unique_ptr<TeskObject>> missing;
    int live = controls.liveControls();
    page.serialize(archive, missing);
    EXPECT_EQ(archive.readByte(), 0x5A); // the archive stays in step
    EXPECT_EQ(controls.liveControls(), live); // the test creations left nothing behind

    ASSERT_EQ(page.objects().size(), 1u);
    TeskObject& kept = *page.objects()[0];
    EXPECT_EQ(kept.name(), u"Kept");
    EXPECT_EQ(kept.rect(), (Rect { 10, 20, 30, 40 }));
    ASSERT_EQ(kept.handlers().size(), 2u);
    EXPECT_EQ(kept.handlers()[1].parameters, u"Value");
    EXPECT_EQ(kept.savedStateBytes(), eventControlState(4, "four"));
    EXPECT_EQ(player.modifiedMarks, 1);
    // Missing objects go to the head of the list, latest first.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0]->name(), u"Gone2");
    EXPECT_EQ(missing[1]->name(), u"Gone1");
    EXPECT_EQ(missing[1]->savedStateBytes(), (std::vector<uint8_t> { 1, 2, 3 }));
    EXPECT_EQ(missing[1]->handlers().size(), 1u);
    EXPECT_EQ(page.pageItem()->handlers().size(), 1u);
}

TEST_F(TeskPageTest, ABrokenPageBodyRaisesAnError)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Cut", { 0, 0, 5, 5 }, {}, { 9, 9, 9, 9 }));
    std::vector<uint8_t> bytes = pageBody(record)->bytes();
    std::vector<uint8_t> negativeState = bytes;
    // The state size follows the empty handler list; make it negative.
    size_t sizeAt = bytes.size() - 1 - 4 - 4 - 4;
    negativeState[sizeAt + 3] = 0x80;
    for (const std::vector<uint8_t>& broken :
        { std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2), negativeState }) {
        auto store = std::make_shared<VectorByteStore>(broken);
        Archive archive(createStreamOnStore(store).get(), Archive::Mode::load);
        TeskPage page(u"Broken", &player);
        std::vector<std::unique_ptr<TeskObject>> missing;
        EXPECT_ANY_THROW(page.serialize(archive, missing));
    }
}

TEST_F(TeskPageTest, PagesAndObjectsAreBuiltFromTheirRecords)
{
    auto page = makePage(twoObjectPage());
    EXPECT_EQ(page->name(), u"One");
    ASSERT_EQ(page->objects().size(), 2u);
    EXPECT_EQ(player.modifiedMarks, 2); // each added object marks the player modified
    TeskObject& a = *page->objects()[0];
    TeskObject& b = *page->objects()[1];
    EXPECT_EQ(a.name(), u"A");
    EXPECT_EQ(a.classString(), PageTestControls::eventClass());
    EXPECT_EQ(a.rect(), (Rect { 10, 20, 110, 70 }));
    EXPECT_EQ(b.dispatchId(), a.dispatchId() + 1);
    EXPECT_EQ(a.page(), page.get());
    ASSERT_EQ(a.handlers().size(), 1u);
    EXPECT_EQ(b.handlers()[0].parameters, u"Value");
    EXPECT_EQ(a.savedStateBytes(), eventControlState(5, "five"));
    EXPECT_FALSE(b.savedState()); // a state of size 0 is no state
    EXPECT_FALSE(a.hasControl());
    EXPECT_EQ(page->pageItem()->handlers().size(), 2u);
    IDispatch* none = a.controlDispatch();
    EXPECT_EQ(none, nullptr);
}

TEST_F(TeskPageTest, EnteringCreatesAdvisesLoadsPlacesAndNotifiesEachControlThenDefinesHandlers)
{
    auto page = makePage(twoObjectPage());
    TeskObject& a = *page->objects()[0];
    TeskObject& b = *page->objects()[1];
    controls.journal().clear();
    EXPECT_TRUE(page->enter(&player));

    int32_t first = a.dispatchId();
    int32_t second = b.dispatchId();
    auto id = [](int32_t childId, const char* what) { return std::to_string(childId) + " " + what; };
    Lines expected = { id(first, "create"), id(first, "advise"), id(first, "load 5 five"), id(first, "data-advise"),
        id(first, "view-advise"), id(first, "place 10,20,110,70"), id(first, "activated"), id(second, "create"),
        id(second, "advise"), id(second, "data-advise"), id(second, "view-advise"), id(second, "place 120,20,220,70"),
        id(second, "activated"), "script Sub A_Click()|Recorder.Note \"A clicked\"|End Sub",
        "script Sub B_Change(Value)|Recorder.Note \"B changed \" & Value|End Sub", "note entering" };
    EXPECT_EQ(controls.journal(), expected);

    for (TeskObject* object : { &a, &b }) {
        WindowHandle window = object->controlWindow();
        ASSERT_TRUE(isWindow(window));
        EXPECT_EQ(parentOf(window), player.window());
        EXPECT_EQ(windowId(window), object->dispatchId());
        EXPECT_EQ(windowStyle(window) & (ws::visible | ws::border), ws::visible | ws::border);
        EXPECT_TRUE(object->hasEventSink());
        EXPECT_EQ(object->player(), &player);
    }
    EXPECT_EQ(valueOf(a), 5);
    EXPECT_EQ(valueOf(b), 0); // no saved state: the platform's initialisation only
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(TeskPageTest, PageItemHandlersAreDefinedAfterTheObjectsHandlers)
{
    // An object named like the page item defines the same Sub; the page item's definition,
    // added later, is the one that runs.
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "TeskPage", { 0, 0, 50, 50 },
        { handler("OnEnteringPage", "Recorder.Note \"object's Sub\"") }));
    record.handlers = { handler("OnEnteringPage", "Recorder.Note \"page's Sub\"") };
    auto page = makePage(record);
    page->enter(&player);
    EXPECT_EQ(scriptAndNotes(),
        (Lines { "script Sub TeskPage_OnEnteringPage()|Recorder.Note \"object's Sub\"|End Sub", "note page's Sub" }));
}

TEST_F(TeskPageTest, LeavingRunsTheHandlerSavesEveryStateDestroysEveryControlAndEmptiesTheSubs)
{
    auto page = makePage(twoObjectPage());
    TeskObject& a = *page->objects()[0];
    TeskObject& b = *page->objects()[1];
    page->enter(&player);
    setValue(a, 7);
    int live = controls.liveControls();
    controls.journal().clear();
    EXPECT_TRUE(page->leave());

    int32_t first = a.dispatchId();
    int32_t second = b.dispatchId();
    auto id = [](int32_t childId, const char* what) { return std::to_string(childId) + " " + what; };
    Lines expected = { "note exiting", id(first, "save 7 five"), id(second, "save 0 "), id(first, "unadvise"),
        id(first, "data-unadvise"), id(first, "view-unadvise"), id(first, "close"), id(first, "deleted"),
        id(second, "unadvise"), id(second, "data-unadvise"), id(second, "view-unadvise"), id(second, "close"),
        id(second, "deleted"), "script Sub A_Click()||End Sub", "script Sub B_Change(Value)||End Sub" };
    EXPECT_EQ(controls.journal(), expected);
    EXPECT_EQ(controls.liveControls(), live - 2);
    for (TeskObject* object : { &a, &b }) {
        EXPECT_FALSE(object->hasControl());
        EXPECT_FALSE(object->controlWindow());
        EXPECT_EQ(object->player(), nullptr);
        EXPECT_TRUE(object->savedState()); // the state stays with the object
    }
    EXPECT_GE(player.windowUpdates, 2);
    // The Subs exist and do nothing; the page item's too.
    controls.journal().clear();
    EXPECT_TRUE(player.script().addScriptText(u"A_Click\r\nB_Change 3\r\nTeskPage_OnEnteringPage"));
    EXPECT_TRUE(controls.journal().empty());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(TeskPageTest, EnteringAgainGivesTheStateOfTheLastLeave)
{
    auto page = makePage(twoObjectPage());
    TeskObject& a = *page->objects()[0];
    TeskObject& b = *page->objects()[1];
    for (int32_t round = 1; round <= 2; ++round) {
        page->enter(&player);
        EXPECT_EQ(valueOf(a), round == 1 ? 5 : 10);
        EXPECT_EQ(valueOf(b), round == 1 ? 0 : 20);
        setValue(a, 10 * round);
        setValue(b, 20 * round);
        page->leave();
    }
    page->enter(&player);
    EXPECT_EQ(valueOf(a), 20);
    EXPECT_EQ(valueOf(b), 40);
}

TEST_F(TeskPageTest, AControlThatCannotBeCreatedShowsOneBoxAndItsSubsAreStillDefined)
{
    TeskPageRecord record;
    for (const auto& [classString, name] : { std::pair { PageTestControls::eventClass(), "First" },
             std::pair { PageTestControls::refusedClass(), "Second" }, std::pair { PageTestControls::eventClass(), "Third" } })
        record.objects.push_back(
            objectRecord(classString, name, { 0, 0, 40, 40 }, { handler("Click", "Recorder.Note \"click\"") }));
    auto page = makePage(record);
    EXPECT_TRUE(page->enter(&player));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0], (std::pair<std::string, std::string> { "Player", "Can't create control Second" }));
    EXPECT_TRUE(page->objects()[0]->hasControl());
    EXPECT_FALSE(page->objects()[1]->hasControl());
    EXPECT_EQ(page->objects()[1]->player(), nullptr);
    EXPECT_TRUE(page->objects()[2]->hasControl());
    EXPECT_EQ(scriptAndNotes(),
        (Lines { "script Sub First_Click()|Recorder.Note \"click\"|End Sub",
            "script Sub Second_Click()|Recorder.Note \"click\"|End Sub",
            "script Sub Third_Click()|Recorder.Note \"click\"|End Sub" }));
    // Leaving saves and destroys the two that exist; the second keeps having no state.
    page->leave();
    EXPECT_TRUE(page->objects()[0]->savedState());
    EXPECT_FALSE(page->objects()[1]->savedState());
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(TeskPageTest, TestCreationTellsWhichControlsCanBeCreatedAndLeavesNoneBehind)
{
    struct Case {
        std::string classString;
        bool creatable;
    };
    const Case cases[] = { { PageTestControls::eventClass(), true }, { pagetest::eventControlProgId, true },
        { PageTestControls::storageClass(), true }, { PageTestControls::refusedClass(), false },
        { "PageTest.Unknown.1", false }, { "{00000000-1111-2222-3333-444444444444}", false } };
    for (const Case& each : cases) {
        TeskObject object(each.classString, nullptr, { 0, 0, 30, 30 }, u"Probe");
        int live = controls.liveControls();
        EXPECT_EQ(object.canCreateControl(player.window()), each.creatable) << each.classString;
        EXPECT_EQ(controls.liveControls(), live) << each.classString;
        EXPECT_TRUE(childrenOf(player.window()).empty()) << each.classString;
    }
}

TEST_F(TeskPageTest, FindObjectTakesTheFirstExactName)
{
    TeskPageRecord record;
    for (const char* name : { "Same", "Other", "same", "Same" })
        record.objects.push_back(objectRecord(PageTestControls::eventClass(), name, { 0, 0, 10, 10 }));
    auto page = makePage(record);
    EXPECT_EQ(page->findObject(u"Same"), page->objects()[0].get());
    EXPECT_EQ(page->findObject(u"same"), page->objects()[2].get());
    EXPECT_EQ(page->findObject(u"Other"), page->objects()[1].get());
    EXPECT_EQ(page->findObject(u"SAME"), nullptr);
    EXPECT_EQ(page->findObject(u""), nullptr);
}

TEST_F(TeskPageTest, DispatchIdsContinueAcrossDocuments)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "X", { 0, 0, 10, 10 }));
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Y", { 0, 0, 10, 10 }));
    auto firstDocument = TeskPage::fromRecord(record, &player);
    firstDocument.reset();
    auto secondDocument = TeskPage::fromRecord(record, &player);
    int32_t next = nextObjectDispatchId();
    EXPECT_GE(secondDocument->objects()[0]->dispatchId(), 11111 + 2);
    EXPECT_EQ(secondDocument->objects()[1]->dispatchId(), secondDocument->objects()[0]->dispatchId() + 1);
    EXPECT_EQ(next, secondDocument->objects()[1]->dispatchId() + 1);
    TeskObject later(PageTestControls::eventClass(), nullptr, {}, u"Z");
    EXPECT_EQ(later.dispatchId(), next + 1);
}

TEST_F(TeskPageTest, AnObjectWithoutNameDefinesSubsStartingWithTheUnderscore)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(
        PageTestControls::eventClass(), "", { 0, 0, 10, 10 }, { handler("Click", "Recorder.Note 1", "x") }));
    auto page = makePage(record);
    page->objects()[0]->addHandlersToScript();
    page->objects()[0]->removeHandlersFromScript();
    EXPECT_EQ(scriptAndNotes(), (Lines { "script Sub _Click(x)|Recorder.Note 1|End Sub", "script Sub _Click(x)||End Sub" }));
}

TEST_F(TeskPageTest, AnObjectWithoutHandlersAddsNothing)
{
    TeskObject object(PageTestControls::eventClass(), nullptr, {}, u"Bare");
    EXPECT_TRUE(object.addHandlersToScript());
    EXPECT_TRUE(object.removeHandlersFromScript());
    EXPECT_TRUE(scriptAndNotes().empty());
}

TEST_F(TeskPageTest, SetRectPlacesTheControlAndKeepsTheGivenOrientation)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Mover", { 5, 5, 25, 25 }));
    auto page = makePage(record);
    TeskObject& object = *page->objects()[0];

    // Without control the rectangle is stored as given.
    EXPECT_EQ(object.setRect({ 40, 30, 10, 20 }), (Rect { 5, 5, 25, 25 }));
    EXPECT_EQ(object.rect(), (Rect { 40, 30, 10, 20 }));
    object.setRect({ 5, 5, 25, 25 });

    page->enter(&player);
    struct Case {
        Rect given;
        Rect stored;
    };
    const Case cases[] = {
        { { 10, 20, 60, 50 }, { 10, 20, 60, 50 } },
        { { 60, 20, 10, 50 }, { 60, 20, 10, 50 } },
        { { 10, 50, 60, 20 }, { 10, 50, 60, 20 } },
        { { 60, 50, 10, 20 }, { 60, 50, 10, 20 } },
        { { 100, 80, 130, 90 }, { 100, 80, 130, 90 } },
    };
    Rect previous = object.rect();
    for (const Case& each : cases) {
        EXPECT_EQ(object.setRect(each.given), previous);
        EXPECT_EQ(object.rect(), each.stored);
        Rect placed;
        ASSERT_TRUE(windowPlacement(object.controlWindow(), placed));
        Rect normal { std::min(each.given.left, each.given.right), std::min(each.given.top, each.given.bottom),
            std::max(each.given.left, each.given.right), std::max(each.given.top, each.given.bottom) };
        EXPECT_EQ(placed, normal);
        previous = object.rect();
    }
}

// Rectangles as a document may store them, up to the 32-bit extremes: the controls are placed
// where the window layer can put them (edges within -32768..32767, sides 0..32767), and the
// object keeps that placement, in the orientation it was given.
TEST_F(TeskPageTest, ExtremeRectanglesArePlacedWithinTheWindowRange)
{
    constexpr int32_t low = INT32_MIN;
    constexpr int32_t high = INT32_MAX;
    struct Case {
        Rect given;
        Rect placed;   // in the page
        Rect stored;   // what the object keeps
    };
    const Case cases[] = {
        { { low, low, high, high }, { -32768, -32768, -1, -1 }, { -32768, -32768, -1, -1 } },
        { { high, high, low, low }, { -32768, -32768, -1, -1 }, { -1, -1, -32768, -32768 } },
        { { 0, 0, high, high }, { 0, 0, 32767, 32767 }, { 0, 0, 32767, 32767 } },
        { { high - 5, low, high, low + 5 }, { 32767, -32768, 32772, -32763 }, { 32767, -32768, 32772, -32763 } },
        { { -2000000000, 10, 2000000000, 20 }, { -32768, 10, -1, 20 }, { -32768, 10, -1, 20 } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int32_t> { each.given.left, each.given.top,
            each.given.right, each.given.bottom }));
        TeskPageRecord record;
        record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Far", each.given));
        auto page = makePage(record);
        TeskObject& object = *page->objects()[0];
        page->enter(&player);
        ASSERT_TRUE(object.controlWindow());
        Rect placed;
        ASSERT_TRUE(windowPlacement(object.controlWindow(), placed));
        EXPECT_EQ(placed, each.placed) << "entered";
        EXPECT_EQ(object.rect(), each.stored);
        object.setRect({ 1, 2, 3, 4 });
        object.setRect(each.given);
        ASSERT_TRUE(windowPlacement(object.controlWindow(), placed));
        EXPECT_EQ(placed, each.placed) << "moved";
        EXPECT_EQ(object.rect(), each.stored);
        page->leave();
    }
}

TEST_F(TeskPageTest, ControlEventsRunTheObjectsSubs)
{
    auto page = makePage(twoObjectPage());
    page->enter(&player);
    setValue(*page->objects()[1], 42);
    controls.journal().clear();
    for (const auto& object : page->objects()) {
        auto dispatch = InterfacePtr<IDispatch>::adopt(object->controlDispatch());
        EXPECT_EQ(invokeDispatch(dispatch.get(), pagetest::fireClickId, DISPATCH_METHOD, {}), S_OK);
    }
    EXPECT_EQ(scriptAndNotes(), (Lines { "note A clicked", "note B changed 42" }));
    EXPECT_GE(player.pendingMoveMessages, 4); // after each outermost event
}

TEST_F(TeskPageTest, AControlWithoutUsableTypeInformationRunsWithoutEventSink)
{
    const std::string classStrings[] = { pagetest::eventControlProgId, PageTestControls::eventClassLowerCase(),
        PageTestControls::storageClass() };
    for (const std::string& classString : classStrings) {
        TeskPageRecord record;
        record.objects.push_back(
            objectRecord(classString, "Quiet", { 0, 0, 30, 30 }, { handler("Click", "Recorder.Note \"heard\"") }));
        auto page = makePage(record);
        TeskObject& object = *page->objects()[0];
        controls.journal().clear();
        page->enter(&player);
        EXPECT_TRUE(object.hasControl()) << classString;
        EXPECT_FALSE(object.hasEventSink()) << classString;
        EXPECT_TRUE(std::find(controls.journal().begin(), controls.journal().end(),
                        std::to_string(object.dispatchId()) + " advise")
            == controls.journal().end());
        if (classString != PageTestControls::storageClass()) {
            auto dispatch = InterfacePtr<IDispatch>::adopt(object.controlDispatch());
            EXPECT_EQ(invokeDispatch(dispatch.get(), pagetest::fireClickId, DISPATCH_METHOD, {}), S_OK);
        }
        EXPECT_EQ(scriptAndNotes(), (Lines { "script Sub Quiet_Click()|Recorder.Note \"heard\"|End Sub" }))
            << classString;
        page->leave();
        player.current = nullptr;
    }
}

TEST_F(TeskPageTest, AStorageControlSavesAndLoadsThroughACompoundFileOnTheBlock)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::storageClass(), "Store", { 0, 0, 30, 30 }));
    auto page = makePage(record);
    TeskObject& object = *page->objects()[0];
    page->enter(&player);
    setValue(object, 9);
    page->leave();
    std::vector<uint8_t> saved = object.savedStateBytes();
    ASSERT_GE(saved.size(), 512u);
    const uint8_t compoundSignature[] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
    EXPECT_TRUE(std::equal(std::begin(compoundSignature), std::end(compoundSignature), saved.begin()));
    controls.journal().clear();
    page->enter(&player);
    EXPECT_EQ(valueOf(object), 9);
    EXPECT_EQ(controls.linesOf(object.dispatchId()).at(1), "load 9");
}

TEST_F(TeskPageTest, AControlWithOnlyAPersistentStreamSavesAndLoadsThroughIt)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(pagetest::streamControlProgId, "Stream", { 0, 0, 30, 30 }));
    auto page = makePage(record);
    TeskObject& object = *page->objects()[0];
    page->enter(&player);
    setValue(object, 11);
    controls.journal().clear();
    page->leave();
    EXPECT_EQ(controls.linesOf(object.dispatchId()).at(0), "save 11");
    EXPECT_FALSE(object.savedStateBytes().empty());
    controls.journal().clear();
    page->enter(&player);
    EXPECT_EQ(valueOf(object), 11);
    EXPECT_EQ(controls.linesOf(object.dispatchId()).at(0), "load 11");
}

TEST_F(TeskPageTest, SavingOverwritesTheBlockFromTheStartAndGrowsIt)
{
    std::vector<uint8_t> state = eventControlState(1, "x");
    std::vector<uint8_t> padded = state;
    padded.insert(padded.end(), 64, 0xAB);
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Padded", { 0, 0, 30, 30 }, {}, padded));
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Fresh", { 0, 0, 30, 30 }));
    auto page = makePage(record);
    TeskObject& paddedObject = *page->objects()[0];
    TeskObject& fresh = *page->objects()[1];
    MemoryHandle block = paddedObject.savedState();

    page->enter(&player);
    EXPECT_EQ(valueOf(paddedObject), 1);
    setValue(paddedObject, 2);
    setValue(fresh, 6);
    page->leave();
    // The same block, a new state at its start, the older bytes after it.
    EXPECT_EQ(paddedObject.savedState(), block);
    std::vector<uint8_t> saved = paddedObject.savedStateBytes();
    ASSERT_EQ(saved.size(), padded.size());
    EXPECT_NE(saved, padded);
    EXPECT_TRUE(std::all_of(saved.begin() + state.size(), saved.end(), [](uint8_t b) { return b == 0xAB; }));
    // An object without state gets a block that grows to what its control writes.
    std::vector<uint8_t> written = fresh.savedStateBytes();
    EXPECT_GT(written.size(), 8u);
    page->enter(&player);
    EXPECT_EQ(valueOf(paddedObject), 2);
    EXPECT_EQ(valueOf(fresh), 6);
    setValue(fresh, 7);
    page->leave();
    EXPECT_EQ(fresh.savedStateBytes().size(), written.size());
}

TEST_F(TeskPageTest, TheActivationMethodIsCalledOnceAndItsFailureIsRaised)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Active", { 0, 0, 30, 30 }));
    auto page = makePage(record);
    TeskObject& object = *page->objects()[0];
    ASSERT_TRUE(object.createControl(&player));
    Lines lines = controls.linesOf(object.dispatchId());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "activated"), 1);
    object.destroyControl();

    controls.setActivationResult(E_FAIL);
    try {
        object.createControl(&player);
        ADD_FAILURE() << "no error raised";
    } catch (const PageActivationError& error) {
        EXPECT_EQ(error.status(), E_FAIL);
    }
    controls.setActivationResult(S_OK);
    // A control that does not answer the interface is not asked.
    TeskObject storage(PageTestControls::storageClass(), page.get(), { 0, 0, 30, 30 }, u"Store");
    ASSERT_TRUE(storage.createControl(&player));
    Lines storageLines = controls.linesOf(storage.dispatchId());
    EXPECT_EQ(std::count(storageLines.begin(), storageLines.end(), "activated"), 0);
}

TEST_F(TeskPageTest, DestroyingTheControlInsideItsOwnEventFreesItOnlyAfterTheEvent)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(
        PageTestControls::eventClass(), "Closer", { 0, 0, 30, 30 }, { handler("Click", "Recorder.Note \"close\"") }));
    auto page = makePage(record);
    TeskObject& object = *page->objects()[0];
    page->enter(&player);
    int32_t id = object.dispatchId();
    player.recorder().onNote = [&](const std::string& text) {
        if (text != "close")
            return;
        page->saveAndDestroyControls();
        controls.journal().push_back("handler returns");
    };
    controls.journal().clear();
    // The control keeps no reference to itself while it fires.
    ASSERT_TRUE(controls.fireBare(id, pagetest::clickEvent));
    Lines lines = controls.journal();
    auto position = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    EXPECT_LT(position(std::to_string(id) + " close"), position("handler returns"));
    EXPECT_LT(position("handler returns"), position(std::to_string(id) + " deleted"));
    EXPECT_LT(position(std::to_string(id) + " deleted"), std::ptrdiff_t(lines.size()));
    EXPECT_FALSE(object.hasControl());
    EXPECT_FALSE(controls.fireBare(id, pagetest::clickEvent));
}

TEST_F(TeskPageTest, ScriptsReachTheControlThroughItsDispatch)
{
    TeskPageRecord record;
    record.objects.push_back(objectRecord(PageTestControls::eventClass(), "Knob", { 0, 0, 30, 30 }, {},
        eventControlState(3, "three")));
    auto page = makePage(record);
    page->enter(&player);
    controls.journal().clear();
    EXPECT_TRUE(player.script().addScriptText(u"Knob.Value = Knob.Value * 4\r\nRecorder.Note Knob.Text"));
    EXPECT_EQ(valueOf(*page->objects()[0]), 12);
    EXPECT_EQ(scriptAndNotes(), (Lines { "note three" }));
}

TEST_F(TeskPageTest, TheObjectIsItsOwnAdviseSinkWhichItsCountNeverDeletes)
{
    TeskObject object(PageTestControls::eventClass(), nullptr, {}, u"Sink");
    IAdviseSink* sink = nullptr;
    ASSERT_EQ(object.QueryInterface(IAdviseSink::iid, reinterpret_cast<void**>(&sink)), S_OK);
    EXPECT_EQ(sink, static_cast<IAdviseSink*>(&object));
    for (int i = 0; i < 3; ++i)
        sink->Release();
    sink->OnDataChange(nullptr, nullptr);
    sink->OnViewChange(DVASPECT_CONTENT, -1);
    void* other = &object;
    EXPECT_EQ(object.QueryInterface(IDispatch::iid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST_F(TeskPageTest, DeletingAPageDestroysItsControlsWithoutSavingAndFreesTheStates)
{
    auto page = makePage(twoObjectPage());
    MemoryHandle state = page->objects()[0]->savedState();
    int32_t first = page->objects()[0]->dispatchId();
    page->enter(&player);
    int live = controls.liveControls();
    controls.journal().clear();
    player.current = nullptr;
    page.reset();
    EXPECT_EQ(controls.liveControls(), live - 2);
    Lines lines = controls.linesOf(first);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "save 5 five"), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "deleted"), 1);
    EXPECT_EQ(memorySize(state), 0u); // freed: the handle names no block any more
    EXPECT_TRUE(scriptAndNotes().empty()); // no handler runs
}

TEST_F(TeskPageTest, APageCanBeDeletedAfterThePlayersWindowIsGone)
{
    auto page = makePage(twoObjectPage());
    page->enter(&player);
    int live = controls.liveControls();
    WindowHandle control = page->objects()[0]->controlWindow();
    ASSERT_TRUE(destroyWindow(player.window()));
    EXPECT_FALSE(isWindow(control));
    player.current = nullptr;
    page.reset();
    EXPECT_EQ(controls.liveControls(), live - 2);
}

} // namespace
} // namespace vn::test
