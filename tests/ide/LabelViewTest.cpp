// Label columns driven by synthetic mouse input: dragging a port label to connect, the drag
// cursors and greying, the context menus, and a column destroyed by its own window's message.
#include "IdeTestSupport.h"

#include "ide/LabelView.h"
#include "ide/ObjInspector.h"
#include "platform/gui/controls/Menu.h"
#include "platform/gui/controls/Responder.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "ui/PopupMenu.h"

namespace ide_test {

// Inputs of several kinds: an editable integer, a text without default, a signal, an integer
// event. Its own context command 5000 destroys its view's title column.
class LvMixed : public StdProcessor {
    VN_OBJ(LvMixed)
    VN_DATA_INPUT(num);
    VN_DATA_INPUT(text);
    VN_EV_INPUT(go);
    VN_EV_INPUT(ev);
    LvMixed()
    {
        declareInput<&LvMixed::onNum>(num, "IntegerToken");
        declareInput<&LvMixed::onText>(text, "TextToken");
        declareInput<&LvMixed::onGo>(go, "StatelessToken");
        declareInput<&LvMixed::onEv>(ev, "IntegerToken");
        num->setDefaultToken(Ref<Token>(makeObj<IntVarTk>(3).get()));
        text->setDefaultToken(Ref<Token>());
        ev->setDefaultToken(Ref<Token>());
    }
    void onNum(Ref<IntegerToken> token) { received().push_back("num:" + std::to_string(token->value())); }
    void onText(Ref<TextToken>) { received().push_back("text"); }
    void onGo(Ref<StatelessToken>) { received().push_back("go"); }
    void onEv(Ref<IntegerToken>) { received().push_back("ev"); }
    bool fillContextMenu(PopupMenu* menu) override { return menu->appendItem(5000, Str("Own Command")); }
    void onContextCommand(const Ref<IRefreshable>&, int commandId) override
    {
        received().push_back("command " + std::to_string(commandId));
        if (commandId == 5000)
            if (ProcessorView* view = ProcessorView::viewOf(this))
                destroyObject(view->titleLabels.get());
    }
};
VN_REGISTER_PROCESSOR(LvMixed, "LabelViewTest", "mixed inputs");

namespace {

void pump()
{
    plat::Message message;
    for (int i = 0; i < 1000 && plat::peekMessage(message); ++i)
        plat::dispatchMessage(message);
}

LabelsView* columnOf(const Link<ILabelsView>& link) { return dynamic_cast<LabelsView*>(link.get()); }

// Screen point inside row n (1-based) of a column.
plat::Point rowPoint(LabelsView* column, int row)
{
    plat::Rect rect;
    plat::windowRect(column->window(), rect);
    return plat::Point{rect.left + 6, rect.top + (row - 1) * labelStyle::linePitch + 6};
}

bool bandHasColor(LabelsView* column, int row, plat::ColorRef color)
{
    plat::Rect client;
    plat::clientRect(column->window(), client);
    for (int y = (row - 1) * labelStyle::linePitch; y < row * labelStyle::linePitch && y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (plat::windowPixel(column->window(), plat::Point{x, y}) == plat::colorToPixel(color))
                return true;
    return false;
}

struct MenuRecord {
    std::vector<plat::MenuItemView> items;
    std::string text() const
    {
        std::string out;
        for (const plat::MenuItemView& item : items)
            out += item.separator ? "-|" : std::to_string(item.id) + (item.greyed ? "~" : "") + " " + item.text + "|";
        return out;
    }
};

} // namespace

class LabelViewTest : public IdeFixture {
protected:
    void SetUp() override
    {
        IdeFixture::SetUp();
        installLabelViews();
        m_screen = page();
    }
    void TearDown() override
    {
        plat::releaseCapture();
        IdeFixture::TearDown();
    }
    Ref<ProcessorView> made(const char* type, plat::Rect rect)
    {
        Ref<ProcessorView> view = newView(m_screen, type, rect);
        view->updateHover(plat::Point{0, 0}, nullptr, true);
        return view;
    }
    // Opens the column's menu over row n, records it and chooses the given id (0 cancels).
    MenuRecord rightClick(LabelsView* column, int row, int32_t choose)
    {
        MenuRecord record;
        plat::ResponderScope responder([&](const plat::DialogRequest& request) -> std::optional<plat::DialogAnswer> {
            if (request.kind != plat::DialogKind::PopupMenu)
                return std::nullopt;
            record.items = request.items;
            return plat::DialogAnswer::chooseId(choose);
        });
        const plat::Point point = rowPoint(column, row);
        plat::injectMouseMove(point);
        // A middle click first, so two menus in a row never make a double click.
        plat::injectMouseButton(plat::MouseButton::Middle, plat::Press::Down, point);
        plat::injectMouseButton(plat::MouseButton::Middle, plat::Press::Up, point);
        plat::injectMouseButton(plat::MouseButton::Right, plat::Press::Down, point);
        plat::injectMouseButton(plat::MouseButton::Right, plat::Press::Up, point);
        pump();
        return record;
    }
    plat::WindowHandle m_screen;
};

TEST_F(LabelViewTest, ColumnsListThePortsWithAnchorsAndHits)
{
    Ref<ProcessorView> mixed = made("LvMixed", {10, 10, 150, 110});
    LabelsView* inputs = columnOf(mixed->inputLabels);
    ASSERT_TRUE(inputs && columnOf(mixed->titleLabels));
    EXPECT_FALSE(mixed->outputLabels); // no outputs, no column
    EXPECT_EQ(inputs->labels->size(), 4);
    EXPECT_TRUE(columnOf(mixed->titleLabels)->isTitle());
    plat::Rect rect;
    plat::windowRect(inputs->window(), rect);
    Ref<Processor> processor = processorOf(mixed);
    EXPECT_EQ(inputs->labelAnchor(processor->findInput(Str("text")).get(), false).y, rect.top + 14 * 2 - 6);
    EXPECT_EQ(inputs->labelAnchor(processor->findInput(Str("text")).get(), true).x, rect.right - 2);
    EXPECT_EQ(inputs->labelAnchor(nullptr, false), (plat::Point{0, 0}));
    struct Case {
        plat::Point point;
        const char* name;
    } cases[] = {{{5, 0}, "num"}, {{5, 15}, "text"}, {{5, rect.height() - 1}, "ev"}, {{1, 5}, nullptr}, {{rect.width() - 2, 5}, nullptr}};
    for (const Case& item : cases) {
        Ref<NamedObj> label = inputs->labelAt(item.point);
        Str name;
        if (label)
            label->getName(name);
        EXPECT_EQ(label ? std::string(name.c_str()) : std::string("-"), item.name ? item.name : "-") << item.point.x << "," << item.point.y;
    }
}

TEST_F(LabelViewTest, DraggingAnOutputOntoACompatibleInputConnects)
{
    Ref<ProcessorView> source = made("IdeSource", {10, 10, 110, 110});
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    LabelsView* outputs = columnOf(source->outputLabels);
    LabelsView* inputs = columnOf(mixed->inputLabels);
    ASSERT_TRUE(outputs && inputs);
    const plat::ColorRef savedGrey = plat::systemColor(plat::SystemColor::GrayText);
    plat::setSystemColor(plat::SystemColor::GrayText, plat::rgb(0x12, 0x34, 0x56));
    Ref<Processor> from = processorOf(source), to = processorOf(mixed);

    // Press on "res", move over "text" (a text input: refused), then over "num" (accepted).
    plat::injectMouseMove(rowPoint(outputs, 1));
    plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Down, rowPoint(outputs, 1));
    pump();
    ASSERT_TRUE(getVandrel()->getVandroUI()->getDraggedLabel());
    EXPECT_EQ(plat::captureWindow(), outputs->window());
    plat::injectMouseMove(rowPoint(inputs, 2));
    pump();
    EXPECT_EQ(plat::currentCursor(), labelDragCursor(201));
    inputs->update(rowPoint(inputs, 2));
    EXPECT_TRUE(bandHasColor(inputs, 2, plat::rgb(0x12, 0x34, 0x56))); // the text input is grey
    EXPECT_FALSE(bandHasColor(inputs, 1, plat::rgb(0x12, 0x34, 0x56)));
    plat::setSystemColor(plat::SystemColor::GrayText, savedGrey);
    plat::injectMouseMove(rowPoint(inputs, 1));
    pump();
    EXPECT_EQ(plat::currentCursor(), labelDragCursor(202));
    plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Up, rowPoint(inputs, 1));
    pump();
    EXPECT_TRUE(to->findInput(Str("num"))->isConnected());
    EXPECT_TRUE(from->findOutput(Str("res"))->isConnected());
    EXPECT_FALSE(to->findInput(Str("text"))->isConnected());
    EXPECT_FALSE(getVandrel()->getVandroUI()->getDraggedLabel());
    EXPECT_EQ(plat::currentCursor(), plat::standardCursor(plat::CursorShape::Arrow));
    EXPECT_FALSE(plat::captureWindow());

