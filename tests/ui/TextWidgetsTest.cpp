// The text widget bases: a text editor subclass on a work screen (frame and border placement,
// one token per typed change, the control marked modified, its text saved as one TextElt and
// restored), and the display, constant and multi-line bases on a headless host.
#include "ui/MultiLineEditPro.h"
#include "ui/StrConstant.h"
#include "ui/StrDisplay.h"
#include "ui/StrEdit.h"

#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/MessageLoop.h"
#include "tests/ide/IdeTestSupport.h"
#include "tests/ui/TextWidgetTestSupport.h"
#include "tokens/BasicTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vn::testing {
namespace {

std::vector<std::string> texts(const Ref<TextSequence>& sequence)
{
    std::vector<std::string> out;
    for (TextElt* element : sequence->elts)
        out.emplace_back(element->str.get().c_str());
    return out;
}

Ref<Token> textToken(const char* text) { return Ref<Token>(makeObj<TextTk>(Str(text)).get()); }
Ref<Token> lookToken() { return Ref<Token>(makeObj<WidgetLookTk>(Ref<IWidgetLook>(makeObj<TestLook>().get())).get()); }

// A text editor: emits a text token with exactly the edited text.
class TestTextEdit : public StrEdit {
    VN_OBJ(TestTextEdit)
    VN_EV_OUTPUT(val);
    TestTextEdit() : StrEdit("TextToken") { declareOutput(val, "TextToken"); }
    Str tokenToText(const Ref<Token>& token) override { return refCast<TextToken>(token)->getValue(); }
    void emitText(const Str& text) override
    {
        emitted.emplace_back(text.c_str());
        val->emit(textToken(text.c_str()));
    }
    std::vector<std::string> emitted;
};
VN_REGISTER_PROCESSOR(TestTextEdit, "UiTest", "text editor");

class TestPlainEdit : public StrEdit {
    VN_OBJ(TestPlainEdit)
    TestPlainEdit() : StrEdit(nullptr) {}
    Str tokenToText(const Ref<Token>&) override { return Str(); }
};

class TestTextDisplay : public StrDisplay {
    VN_OBJ(TestTextDisplay)
    VN_DATA_INPUT(val);
    TestTextDisplay() { declareInput<&TestTextDisplay::onVal>(val, "TextToken"); }
    void onVal(Ref<TextToken> token) { editor->setText(token->getValue()); }
};

class TestTextConstant : public StrConstant {
    VN_OBJ(TestTextConstant)
    TestTextConstant() = default;
    void emitText(const Str& text) override { emitted.emplace_back(text.c_str()); }
    std::vector<std::string> emitted;
};

class TestLinesConstant : public MultiLineConstPro {
    VN_OBJ(TestLinesConstant)
    TestLinesConstant() = default;
    void emitLines() override { emitted.push_back(texts(RichTextEditor::windowTextToSequence(editor->handle()))); }
    std::vector<std::vector<std::string>> emitted;
};

class TestLinesView : public MultiLineEditPro {
    VN_OBJ(TestLinesView)
    TestLinesView() : TestLinesView(true) {}
    explicit TestLinesView(bool readOnly) : MultiLineEditPro(readOnly) {}
    void textEdited() override { ++edits; }
    int edits = 0;
};

std::vector<std::string> inputNames(Processor& processor)
{
    std::vector<std::string> out;
    for (InputPort* input : processor.inputs)
        out.emplace_back(input->getName().c_str());
    return out;
}

plat::Rect placement(plat::WindowHandle window)
{
    plat::Rect rect;
    plat::windowPlacement(window, rect);
    return rect;
}

// --- on a work screen -----------------------------------------------------------------------------

class TextWidgetScreenTest : public ide_test::IdeFixture {
protected:
    void SetUp() override
    {
        if (!plat::activeDisplay())
            plat::setDisplay(std::make_unique<plat::HeadlessDisplay>());
        IdeFixture::SetUp();
    }
    void TearDown() override
    {
        IdeFixture::TearDown();
        hosts.clear();
    }
    Ref<ProcessorView> place(plat::WindowHandle screen, ide_test::FakeStateMan& stateMan, const Str* presentation = nullptr,
                             const Str* stored = nullptr)
    {
        hosts.push_back(std::make_unique<HostWindow>(screen, plat::Rect{10, 10, 170, 40}));
        Ref<ProcessorView> view;
        if (presentation) {
            view = makeObj<ProcessorView>(hosts.back()->handle(), &stateMan, nullptr, *presentation, *stored);
        } else {
            m_manager->setCurrentComponent(Str("TestTextEdit"));
            view = makeObj<ProcessorView>(hosts.back()->handle(), &stateMan, nullptr, true);
        }
        m_views.push_back(view);
        return view;
    }
    void pump() { loop.pumpUntilIdle(); }

    std::vector<std::unique_ptr<HostWindow>> hosts;
    plat::MessageLoop loop;
};

TEST_F(TextWidgetScreenTest, EditorTypedSavedAndRestored)
{
    plat::WindowHandle screen = page();
    ide_test::FakeStateMan stateMan;
    Ref<ProcessorView> view = place(screen, stateMan);
    Ref<TestTextEdit> edit = refCast<TestTextEdit>(view->getProcessor());
    ASSERT_TRUE(edit);
    EXPECT_EQ(inputNames(*edit), (std::vector<std::string>{"hintId", "look", "style", "setVal"}));
    EXPECT_TRUE(edit->look->isAutoConnecting());
    EXPECT_TRUE(edit->style->isAutoConnecting());
    RichTextEditor* editor = edit->getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(plat::parentOf(editor->handle()), view->getControlWindow());

    // The "Frame" choice, one black ring: the editor moves inside it, the border is drawn at the
    // next pass.
    edit->style->receive(Ref<Token>(editStyle("Frame").get()));
    edit->look->receive(lookToken());
    EXPECT_EQ(placement(editor->handle()), (plat::Rect{1, 1, 159, 29}));
    pump();
    edit->refresh();
    plat::WindowHandle host = view->getControlWindow();
    EXPECT_EQ(plat::windowPixel(host, {0, 0}), plat::rgbPixel(0, 0, 0));
    EXPECT_EQ(plat::windowPixel(host, {159, 29}), plat::rgbPixel(0, 0, 0));
    EXPECT_EQ(plat::windowPixel(host, {5, 15}), plat::rgbPixel(250, 250, 240));   // the style's background

    // One token per typed change; the control is marked modified.
    stateMan.startTracking();
    edit->emitted.clear();
    ASSERT_TRUE(edit->canTakeFocus());
    ASSERT_TRUE(edit->setFocus());
    EXPECT_EQ(plat::focusWindow(), editor->handle());
    typeKeys("ok go");
    pump();
    EXPECT_EQ(edit->emitted, (std::vector<std::string>{"o", "ok", "ok ", "ok g", "ok go"}));
    EXPECT_TRUE(stateMan.modified);
    plat::pressKey(plat::vk::back);
    pump();
    EXPECT_EQ(edit->emitted.back(), "ok g");

    // setVal with the text shown changes nothing, not even the caret.
    plat::sendMessage(editor->handle(), plat::em::setSelection, 1, 2);
    edit->emitted.clear();
    edit->setVal->receive(textToken("ok g"));
    uint32_t start = 0, end = 0;
    plat::sendMessage(editor->handle(), plat::em::getSelection, plat::WParam(&start), plat::LParam(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 2u);
    EXPECT_TRUE(edit->emitted.empty());
    edit->setVal->receive(textToken("kept"));
    EXPECT_EQ(editor->getText(), Str("kept"));

    // Saved as one TextElt with the whole text, restored on a new control of the page.
    Ref<TextElt> data = refCast<TextElt>(edit->getProjectData());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->str.get(), Str("kept"));
    const Str presentation = view->buildPresentationData();
    const Str stored = view->buildStoredData();
    EXPECT_NE(std::string(stored.c_str()).find("TextElt"), std::string::npos);

    ide_test::FakeStateMan reloadState;
    Ref<ProcessorView> reloaded = place(screen, reloadState, &presentation, &stored);
    Ref<TestTextEdit> restored = refCast<TestTextEdit>(reloaded->getProcessor());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->getEditor()->getText(), Str("kept"));
    ASSERT_FALSE(restored->emitted.empty());
    EXPECT_EQ(restored->emitted.back(), "kept");
}

// --- the bases on a plain host -------------------------------------------------------------------

class TextWidgetsTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        host = std::make_unique<HostWindow>(parent, plat::Rect{10, 10, 130, 70});
    }
    void TearDown() override
    {
        host.reset();
        UiWindowTest::TearDown();
    }
    std::unique_ptr<HostWindow> host;
};

TEST_F(TextWidgetsTest, EditWithoutSetValTypeHasNoSetValInput)
{
    Ref<TestPlainEdit> edit = makeObj<TestPlainEdit>();
    EXPECT_EQ(inputNames(*edit), (std::vector<std::string>{"hintId", "look", "style"}));
    EXPECT_FALSE(edit->canTakeFocus());
    EXPECT_FALSE(edit->setFocus());
}