    // Released over a refused input: nothing more connects, the drag still ends.
    plat::injectMouseMove(rowPoint(outputs, 1));
    plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Down, rowPoint(outputs, 1));
    plat::injectMouseMove(rowPoint(inputs, 2));
    plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Up, rowPoint(inputs, 2));
    pump();
    EXPECT_FALSE(to->findInput(Str("text"))->isConnected());
    EXPECT_FALSE(getVandrel()->getVandroUI()->getDraggedLabel());
}

TEST_F(LabelViewTest, PortMenusOfferTheCommandsOfTheLabelUnderTheCursor)
{
    Ref<ProcessorView> source = made("IdeSource", {10, 10, 110, 110});
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    LabelsView* outputs = columnOf(source->outputLabels);
    LabelsView* inputs = columnOf(mixed->inputLabels);
    ASSERT_TRUE(outputs && inputs);
    Ref<Processor> to = processorOf(mixed);
    struct Case {
        int row;
        const char* menu;
    } cases[] = {{1, "2001 Edit Default|-|2000~ Unplug Input|"},
                 {2, "2001~ Edit Default|-|2000~ Unplug Input|"},
                 {3, "2002 Tick|-|2000~ Unplug Input|"},
                 {4, "2003~ Inject Value|-|2000~ Unplug Input|"}};
    for (const Case& item : cases)
        EXPECT_EQ(rightClick(inputs, item.row, 0).text(), item.menu) << item.row;
    EXPECT_EQ(rightClick(outputs, 1, 0).text(), "3000~ Unplug Output|");

    // "Tick" runs the handler at once; after connecting, the unplug items are enabled and work.
    received().clear();
    rightClick(inputs, 3, 2002);
    EXPECT_EQ(received(), std::vector<std::string>{"go"});
    ASSERT_TRUE(connectPorts(processorOf(source)->findOutput(Str("res")), to->findInput(Str("num"))));
    EXPECT_EQ(rightClick(outputs, 1, 0).text(), "3000 Unplug Output|");
    EXPECT_EQ(rightClick(inputs, 1, 2000).text(), "2001 Edit Default|-|2000 Unplug Input|");
    EXPECT_FALSE(to->findInput(Str("num"))->isConnected());
    ASSERT_TRUE(connectPorts(processorOf(source)->findOutput(Str("res")), to->findInput(Str("num"))));
    rightClick(outputs, 1, 3000);
    EXPECT_FALSE(to->findInput(Str("num"))->isConnected());
}

TEST_F(LabelViewTest, TitleMenuMinimizesRestoresAndUnplugs)
{
    Ref<ProcessorView> source = made("IdeSource", {10, 10, 110, 110});
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    LabelsView* title = columnOf(mixed->titleLabels);
    ASSERT_TRUE(title);
    EXPECT_EQ(rightClick(title, 1, 0).text(), "5000 Own Command|-|1000 Minimize View|-|1002 Show Home|1003~ Unplug Object|");
    ASSERT_TRUE(connectPorts(processorOf(source)->findOutput(Str("res")), processorOf(mixed)->findInput(Str("num"))));
    EXPECT_EQ(rightClick(title, 1, 1003).text(), "5000 Own Command|-|1000 Minimize View|-|1002 Show Home|1003 Unplug Object|");
    EXPECT_FALSE(processorOf(mixed)->isConnected());
    EXPECT_TRUE(processorOf(mixed));
    rightClick(title, 1, 1000);
    EXPECT_TRUE(mixed->pd->minimized.get());
    EXPECT_FALSE(mixed->inputLabels);
    title = columnOf(mixed->titleLabels);
    ASSERT_TRUE(title);
    mixed->onSize(); // what the control's resize does
    EXPECT_EQ(rightClick(title, 1, 1001).text(), "5000 Own Command|-|1001 Normal View|-|1002 Show Home|1003~ Unplug Object|");
    EXPECT_FALSE(mixed->pd->minimized.get());
    EXPECT_TRUE(mixed->inputLabels);
    received().clear();
    mixed->onSize();
    getVandrel()->setCurrentComponent(Str("IdeSource"));
    EXPECT_EQ(plat::windowFromPoint(rowPoint(title, 1)), title->window());
    EXPECT_NE(rightClick(title, 1, 1002).text(), "");
    EXPECT_EQ(std::string(getVandrel()->getCurrentComponent().c_str()), "LvMixed");
    columnOf(mixed->titleLabels)->onMenuCommand(4321); // an id the column does not know
    EXPECT_EQ(received(), std::vector<std::string>{"command 4321"});
}