TEST_F(TextWidgetsTest, DisplayIsReadOnlyInsideTheBorder)
{
    Ref<TestTextDisplay> display = makeObj<TestTextDisplay>();
    EXPECT_EQ(inputNames(*display), (std::vector<std::string>{"hintId", "look", "style", "val"}));
    display->createWindow(host->handle(), nullptr);
    RichTextEditor* editor = display->getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(plat::windowStyle(editor->handle()) & plat::es::readOnly);
    EXPECT_EQ(placement(editor->handle()), (plat::Rect{0, 0, 120, 60}));
    display->style->receive(Ref<Token>(editStyle("ClientEdge").get()));
    EXPECT_EQ(placement(editor->handle()), (plat::Rect{3, 3, 117, 57}));
    display->val->receive(textToken("42"));
    EXPECT_EQ(editor->getText(), Str("42"));
    EXPECT_FALSE(display->canTakeFocus());
    EXPECT_FALSE(display->getProjectData());
}

TEST_F(TextWidgetsTest, ConstantFillsTheControlAndRestoresItsText)
{
    Ref<TestTextConstant> constant = makeObj<TestTextConstant>();
    EXPECT_TRUE(constant->inputs.isEmpty());
    EXPECT_TRUE(constant->hasOwnSize());
    EXPECT_TRUE(constant->isEditableInDesign());
    EXPECT_FALSE(constant->isWidget());
    constant->createWindow(host->handle(), nullptr);
    RichTextEditor* editor = constant->getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(plat::windowStyle(editor->handle()) & plat::ws::border);
    EXPECT_FALSE(plat::windowStyle(editor->handle()) & plat::es::readOnly);
    plat::moveWindow(host->handle(), {10, 10, 90, 40});
    constant->onResize();
    EXPECT_EQ(placement(editor->handle()), (plat::Rect{0, 0, 80, 30}));

    constant->setProjectData(Ref<Obj>(makeObj<TextElt>(Str("abc")).get()));
    EXPECT_EQ(editor->getText(), Str("abc"));
    ASSERT_FALSE(constant->emitted.empty());
    EXPECT_EQ(constant->emitted.back(), "abc");
    const size_t count = constant->emitted.size();
    constant->setProjectData(Ref<Obj>(makeObj<TextSequence>().get()));   // not a TextElt: ignored
    EXPECT_EQ(constant->emitted.size(), count);
    EXPECT_EQ(editor->getText(), Str("abc"));
    EXPECT_EQ(refCast<TextElt>(constant->getProjectData())->str.get(), Str("abc"));
}

TEST_F(TextWidgetsTest, MultiLineConstantKeepsAllLinesInOneElement)
{
    Ref<TestLinesConstant> constant = makeObj<TestLinesConstant>();
    constant->createWindow(host->handle(), nullptr);
    RichTextEditor* editor = constant->getEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(plat::windowStyle(editor->handle()) & plat::es::multiLine);
    constant->setProjectData(Ref<Obj>(makeObj<TextElt>(Str("one\r\ntwo\r\n")).get()));
    ASSERT_FALSE(constant->emitted.empty());
    EXPECT_EQ(constant->emitted.back(), (std::vector<std::string>{"one", "two", ""}));
    EXPECT_EQ(refCast<TextElt>(constant->getProjectData())->str.get(), Str("one\r\ntwo\r\n"));
    // A typed change emits the lines again.
    const size_t count = constant->emitted.size();
    plat::setFocus(editor->handle());
    typeKeys("x");
    pump();
    EXPECT_EQ(constant->emitted.size(), count + 1);
}

TEST_F(TextWidgetsTest, ReadOnlyMultiLineRefusesTheFocus)
{
    Ref<TestLinesView> readOnly = makeObj<TestLinesView>(true);
    Ref<TestLinesView> editable = makeObj<TestLinesView>(false);
    EXPECT_FALSE(editable->canTakeFocus());   // no window yet
    readOnly->createWindow(host->handle(), nullptr);
    editable->createWindow(host->handle(), nullptr);
    EXPECT_FALSE(readOnly->canTakeFocus());
    EXPECT_FALSE(readOnly->setFocus());
    EXPECT_TRUE(plat::windowStyle(readOnly->getEditor()->handle()) & plat::es::readOnly);
    EXPECT_TRUE(plat::windowStyle(readOnly->getEditor()->handle()) & plat::es::multiLine);
    EXPECT_TRUE(editable->canTakeFocus());
    EXPECT_TRUE(editable->setFocus());
    EXPECT_EQ(plat::focusWindow(), editable->getEditor()->handle());
    typeKeys("ab");
    pump();
    EXPECT_EQ(editable->edits, 2);
}

} // namespace
} // namespace vn::testing