TEST_F(LabelViewTest, ColumnDestroyedByItsOwnWindowsMessageLeavesNoDanglingWindow)
{
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    LabelsView* title = columnOf(mixed->titleLabels);
    ASSERT_TRUE(title);
    const plat::WindowHandle window = title->window();
    received().clear();
    rightClick(title, 1, 5000);
    EXPECT_EQ(received(), std::vector<std::string>{"command 5000"});
    EXPECT_FALSE(mixed->titleLabels);
    EXPECT_FALSE(plat::isWindow(window));
    EXPECT_EQ(plat::WindowObject::fromHandle(window), nullptr);
}

} // namespace ide_test

namespace ide_test {

TEST_F(LabelViewTest, EditDefaultOpensAnEditorThatHoldsTheSelectionUntilEscape)
{
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    auto* inputs = dynamic_cast<InputLabelsView*>(mixed->inputLabels.get());
    ASSERT_TRUE(inputs);
    Ref<Processor> processor = processorOf(mixed);
    rightClick(inputs, 1, 2001);
    ASSERT_TRUE(inputs->propEdit);
    EXPECT_FALSE(inputs->canTrack());
    // The selection stays on the edited input whatever the mouse does.
    inputs->update(rowPoint(inputs, 3));
    EXPECT_EQ(inputs->selectedLabel().get(), static_cast<NamedObj*>(processor->findInput(Str("num")).get()));
    // No other editable data input: moving on leaves the editor where it is.
    PropertyEditor* editor = inputs->propEdit.get();
    inputs->editNext();
    inputs->editPrevious();
    EXPECT_EQ(inputs->propEdit.get(), editor);
    received().clear();
    inputs->propertyChanged();
    EXPECT_EQ(received(), std::vector<std::string>{"num:3"});
    mixed->onKeyStroke(27, 1, false, false);
    EXPECT_FALSE(inputs->propEdit);
    EXPECT_TRUE(inputs->canTrack());
    // "Inject Value" on an input without a property default opens nothing.
    rightClick(inputs, 4, 2003);
    EXPECT_FALSE(inputs->propEdit);
}

TEST_F(LabelViewTest, EditNextMovesToTheNextEditableDataInput)
{
    Ref<ProcessorView> sink = made("IdeSink", {200, 10, 340, 110});
    auto* inputs = dynamic_cast<InputLabelsView*>(sink->inputLabels.get());
    ASSERT_TRUE(inputs);
    Ref<Processor> processor = processorOf(sink);
    processor->findInput(Str("a"))->setDefaultToken(Ref<Token>(makeObj<IntVarTk>(1).get()));
    processor->findInput(Str("b"))->setDefaultToken(Ref<Token>(makeObj<IntVarTk>(2).get()));
    rightClick(inputs, 1, 2001);
    ASSERT_TRUE(inputs->propEdit);
    inputs->editNext();
    EXPECT_TRUE(inputs->propEdit);
    EXPECT_EQ(inputs->selectedLabel().get(), static_cast<NamedObj*>(processor->findInput(Str("b")).get()));
    inputs->editPrevious();
    EXPECT_EQ(inputs->selectedLabel().get(), static_cast<NamedObj*>(processor->findInput(Str("a")).get()));
    inputs->endEdit();
    EXPECT_FALSE(inputs->propEdit);
}

} // namespace ide_test

namespace ide_test {

TEST_F(LabelViewTest, TitleMenuOffersInspectionAndTheCurrentLayer)
{
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    LabelsView* title = columnOf(mixed->titleLabels);
    ASSERT_TRUE(title);
    Ref<ObjInspector> inspector = makeObj<ObjInspector>();
    getVandrel()->setObjectInspector(Ref<IObjectInspector>(inspector.get()));
    Ref<LayersManager> layers = screenOf(m_screen)->getLayersMan();
    layers->addAndSelectLayer(Str("Upper"));
    const char* expected = "5000 Own Command|-|1000 Minimize View|-|1002 Show Home|1003~ Unplug Object|1004 Inspect Object|-|"
                           "1007 Move to Layer \"Upper\"|";
    EXPECT_EQ(rightClick(title, 1, 1004).text(), expected);
    EXPECT_EQ(inspector->getObject().get(), static_cast<Obj*>(processorOf(mixed).get()));
    rightClick(title, 1, 1007);
    EXPECT_EQ(static_cast<Obj*>(mixed->getOwner().get()), static_cast<Obj*>(layers->getCurLayer().get()));
    EXPECT_NE(rightClick(title, 1, 0).text().find("1007~ Move to Layer \"Upper\""), std::string::npos);
    getVandrel()->setObjectInspector(Ref<IObjectInspector>());
}

TEST_F(LabelViewTest, HintsGiveTheTypesAndTheDebugDetails)
{
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    auto* title = columnOf(mixed->titleLabels);
    auto* inputs = columnOf(mixed->inputLabels);
    ASSERT_TRUE(title && inputs);
    Str hint;
    inputs->update(plat::Point{-100, -100});
    EXPECT_FALSE(inputs->getHintAt(hint));
    inputs->update(rowPoint(inputs, 2));
    ASSERT_TRUE(inputs->getHintAt(hint));
    EXPECT_EQ(std::string(hint.c_str()), "TextToken");
    ASSERT_TRUE(title->getHintAt(hint));
    EXPECT_EQ(std::string(hint.c_str()), "mixed inputs");
}

TEST_F(LabelViewTest, DebugTitleHintShowsTheIdTheControlsModifiedFlagTheOwnerAndTheChangeCount)
{
    // One view whose control is modified, one whose control is not, one without a control.
    FakeStateMan modifiedControl, cleanControl;
    Ref<ProcessorView> modifiedView = newView(m_screen, "LvMixed", {10, 10, 150, 110}, &modifiedControl);
    Ref<ProcessorView> cleanView = newView(m_screen, "LvMixed", {200, 10, 340, 110}, &cleanControl);
    Ref<ProcessorView> bareView = makeObj<ProcessorView>(control(m_screen, {10, 150, 150, 250}), nullptr, nullptr, true);
    m_views.push_back(bareView);
    modifiedControl.startTracking();
    modifiedControl.setModified();
    cleanControl.startTracking();
    processorOf(cleanView)->bumpCounter();
    processorOf(cleanView)->bumpCounter();
    struct Case {
        Ref<ProcessorView> view;
        const char* modified;
    };
    const Case cases[] = {{modifiedView, "Modif=1"}, {cleanView, "Modif=0"}, {bareView, "Modif=0"}};
    getVandrel()->setDebugMode(true);
    for (const Case& each : cases) {
        each.view->updateHover(plat::Point{0, 0}, nullptr, true);
        auto* title = columnOf(each.view->titleLabels);
        ASSERT_TRUE(title);
        Str hint;
        ASSERT_TRUE(title->getHintAt(hint));
        const std::string expected = "mixed inputs [ " + std::string(each.view->getId().c_str()) + " ] " + each.modified +
                                     " Owner=Main TopoVer=" + std::to_string(processorOf(each.view)->changeCount());
        EXPECT_EQ(std::string(hint.c_str()), expected);
    }
    EXPECT_EQ(processorOf(cleanView)->changeCount(), 2);
    // The mark follows the control: cleared, the hint says so at once.
    modifiedControl.startTracking();
    Str hint;
    ASSERT_TRUE(columnOf(modifiedView->titleLabels)->getHintAt(hint));
    EXPECT_NE(std::string(hint.c_str()).find(" ] Modif=0 Owner="), std::string::npos) << hint.c_str();
    getVandrel()->setDebugMode(false);
    ASSERT_TRUE(columnOf(modifiedView->titleLabels)->getHintAt(hint));
    EXPECT_EQ(std::string(hint.c_str()), "mixed inputs");
}

} // namespace ide_test

namespace ide_test {

TEST_F(LabelViewTest, HoverHintComesFromTheLabelWindowUnderThePoint)
{
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    auto* inputs = columnOf(mixed->inputLabels);
    ASSERT_TRUE(inputs);
    inputs->update(rowPoint(inputs, 1));
    Str hint;
    plat::WindowHandle window;
    ASSERT_TRUE(findHoverHint(mixed->getControlWindow(), rowPoint(inputs, 1), hint, window));
    EXPECT_EQ(window, inputs->window());
    EXPECT_EQ(std::string(hint.c_str()), "IntegerToken");
    // Over the control itself on an editing work screen: nothing.
    plat::Rect rect;
    plat::windowRect(mixed->getControlWindow(), rect);
    EXPECT_FALSE(findHoverHint(mixed->getControlWindow(), plat::Point{rect.right - 3, rect.top + 30}, hint, window));
}

} // namespace ide_test

namespace ide_test {

// An inspector of another kind than the component: the command reaches it through the interface.
class RecordingInspector : public IObjectInspector {
    VN_ABSTRACT_OBJ(RecordingInspector)
public:
    RecordingInspector() = default;
    Ref<Obj> getObject() override { return Ref<Obj>(object.get()); }
    void setObject(Ref<Obj> given) override
    {
        ++calls;
        object = given;
    }
    VN_LINK(Obj, object);
    int calls = 0;
};

TEST_F(LabelViewTest, InspectObjectHandsTheProcessorToTheRegisteredInspectorAndNothingWithoutOne)
{
    Ref<ProcessorView> mixed = made("LvMixed", {200, 10, 340, 110});
    LabelsView* title = columnOf(mixed->titleLabels);
    ASSERT_TRUE(title);
    Ref<RecordingInspector> inspector = makeObj<RecordingInspector>();
    getVandrel()->setObjectInspector(Ref<IObjectInspector>(inspector.get()));
    EXPECT_NE(rightClick(title, 1, 1004).text().find("1004 Inspect Object|"), std::string::npos);
    EXPECT_EQ(inspector->calls, 1);
    EXPECT_EQ(inspector->getObject().get(), static_cast<Obj*>(processorOf(mixed).get()));

    // Without an inspector the item is missing and the command does nothing.
    inspector = Ref<RecordingInspector>();
    EXPECT_FALSE(getVandrel()->getObjectInspector()) << "the manager holds its inspector weakly";
    EXPECT_EQ(rightClick(title, 1, 0).text().find("1004"), std::string::npos);
    received().clear();
    EXPECT_NO_THROW(title->onMenuCommand(1004));
    EXPECT_TRUE(received().empty()) << "1004 is never handed to the processor";
    ASSERT_TRUE(processorOf(mixed));
}

TEST_F(LabelViewTest, EveryColumnDeclaresAnEmptyStyleBeforeItsSelectionAndLabels)
{
    Ref<ProcessorView> relay = made("IdeRelay", {200, 10, 340, 110});
    for (LabelsView* column : {columnOf(relay->titleLabels), columnOf(relay->inputLabels), columnOf(relay->outputLabels)}) {
        ASSERT_TRUE(column);
        std::vector<std::string> names;
        DRNode& ring = column->referencedAttributes();
        for (DRNode* node = ring.next(); node != &ring; node = node->next())
            names.push_back(Attribute::fromRingNode(node)->name());
        ASSERT_GE(names.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
                  (std::vector<std::string>{"style", "info", "labels", "myView"}));
        EXPECT_FALSE(column->style);
        EXPECT_EQ(std::string(column->style.typeName().c_str()), "ILabelStyle");
    }
}

} // namespace ide_test

namespace ide_test {

TEST_F(LabelViewTest, DragCursorsAreHandsBelowACrossWhoseCentreIsTheHotSpot)
{
    const plat::Cursor* open = loadOpenHandCursor();
    const plat::Cursor* grip = loadGripHandCursor();
    ASSERT_TRUE(open && grip);
    EXPECT_NE(open, grip);
    EXPECT_EQ(loadOpenHandCursor(), open) << "made once";
    EXPECT_EQ(labelDragCursor(201), open);
    EXPECT_EQ(labelDragCursor(202), grip);
    EXPECT_EQ(labelDragCursor(203), nullptr);
    // The topmost opaque row of the hand (below the cross): stretched fingers reach higher.
    auto handTop = [](const plat::Cursor& cursor) {
        for (int y = 10; y < cursor.mask.height(); ++y)
            for (int x = 0; x < cursor.mask.width(); ++x)
                if (cursor.mask.pixel(x, y))
                    return y;
        return -1;
    };
    for (const plat::Cursor* cursor : {open, grip}) {
        EXPECT_EQ(cursor->shape, plat::CursorShape::Custom);
        EXPECT_EQ(cursor->image.width(), 32);
        EXPECT_EQ(cursor->image.height(), 32);
        EXPECT_EQ(cursor->hotSpot.x, 5);
        EXPECT_EQ(cursor->hotSpot.y, 5);
        // The cross: its arms are opaque, the corners beside its centre are not.
        for (plat::Point arm : {plat::Point{2, 5}, plat::Point{8, 5}, plat::Point{5, 2}, plat::Point{5, 8}, plat::Point{5, 5}})
            EXPECT_NE(cursor->mask.pixel(arm.x, arm.y), 0u) << arm.x << "," << arm.y;
        EXPECT_EQ(cursor->mask.pixel(4, 4), 0u);
        EXPECT_EQ(cursor->mask.pixel(6, 6), 0u);
        EXPECT_GT(handTop(*cursor), 8);
    }
    EXPECT_LT(handTop(*open), handTop(*grip));
}

} // namespace ide_test
